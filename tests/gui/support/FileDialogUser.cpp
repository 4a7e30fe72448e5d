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

QPushButton* AcceptButton(QFileDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (buttons == nullptr)
        return nullptr;
    return buttons->button(dialog->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                           : QDialogButtonBox::Save);
}
} // namespace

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
    if (modal == nullptr || !modal->isVisible())
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (!m_acting || box == m_lastBox)
            return;
        m_lastBox = box;
        m_messages << box->text();
        QAbstractButton* answer = nullptr;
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
    if (dialog == nullptr || m_acting || m_dialog == dialog)
        return;
    if (m_way == Way::ClickEntry && !ClickEntry(dialog))
        return; // the folder is not listed yet
    m_dialog = dialog;
    m_acting = true;
    QTimer::singleShot(0, dialog, [this, dialog] { Act(dialog); });
}

bool FileDialogUser::ClickEntry(QFileDialog* dialog) {
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (list == nullptr || list->model() == nullptr)
        return false;
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
        const QModelIndex entry = list->model()->index(row, 0, root);
        if (entry.data().toString() != m_text)
            continue;
        list->scrollTo(entry);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(entry).center());
        return true;
    }
    return false;
}

void FileDialogUser::Act(QFileDialog* dialog) {
    if (m_way != Way::ClickEntry) {
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (field == nullptr)
            return;
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, m_text);
    }
    m_acted = true;
    if (auto* list = dialog->findChild<QListView*>(QStringLiteral("listView")))
        for (const QModelIndex& entry : list->selectionModel()->selectedRows())
            m_marked << entry.data().toString();
    if (m_way == Way::Type) {
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    } else if (QPushButton* button = AcceptButton(dialog)) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }
    if (!m_dialog.isNull() && dialog->isVisible()) {
        m_stayedOpen = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    }
}
