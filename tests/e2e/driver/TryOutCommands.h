#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace e2e {

// The driver's commands for a person's try-out of the program (tests/tryout), besides the mouse
// clicks of FileCommands, each acting on the shown windows as a user does. Commands:
//   shown-text ID        reports "shown-text ID: TEXT", the text the control shows (a list: its
//                        current entry; line breaks as \n)
//   face-colours ID N    watches the button's face over the next N ticks of its window's timer
//                        (the blink timer), seen as each tick has been handled, and reports
//                        "face-colours ID: C ..." with the colours it showed (#rrggbb), each once,
//                        in the order they came
//   about mouse|menukey|shift-f10
//                        opens the main window's menu with a right click, the Menu key or
//                        Shift+F10, reports "menu ENTRY|ENTRY...", chooses its About entry as it was
//                        opened (mouse click, or Down and Return), reports "dialog CAPTION" for the
//                        window that opens and closes it with a mouse click on its OK button, then
//                        reports "about done"
class TryOutCommands : public QObject {
public:
    TryOutCommands();

    // Takes the command when it is one of these; it then runs from the event loop.
    bool Take(const QString& command);

private:
    enum class AboutStep { Idle, AwaitMenu, AwaitDialog };
    enum class MenuWay { Mouse, MenuKey, ShiftF10 };

    void ShowText(int id);
    void WatchFace(int id, int ticks);
    void OpenMenu(MenuWay way);
    void PollAbout();

    QTimer m_aboutPoll;
    AboutStep m_aboutStep = AboutStep::Idle;
    bool m_aboutByKey = false;
};

} // namespace e2e
