/*
 * Test doubles that install themselves into the program's service hooks for their lifetime:
 * scripted or clicked message boxes, scripted file dialogs, an in-memory profile store and a
 * script for modal dialogs. Each keeps the service it replaced and puts it back on destruction, so
 * nested doubles must end in reverse order, as scopes do. Helpers then drive controls by id much
 * as a user does, list clipped texts, read the filters a file dialog offers and save screenshots.
 */
#include "tests/gui/support/UiTesting.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/StaticText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

namespace ui::testing {

// The previous service is captured before this object installs itself, so the destructor can
// restore it.
ScriptedMessageBoxes::ScriptedMessageBoxes(std::initializer_list<int> answers)
    : m_answers(answers), m_previous(&messageBoxService()) {
    setMessageBoxService(this);
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    setMessageBoxService(m_previous);
}

// Every request is recorded. Scripted answers are used in order; once they run out, Ok gives IDOK,
// OkCancel IDCANCEL and YesNo IDNO, and any other value IDCANCEL.
int ScriptedMessageBoxes::Show(const MessageBoxRequest& request) {
    m_requests.push_back(request);
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    switch (request.buttons) {
    case Buttons::Ok:
        return IDOK;
    case Buttons::OkCancel:
        return IDCANCEL;
    case Buttons::YesNo:
        return IDNO;
    }
    return IDCANCEL;
}

// The texts in the order the boxes were asked for.
std::vector<QString> ScriptedMessageBoxes::texts() const {
    std::vector<QString> out;
    for (const auto& request : m_requests)
        out.push_back(request.text);
    return out;
}

ClickedMessageBoxes::ClickedMessageBoxes(std::initializer_list<QString> buttonTexts, const QString& shotName)
    : m_answers(buttonTexts), m_shotName(shotName), m_poll(new QTimer), m_previous(&messageBoxService()) {
    setMessageBoxService(nullptr);
    // A message box runs a modal loop of its own; the poll looks at it from inside that loop.
    QObject::connect(m_poll, &QTimer::timeout, m_poll, [this] { Look(); });
    m_poll->start(10);
}

ClickedMessageBoxes::~ClickedMessageBoxes() {
    delete m_poll;
    setMessageBoxService(m_previous);
}

namespace {

// Visible labels with text and plain text edits, joined by newlines in findChildren order.
QString shownTexts(const QWidget* box) {
    QStringList texts;
    for (const QWidget* child : box->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(box))
            continue;
        if (auto* label = qobject_cast<const QLabel*>(child); label && !label->text().isEmpty())
            texts << label->text();
        else if (auto* edit = qobject_cast<const QPlainTextEdit*>(child))
            texts << edit->toPlainText();
    }
    return texts.join(QLatin1Char('\n'));
}

} // namespace

void ClickedMessageBoxes::Look() {
    QWidget* box = QApplication::activeModalWidget();
    // m_current keeps a box that stays open across polls from being handled twice.
    if (!box || box == m_current || !box->isVisible())
        return;
    m_current = box;
    Shown shown{.frame = box->frameGeometry(),
                .available = box->screen()->availableGeometry(),
                .buttons = {},
                .text = shownTexts(box),
                .clicked = false};
    QAbstractButton* answer = nullptr;
    // Each visible button is recorded by its text without '&', with its rectangle in global
    // coordinates. If several buttons match the front answer, the last one wins.
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(box))
            continue;
        const QString text = button->text().remove(QLatin1Char('&'));
        shown.buttons[text] = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (!m_answers.empty() && text == m_answers.front())
            answer = button;
    }
    // One answer is used per box even when nothing matched; that box then gets Esc.
    if (!m_answers.empty())
        m_answers.pop_front();
    shown.clicked = answer != nullptr;
    m_shown.push_back(shown);
    if (!m_shotName.isEmpty())
        saveShotIfAsked(box, m_shotName + QStringLiteral("-%1").arg(m_shown.size()));
    if (m_whileShown) {
        // The QPointer clears itself if the step destroys the button, so a vanished answer falls
        // back to Esc. If the step closes the box, nothing is sent and clicked is recorded as
        // false.
        const QPointer<QAbstractButton> clickable = answer;
        m_whileShown(*box);
        if (!box->isVisible()) {
            m_shown.back().clicked = false;
            return;
        }
        answer = clickable;
    }
    if (answer)
        QTest::mouseClick(answer, Qt::LeftButton, Qt::NoModifier, answer->rect().center());
    else
        QTest::keyClick(box, Qt::Key_Escape);
}

ScriptedFileDialogs::ScriptedFileDialogs(std::initializer_list<std::optional<QString>> answers)
    : m_answers(answers), m_previous(&fileDialogService()) {
    setFileDialogService(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs() {
    setFileDialogService(m_previous);
}

// An empty optional in the script means a cancelled dialog, and so does an exhausted script; every
// request is recorded either way.
std::optional<QString> ScriptedFileDialogs::Run(const FileDialogRequest& request) {
    m_requests.push_back(request);
    if (m_answers.empty())
        return std::nullopt;
    const bool cancelled = !m_answers.front().has_value();
    const QString path = m_answers.front().value_or(QString());
    m_answers.pop_front();
    if (cancelled)
        return std::nullopt;
    return path;
}

MemoryProfileStore::MemoryProfileStore() : m_previous(&profileStore()) {
    setProfileStore(this);
}

MemoryProfileStore::~MemoryProfileStore() {
    setProfileStore(m_previous);
}

QString MemoryProfileStore::GetProfileString(const QString& section, const QString& entry,
                                             const QString& defaultValue) {
    // Keys join section and entry with '/'; a missing key returns defaultValue.
    const auto found = m_values.find(section + QLatin1Char('/') + entry);
    return found == m_values.end() ? defaultValue : found->second;
}

bool MemoryProfileStore::WriteProfileString(const QString& section, const QString& entry,
                                            const QString& value) {
    // Writes overwrite any earlier value and always report success.
    m_values[section + QLatin1Char('/') + entry] = value;
    return true;
}

ModalScript::ModalScript(std::initializer_list<std::function<void(Dialog&)>> steps) : m_steps(steps) {
    // Each modal dialog that opens takes the next step. When the steps run out, it is ended with
    // IDCANCEL so that no test hangs. The step is moved out and popped before it runs, so a step
    // that opens another modal dialog hands it the following step.
    setModalHook([this](Dialog& dialog) {
        ++m_opened;
        if (m_steps.empty()) {
            dialog.EndDialog(IDCANCEL);
            return;
        }
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        step(dialog);
    });
}

ModalScript::~ModalScript() {
    // The hook is cleared rather than restored.
    setModalHook(nullptr);
}

namespace {

template <class T> T* control(Window& window, int id) {
    // Throws with the id when the id has no widget or the widget is of another kind.
    auto* widget = qobject_cast<T*>(window.GetDlgItem(id));
    if (!widget)
        throw std::logic_error("no control of that kind with id " + std::to_string(id));
    return widget;
}

} // namespace

void click(Window& window, int id) {
    // QAbstractButton::click emits the button's signals without any mouse event; mouseClick below
    // sends real press and release events.
    control<QAbstractButton>(window, id)->click();
}

void mouseClick(Window& window, int id) {
    auto* button = control<QAbstractButton>(window, id);
    QPoint place = button->rect().center();
    const bool radio = qobject_cast<QRadioButton*>(button);
    // Radio buttons and check boxes are clicked at the centre of their indicator as the style
    // places it; other buttons at their centre.
    if (radio || qobject_cast<QCheckBox*>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        place = button->style()
                    ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                     &option, button)
                    .center();
    }
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, place);
}

void chooseComboEntry(Window& window, int id, int index) {
    auto* combo = control<QComboBox>(window, id);
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so it is
    // emitted here by hand.
    emit combo->activated(index);
}

void chooseListEntry(Window& window, int id, int index) {
    auto* list = control<QListWidget>(window, id);
    QListWidgetItem* row = list->item(index);
    if (!row)
        throw std::logic_error("no row " + std::to_string(index) + " in list " + std::to_string(id));
    // Scrolling first puts the row's rectangle inside the viewport so the click selects it; a
    // missing row throws.
    list->scrollToItem(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
}

void typeText(Window& window, int id, const QString& text) {
    QWidget* widget = window.GetDlgItem(id);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(text);
        // setText does not emit textEdited, which Qt emits only for user edits, so it is emitted
        // by hand.
        emit line->textEdited(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        edit->setFocus();
        edit->setPlainText(text);
    } else {
        throw std::logic_error("no edit with id " + std::to_string(id));
    }
}

namespace {

QString withoutMnemonic(QString text) {
    // "&&" is parked as \x01 so that only mnemonic ampersands are removed: "Save && &Quit" becomes
    // "Save & Quit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

bool textFits(const QWidget* widget, const QString& text, QRect area, bool wrap) {
    // Empty text, or an area with no width, counts as fitting.
    if (text.isEmpty() || area.width() <= 0)
        return true;
    const QFontMetrics metrics(widget->font());
    if (!wrap)
        return metrics.horizontalAdvance(text) <= area.width();
    // Wrapped text is laid out at the area's width with room for any height, then both its width
    // and its height must fit.
    const QRect needed = metrics.boundingRect(QRect(0, 0, area.width(), 100000), Qt::TextWordWrap, text);
    return needed.width() <= area.width() && needed.height() <= area.height();
}

} // namespace

std::vector<QString> clippedTexts(QWidget* root) {
    std::vector<QString> clipped;
    const auto report = [&](const QWidget* w, const QString& text) {
        clipped.push_back(QStringLiteral("%1: %2").arg(w->property("ctrlId").toInt()).arg(text));
    };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // isVisibleTo(root) lets a window that is not yet shown be checked.
        if (!w->isVisibleTo(root))
            continue;
        if (auto* text = qobject_cast<StaticText*>(w)) {
            const QRect area = text->textArea();
            // A StaticText measures its own text area and the size its text needs at that width.
            const QSize needed = text->textSize(area.width());
            if (!text->text().isEmpty() && (needed.width() > area.width() || needed.height() > area.height()))
                report(text, text->text());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            // Labels named wrappedText are checked through their check box below; labels showing a
            // pixmap have no text to clip.
            if (label->objectName() == QStringLiteral("wrappedText") || !label->pixmap().isNull())
                continue;
            if (!textFits(label, label->text(), label->contentsRect(), label->wordWrap()))
                report(label, label->text());
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            // The indicator and its spacing take the left of the check box, so the text gets only
            // the rest of its width.
            const int box = check->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                            check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            if (auto* wrapped = check->findChild<QLabel*>(QStringLiteral("wrappedText"))) {
                if (!textFits(wrapped, wrapped->text(), wrapped->contentsRect(), true))
                    report(check, wrapped->text());
            } else if (!textFits(check, withoutMnemonic(check->text()), check->rect().adjusted(box, 0, 0, 0),
                                 false)) {
                report(check, check->text());
            }
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            const int box = radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                            radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
            if (!textFits(radio, withoutMnemonic(radio->text()), radio->rect().adjusted(box, 0, 0, 0), false))
                report(radio, radio->text());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // Push buttons keep 4 pixels of margin on each side of their text.
            if (!textFits(button, withoutMnemonic(button->text()), button->rect().adjusted(4, 0, -4, 0),
                          false))
                report(button, button->text());
        }
    }
    return clipped;
}

FileDialogFilters fileDialogFilters(const FileDialogRequest& request) {
    // Builds a real dialog from the request and reads what it offers. Labels come from its type
    // list and patterns from its file system model, and each list stays empty when its child is
    // not found.
    QFileDialog dialog;
    prepareFileDialog(dialog, request);
    FileDialogFilters offered;
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < types->count(); ++i)
            offered.labels << types->itemText(i);
    if (auto* files = dialog.findChild<QFileSystemModel*>())
        offered.patterns = files->nameFilters();
    return offered;
}

bool saveScreenshot(QWidget* widget, const QString& path) {
    if (!widget)
        return false;
    // The folder is made first; the result is false for a null widget or a failed save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return widget->grab().save(path);
}

void saveShotIfAsked(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("ZERB_SHOT_DIR");
    // Shots are saved only when the folder variable is set and not empty, as name plus ".png" in
    // that folder.
    if (!folder.isEmpty())
        saveScreenshot(widget, folder + "/" + name + ".png");
}

} // namespace ui::testing
