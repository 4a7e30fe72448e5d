#pragma once

#include <QString>

class QWidget;

namespace e2e {

// The driver's commands for saving and opening files as a user does (see ProgramDriver.h):
//   mouseclick ID      a left mouse click in the middle of the control ID shown in the main window
//   filename<TAB>PATH  the next file dialog gets PATH typed into its file name field, then Enter
//   caption            the main window's caption
// Reports: "mouseclicked ID" once the click's handler returned, "typed PATH" once the name is
// in the field and Enter pressed, "caption TEXT".
class FileCommands {
public:
    // True when the command was one of these.
    bool Run(const QString& command, QWidget* mainWindow);
    // Answers a file dialog that shows while a name waits to be typed.
    void Poll();

private:
    QString m_pendingName;
    bool m_namePending = false;
};

} // namespace e2e
