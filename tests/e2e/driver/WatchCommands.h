#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace e2e {

// The driver's commands that tell a test when something happened inside the program, so that it
// can act in the middle of an operation and show afterwards that it did (see ProgramDriver.h).
// Times are CLOCK_MONOTONIC in nanoseconds, the clock of std::chrono::steady_clock.
//   watch ID        reports "disabled ID TIME" and "enabled ID TIME" as the control ID in the main
//                   window changes, the moment it changes (a window that disables the main window
//                   disables its controls too)
//   hold-messages   message boxes are no longer answered; each is reported the moment it shows as
//                   "message-shown TIME TEXT" (line breaks as \n) and stays for the program to close
class WatchCommands : public QObject {
public:
    // True when the command was one of these.
    bool Run(const QString& command, QWidget* mainWindow);
    bool HoldsMessages() const { return m_holdMessages; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_holdMessages = false;
};

} // namespace e2e
