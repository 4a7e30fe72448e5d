#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>

class QFileDialog;
class QWidget;
class QTimer;

// Answers the next file dialog of Qt as a person does, while it lives: once the dialog shows, types
// a name into its file name field key by key and presses Enter or clicks the dialog's Open or Save
// button, or clicks the entry of its folder list that shows a given text and then that button. A message box the
// dialog shows then (the overwrite question, a refusal) is recorded and answered with a mouse click
// on the button with the next answer's text, or Esc. A dialog still open after that is cancelled
// with Esc, so that a test never hangs.
class FileDialogUser {
public:
    enum class Way { Type, TypeThenClick, ClickEntry };

    FileDialogUser(Way way, QString text, const QStringList& answers = {});
    ~FileDialogUser();
    FileDialogUser(const FileDialogUser&) = delete;
    FileDialogUser& operator=(const FileDialogUser&) = delete;

    // The name was typed, or the entry clicked.
    bool acted() const { return m_acted; }
    // The dialog was still open after Enter or the button, and was cancelled.
    bool stayedOpen() const { return m_stayedOpen; }
    // The entries that the folder list showed marked when the name was taken.
    const QStringList& marked() const { return m_marked; }
    // The texts of the message boxes shown over the dialog.
    const QStringList& messages() const { return m_messages; }

private:
    void Look();
    void Act(QFileDialog* dialog);
    bool ClickEntry(QFileDialog* dialog);

    Way m_way;
    QString m_text;
    std::deque<QString> m_answers;
    QPointer<QFileDialog> m_dialog;
    QPointer<QWidget> m_lastBox;
    bool m_acting = false;
    bool m_acted = false;
    bool m_stayedOpen = false;
    QStringList m_messages;
    QStringList m_marked;
    QTimer* m_poll;
};
