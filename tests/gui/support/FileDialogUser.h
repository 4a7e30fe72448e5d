#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QFileDialog;
class QTimer;
class QWidget;

// Answers the next file dialog of Qt as a person does, while it lives. Once the dialog shows, the
// person either types a name into its file name field key by key and presses Enter or clicks the
// dialog's Open or Save button; or waits until the folder list shows an entry with the given text,
// clicks it and then that button; or only looks until the list shows that entry, and cancels. A
// message box the dialog shows then (the overwrite question, a refusal) is recorded and answered
// with a mouse click on the button with the next answer's text, or Esc. A dialog still open after
// that is cancelled with Esc, and so is a dialog whose list does not show the entry within a minute,
// so that a test never hangs.
class FileDialogUser {
public:
    enum class Way { Type, TypeThenClick, ClickEntry, LookAtEntries };

    FileDialogUser(Way way, QString text, const QStringList& answers = {});
    ~FileDialogUser();
    FileDialogUser(const FileDialogUser&) = delete;
    FileDialogUser& operator=(const FileDialogUser&) = delete;

    // The name was typed, or the entry clicked or seen.
    bool acted() const { return m_acted; }
    // The dialog was still open after Enter or the button, and was cancelled.
    bool stayedOpen() const { return m_stayedOpen; }
    // The entries of the folder list once it showed the asked one.
    const QStringList& listed() const { return m_listed; }
    // The entries that the folder list showed marked when the name was taken.
    const QStringList& marked() const { return m_marked; }
    // The texts of the message boxes shown over the dialog.
    const QStringList& messages() const { return m_messages; }
    // Runs with the dialog once the name is typed or the entry clicked, before Enter or the button.
    void BeforeTaking(std::function<void(QFileDialog&)> step) { m_beforeTaking = std::move(step); }

private:
    void Look();
    void Act(QFileDialog* dialog);
    bool ListShowsEntry(QFileDialog* dialog);
    void ClickEntry(QFileDialog* dialog);

    Way m_way;
    QString m_text;
    std::deque<QString> m_answers;
    QPointer<QFileDialog> m_dialog;
    QPointer<QFileDialog> m_shown; // waited on for its folder list
    QElapsedTimer m_waiting;
    QPointer<QWidget> m_lastBox;
    bool m_acting = false;
    bool m_acted = false;
    bool m_stayedOpen = false;
    QStringList m_listed;
    QStringList m_marked;
    QStringList m_messages;
    std::function<void(QFileDialog&)> m_beforeTaking;
    QTimer* m_poll;
};
