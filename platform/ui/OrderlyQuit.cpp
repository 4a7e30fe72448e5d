#include "platform/ui/OrderlyQuit.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>

namespace ui {
namespace {

bool g_quitRequested = false;
UninterruptedWork* g_innermostWork = nullptr;

void closeNextWindow();

// From the event loop that runs next: the window just closed has then left its modal loop, and
// its handler has gone on with the answer.
void closeNextWindowLater() {
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [] { closeNextWindow(); }, Qt::QueuedConnection);
}

void closeNextWindow() {
    if (!g_quitRequested)
        return;
    // A menu or a drop-down list that is open runs a loop of its own above the windows: it goes
    // first, as Esc would close it.
    if (QPointer<QWidget> popup = QApplication::activePopupWidget()) {
        popup->close();
        if (popup.isNull() || QApplication::activePopupWidget() != popup)
            closeNextWindowLater();
        return;
    }
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (modal.isNull()) {
        g_quitRequested = false; // every window has closed: the quit is done
        return;
    }
    if (g_innermostWork != nullptr && g_innermostWork->RunsUnder(modal))
        return; // the work's end goes on from here
    modal->close();
    // A window that refuses to close (its close box does nothing) waits for its user.
    if (modal.isNull() || !modal->isVisible())
        closeNextWindowLater();
}

// A modal window that shows while a quit is under way closes in its turn, also one that work
// opens after the quit was asked for.
class ModalWindowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (g_quitRequested && event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isModal())
            closeNextWindowLater();
        return false;
    }
};

void watchModalWindows() {
    static QPointer<ModalWindowWatch> watch;
    QCoreApplication* application = QCoreApplication::instance();
    if (watch.isNull() && application != nullptr) {
        watch = new ModalWindowWatch(application); // goes with the application
        application->installEventFilter(watch);
    }
}

} // namespace

void requestOrderlyQuit() {
    g_quitRequested = true;
    watchModalWindows();
    closeNextWindow();
}

UninterruptedWork::UninterruptedWork()
    : m_modalAtStart(QApplication::activeModalWidget()), m_modalAtStartExisted(!m_modalAtStart.isNull()),
      m_outer(g_innermostWork) {
    g_innermostWork = this;
}

bool UninterruptedWork::RunsUnder(const QWidget* modal) const {
    return m_modalAtStartExisted && modal == m_modalAtStart;
}

UninterruptedWork::~UninterruptedWork() {
    g_innermostWork = m_outer;
    if (g_quitRequested)
        closeNextWindowLater();
}

} // namespace ui
