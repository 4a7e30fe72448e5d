/*
 * Drives a real file dialog from a timer that polls the active modal widget every 10 ms, from
 * construction until destruction. Look decides what to do on each poll. It can wait until the
 * folder list shows the entry, give up after the patience runs out, queue Act through a zero-delay
 * timer, or answer a message box once acting has begun. Act types the name or clicks the entry,
 * records the marked rows, runs the BeforeTaking step and accepts. It then cancels the dialog if
 * it is still open. m_acting and m_dialog keep a dialog from being taken twice.
 */
#include "tests/gui/support/FileDialogUser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
constexpr int kPollMilliseconds = 10;
// How long a person waits for the folder list to show the entry before cancelling.
constexpr qint64 kListingPatience = 60000;

// Finds the button box by its object name and picks Open or Save by the accept mode; null when no
// such child exists.
QPushButton* AcceptButton(QFileDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (buttons == nullptr)
        return nullptr;
    return buttons->button(dialog->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                           : QDialogButtonBox::Save);
}

// Null until the list has a model, so callers never read rows from a missing model.
QListView* FolderList(QFileDialog* dialog) {
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    return list != nullptr && list->model() != nullptr ? list : nullptr;
}

// Matches the display text of column 0 under the list's root; an invalid index means the entry is
// not listed.
QModelIndex EntryShowing(QListView* list, const QString& text) {
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
        const QModelIndex entry = list->model()->index(row, 0, root);
        if (entry.data().toString() == text)
            return entry;
    }
    return {};
}
} // namespace

// The answers go into a deque so each box can pop the front one. Polling starts here, before any
// dialog exists. The timer has no parent and is deleted by the destructor.
FileDialogUser::FileDialogUser(Way way, QString text, const QStringList& answers)
    : m_way(way), m_text(std::move(text)), m_answers(answers.begin(), answers.end()), m_poll(new QTimer) {
    QObject::connect(m_poll, &QTimer::timeout, [this] { Look(); });
    m_poll->start(kPollMilliseconds);
}

FileDialogUser::~FileDialogUser() {
    delete m_poll;
}

void FileDialogUser::Look() {
    QWidget* modal = QApplication::activeModalWidget();
    // No modal widget, or one not yet visible, means there is nothing to do on this poll.
    if (modal == nullptr || !modal->isVisible())
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // Boxes before acting are left alone. m_lastBox stops the same box from being answered
        // again on later polls while its click is still pending.
        if (!m_acting || box == m_lastBox)
            return;
        m_lastBox = box;
        m_messages << box->text();
        QAbstractButton* answer = nullptr;
        // One answer is used up per box even when no button matches it; with answers {"Yes","No"},
        // the first box gets Yes, the second No and a third Esc.
        if (!m_answers.empty()) {
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove(QLatin1Char('&')) == m_answers.front())
                    answer = button;
            m_answers.pop_front();
        }
        // From the event loop: the box's own loop must be the one that ends.
        QTimer::singleShot(0, box, [box, answer] {
            if (answer != nullptr)
                QTest::mouseClick(answer, Qt::LeftButton, Qt::NoModifier, answer->rect().center());
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    // Non-file modals are ignored, as is every dialog once Act is queued and a dialog already
    // taken or given up on.
    if (dialog == nullptr || m_acting || m_dialog == dialog)
        return;
    // The folder is listed by a thread of its own, after the dialog shows.
    if ((m_way == Way::ClickEntry || m_way == Way::LookAtEntries) && !ListShowsEntry(dialog)) {
        // The first sight of a dialog starts the patience clock. m_shown is a QPointer, so a
        // destroyed dialog reads as null and a new dialog restarts the clock.
        if (m_shown.isNull() || m_shown.data() != dialog) {
            m_shown = dialog;
            m_waiting.start();
        } else if (m_waiting.elapsed() > kListingPatience) {
            // Giving up marks the dialog as taken but leaves m_acting false, so acted() stays
            // false and later boxes go unanswered.
            m_dialog = dialog;
            QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
        }
        return;
    }
    m_dialog = dialog;
    m_acting = true;
    // The dialog is the timer's context, so Act is dropped if the dialog is destroyed before the
    // call runs.
    QTimer::singleShot(0, dialog, [this, dialog] { Act(dialog); });
}

// Once the entry shows, every listed entry is appended to m_listed as a side effect; earlier
// contents are kept.
bool FileDialogUser::ListShowsEntry(QFileDialog* dialog) {
    QListView* list = FolderList(dialog);
    if (list == nullptr || !EntryShowing(list, m_text).isValid())
        return false;
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row)
        m_listed << list->model()->index(row, 0, root).data().toString();
    return true;
}

void FileDialogUser::ClickEntry(QFileDialog* dialog) {
    QListView* list = FolderList(dialog);
    const QModelIndex entry = EntryShowing(list, m_text);
    // Scrolling first puts the entry's visual rectangle inside the viewport, so the click lands on
    // it.
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(entry).center());
}

void FileDialogUser::Act(QFileDialog* dialog) {
    m_acted = true;
    if (m_way == Way::LookAtEntries) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
    }
    if (m_way == Way::ClickEntry) {
        ClickEntry(dialog);
    } else if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        field->setFocus();
        // Ctrl+A selects the field's contents so that the typed text replaces any preset name.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // ASCII characters go as ordinary key clicks. Other characters go as an unknown key
        // carrying the character as text.
        for (const QChar character : m_text) {
            if (character.unicode() < 0x80)
                QTest::keyClick(field, character.toLatin1());
            else // a key of a keyboard layout beyond ASCII
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }
    // The marked rows are read after typing or clicking and before accepting, which is the
    // selection the dialog takes.
    if (QListView* list = FolderList(dialog))
        for (const QModelIndex& entry : list->selectionModel()->selectedRows())
            m_marked << entry.data().toString();
    if (m_beforeTaking)
        m_beforeTaking(*dialog);
    // Type presses Return on the focused widget; TypeThenClick and ClickEntry click the accept
    // button.
    if (m_way == Way::Type) {
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    } else if (QPushButton* button = AcceptButton(dialog)) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }
    // The clicks are synchronous: a message box raised by accepting runs its own loop inside them
    // and is answered by the poll. So the dialog is still visible here only if it refused to
    // close.
    if (dialog->isVisible()) {
        m_stayedOpen = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    }
}
