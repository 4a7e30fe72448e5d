#include "tests/e2e/driver/ProgramDriver.h"
#include "tests/e2e/driver/DriverReport.h"

#include "platform/ui/DialogTemplate.h"
#include "res/ConnectDialogIds.h"
#include "res/MainDialogIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include <unistd.h>

namespace e2e {

namespace {

// The property by which the dialog layer tags each control with its numeric id.
constexpr const char* kControlIdProperty = "ctrlId";
constexpr int kPollMilliseconds = 20;

template <typename Control> Control* ShownControl(QWidget* window, int id) {
    for (Control* control : window->findChildren<Control*>())
        if (control->property(kControlIdProperty).toInt() == id && control->isVisible())
            return control;
    return nullptr;
}

QWidget* ShownWindowWith(int id) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && ShownControl<QWidget>(window, id) != nullptr)
            return window;
    return nullptr;
}

QWidget* MainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() &&
            ShownControl<QAbstractButton>(window, res::maindlg::IDC_CONNECT) != nullptr)
            return window;
    return nullptr;
}

QWidget* ConnectDialog() {
    QWidget* window = ShownWindowWith(res::connect::IDC_MIDI_OUT);
    return window != nullptr && ShownControl<QComboBox>(window, res::connect::IDC_MIDI_IN) != nullptr
               ? window
               : nullptr;
}

// Later, from the event loop: a handler may run a modal loop of its own, and the poll must go
// on meanwhile.
void Later(QObject* context, std::function<void()> action) {
    QTimer::singleShot(0, context, std::move(action));
}

} // namespace

ProgramDriver::ProgramDriver() : m_input(STDIN_FILENO, QSocketNotifier::Read) {
    connect(&m_input, &QSocketNotifier::activated, this, &ProgramDriver::ReadCommands);
    connect(&m_poll, &QTimer::timeout, this, &ProgramDriver::Poll);
    m_poll.start(kPollMilliseconds);
}

void ProgramDriver::ReadCommands() {
    char buffer[1024];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
        m_input.setEnabled(false);
        return;
    }
    m_pending.append(buffer, static_cast<qsizetype>(got));
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QString command = QString::fromLocal8Bit(m_pending.left(end));
        m_pending.remove(0, end + 1);
        Run(command);
    }
}

void ProgramDriver::Run(const QString& command) {
    QWidget* main = MainWindow();
    if (m_files.Run(command, main) || m_watch.Run(command, main))
        return;
    const QStringList words = command.split(QLatin1Char('\t'));
    if (words.size() == 3 && words[0] == QLatin1String("connect")) {
        m_inputName = words[1];
        m_outputName = words[2];
        m_step = Step::ClickConnect;
    } else if (command.startsWith(QLatin1String("click ")) && main != nullptr) {
        const int id = command.mid(6).toInt();
        if (auto* button = ShownControl<QAbstractButton>(main, id)) {
            Later(button, [button, id] {
                button->click();
                Say(QStringLiteral("clicked %1").arg(id));
            });
        } else {
            Say(QStringLiteral("no control %1").arg(id));
        }
    } else if (command == QLatin1String("close") && main != nullptr) {
        // As the window system's close box does: through the window, not the widget.
        Later(main, [main] { main->windowHandle()->close(); });
    } else if (command == QLatin1String("escape") && main != nullptr) {
        Later(main, [main] {
            QWidget* target = main->focusWidget() ? main->focusWidget() : main;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
        });
    } else if (!m_tryOut.Take(command) && !m_boxes.Take(command)) {
        Say(QStringLiteral("cannot do: ") + command);
    }
}

void ProgramDriver::Poll() {
    QWidget* main = MainWindow();
    if (main != nullptr && !m_readySaid) {
        m_readySaid = true;
        Say(QStringLiteral("ready"));
    }
    if (!m_watch.HoldsMessages())
        AnswerMessageBox();
    m_files.Poll();
    switch (m_step) {
    case Step::Idle:
        break;
    case Step::ClickConnect:
        if (main != nullptr) {
            auto* button = ShownControl<QAbstractButton>(main, res::maindlg::IDC_CONNECT);
            Later(button, [button] { button->click(); });
            m_step = Step::PickPorts;
        }
        break;
    case Step::PickPorts:
        if (QWidget* connectDialog = ConnectDialog())
            PickPorts(connectDialog);
        break;
    case Step::AwaitConnected:
        if (main != nullptr && ConnectDialog() == nullptr &&
            ShownControl<QAbstractButton>(main, res::maindlg::IDC_CONNECT)->text() ==
                QLatin1String("Disconnect")) {
            m_step = Step::Idle;
            Say(QStringLiteral("connected"));
        }
        break;
    }
}

// A message box's handler goes on only once the box's own loop has ended, so it is answered
// at once.
void ProgramDriver::AnswerMessageBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || m_boxes.Holding())
        return;
    BoxCommands::ReportOnce(box);
    QAbstractButton* answer = box->defaultButton();
    if (answer == nullptr && !box->buttons().isEmpty())
        answer = box->buttons().front();
    if (answer != nullptr)
        answer->click();
    else
        box->reject();
}

// The lists are filled when the dialog opens and again whenever the ports change; the ports
// are looked for until they show, then chosen and confirmed in one go, so that no refill of the
// lists comes in between.
void ProgramDriver::PickPorts(QWidget* connectDialog) {
    auto* ok = ShownControl<QAbstractButton>(connectDialog, ui::IDOK);
    if (ok == nullptr)
        return;
    m_step = Step::AwaitConnected;
    Later(ok, [this, connectDialog, ok] {
        auto* in = ShownControl<QComboBox>(connectDialog, res::connect::IDC_MIDI_IN);
        auto* out = ShownControl<QComboBox>(connectDialog, res::connect::IDC_MIDI_OUT);
        const int inIndex = in ? in->findText(m_inputName) : -1;
        const int outIndex = out ? out->findText(m_outputName) : -1;
        if (inIndex < 0 || outIndex < 0) {
            m_step = Step::PickPorts;
            return;
        }
        in->setCurrentIndex(inIndex);
        emit in->activated(inIndex);
        out->setCurrentIndex(outIndex);
        emit out->activated(outIndex);
        ok->click();
    });
}

// Qt makes the driver when the environment names it in QT_QPA_GENERIC_PLUGINS, and deletes it
// with the application object.
class ProgramDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ProgramDriver.json")

public:
    QObject* create(const QString&, const QString&) override { return new ProgramDriver; }
};

} // namespace e2e

#include "ProgramDriver.moc"
