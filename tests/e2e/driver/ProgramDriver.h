#pragma once

#include "tests/e2e/driver/BoxCommands.h"
#include "tests/e2e/driver/FileCommands.h"
#include "tests/e2e/driver/TryOutCommands.h"
#include "tests/e2e/driver/WatchCommands.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

namespace e2e {

// Drives the real zerb20 executable from inside its GUI thread, as a user would, so that a test
// can run the shipped program down to its real exit. Commands, one a line on standard input:
//   connect<TAB>INPUT<TAB>OUTPUT  Connect..., both ports picked by name, OK
//   click ID                      clicks the control ID shown in the main window
//   close                         the main window's close box
//   escape                        Esc in the main window
// Reports, one a line on standard output: "ready" once the main window shows, "connected" once
// it says Disconnect, "clicked ID" once a click's handler returned, "message TEXT" for every
// message box (line breaks as \n), which is then answered with its default button.
// FileCommands adds the commands for files, TryOutCommands those of a person's try-out,
// WatchCommands those that time what happens inside an operation, BoxCommands those that hold the
// message boxes open and count them.
class ProgramDriver : public QObject {
public:
    ProgramDriver();

private:
    enum class Step { Idle, ClickConnect, PickPorts, AwaitConnected };

    void ReadCommands();
    void Run(const QString& command);
    void Poll();
    void AnswerMessageBox();
    void PickPorts(QWidget* connectDialog);

    QSocketNotifier m_input;
    QTimer m_poll;
    QByteArray m_pending;
    bool m_readySaid = false;
    Step m_step = Step::Idle;
    QString m_inputName;
    QString m_outputName;
    FileCommands m_files;
    TryOutCommands m_tryOut;
    WatchCommands m_watch;
    BoxCommands m_boxes;
};

} // namespace e2e
