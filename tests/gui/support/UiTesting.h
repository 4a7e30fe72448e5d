#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProfileStore.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QPixmap;
class QTimer;

namespace ui::testing {

// Answers message boxes from a queue while it lives and records every request. An empty queue
// answers OK for an OK box, Cancel for OK/Cancel and No for a question.
class ScriptedMessageBoxes : public MessageBoxService {
public:
    ScriptedMessageBoxes(std::initializer_list<int> answers = {});
    ~ScriptedMessageBoxes() override;

    void Answer(int answer) { m_answers.push_back(answer); }
    int Show(const MessageBoxRequest& request) override;

    const std::vector<MessageBoxRequest>& requests() const { return m_requests; }
    std::vector<QString> texts() const;
    void clear() { m_requests.clear(); }

private:
    std::deque<int> m_answers;
    std::vector<MessageBoxRequest> m_requests;
    MessageBoxService* m_previous;
};

// Lets the application's real message boxes show while it lives, and answers each in turn with a
// left mouse click on its button with the given text (no mnemonic), as a user does. Records what
// each box showed, and its picture as <shotName>-<n> (see saveShotIfAsked) when a name is given. A
// box without the asked button, or beyond the answers, is closed with Esc.
class ClickedMessageBoxes {
public:
    explicit ClickedMessageBoxes(std::initializer_list<QString> buttonTexts, const QString& shotName = {});
    ~ClickedMessageBoxes();
    ClickedMessageBoxes(const ClickedMessageBoxes&) = delete;
    ClickedMessageBoxes& operator=(const ClickedMessageBoxes&) = delete;

    struct Shown {
        QRect frame;                      // the box on the screen, frame included
        QRect available;                  // the screen's area free for windows
        std::map<QString, QRect> buttons; // by text, on the screen
        QString text;                     // every text the box shows, one a line
        bool clicked = false;             // the asked button was found and clicked
    };
    const std::vector<Shown>& shown() const { return m_shown; }
    // Runs for each box once it shows, before it is answered; a step that closes the box itself
    // leaves it unanswered.
    void WhileShown(std::function<void(QWidget& box)> step) { m_whileShown = std::move(step); }

private:
    void Look();

    std::deque<QString> m_answers;
    QString m_shotName;
    std::function<void(QWidget&)> m_whileShown;
    std::vector<Shown> m_shown;
    QPointer<QWidget> m_current;
    QTimer* m_poll;
    MessageBoxService* m_previous;
};

// Answers file dialogs from a queue (std::nullopt is Cancel; an empty queue cancels) and
// records every request.
class ScriptedFileDialogs : public FileDialogService {
public:
    ScriptedFileDialogs(std::initializer_list<std::optional<QString>> answers = {});
    ~ScriptedFileDialogs() override;

    void Answer(std::optional<QString> path) { m_answers.push_back(std::move(path)); }
    std::optional<QString> Run(const FileDialogRequest& request) override;
    const std::vector<FileDialogRequest>& requests() const { return m_requests; }

private:
    std::deque<std::optional<QString>> m_answers;
    std::vector<FileDialogRequest> m_requests;
    FileDialogService* m_previous;
};

// The application profile in memory while it lives.
class MemoryProfileStore : public ProfileStore {
public:
    MemoryProfileStore();
    ~MemoryProfileStore() override;

    QString GetProfileString(const QString& section, const QString& entry,
                             const QString& defaultValue) override;
    bool WriteProfileString(const QString& section, const QString& entry, const QString& value) override;

private:
    std::map<QString, QString> m_values;
    ProfileStore* m_previous;
};

// Runs the given steps, one per modal dialog in the order the dialogs open, inside each modal
// run. A dialog that opens when no step is left is cancelled, so a test never hangs.
class ModalScript {
public:
    ModalScript(std::initializer_list<std::function<void(Dialog&)>> steps = {});
    ~ModalScript();

    void Then(std::function<void(Dialog&)> step) { m_steps.push_back(std::move(step)); }
    int opened() const { return m_opened; }

private:
    std::deque<std::function<void(Dialog&)>> m_steps;
    int m_opened = 0;
};

// User actions on a window's controls, with the notifications the user's action sends.
void click(Window& window, int id);
// A left mouse button click on the control, through Qt's mouse handling: on the box of a check
// box or radio button, elsewhere in the middle of the control.
void mouseClick(Window& window, int id);
void chooseComboEntry(Window& window, int id, int index);
// A left mouse button click in the middle of a list box's row, scrolled into view first.
void chooseListEntry(Window& window, int id, int index);
void typeText(Window& window, int id, const QString& text);

// What Qt's file dialog offers for a request, set up as the file dialog service sets it up: the
// labels of its filter list and the patterns that the first filter lists files by.
struct FileDialogFilters {
    QStringList labels;
    QStringList patterns;
};
FileDialogFilters fileDialogFilters(const FileDialogRequest& request);

// Visible controls under root whose text does not fit their place, as "id: text" lines; a
// wrapped text counts as clipped when its lines need more height than the control has.
std::vector<QString> clippedTexts(QWidget* root);

// The window's picture, for looking at it.
bool saveScreenshot(QWidget* widget, const QString& path);
// Saves the widget's picture as <name>.png in the folder that ZERB_SHOT_DIR names, when it is set:
// pictures of the windows for a person to look at.
void saveShotIfAsked(QWidget* widget, const QString& name);

} // namespace ui::testing
