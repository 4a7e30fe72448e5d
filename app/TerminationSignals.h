#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

// SIGTERM (a logout, kill), SIGINT (Ctrl+C in the terminal that started the program) and SIGHUP
// (that terminal closed) end the program as its close box does (ui::requestOrderlyQuit): a
// transfer, calibration, firmware update or save under way finishes first, the open windows close
// as their close boxes do, then the main window, and the link is closed before the program ends
// with 0. A SIGTERM or SIGINT after an earlier SIGTERM or SIGINT ends it at once by that signal's
// default action, with the temporary file of a save under way removed. SIGHUP never does: a logout
// sends it right after SIGTERM, a closed terminal more than once.

// Installs the handlers, first thing in main. False when it cannot (no pipe): the signals then keep
// their default actions.
bool InstallTerminationHandlers();

// Takes the signals on the GUI thread while it lives, those that came before it included; made
// once the QApplication exists.
class TerminationSignalWatcher : public QObject {
public:
    TerminationSignalWatcher();
    ~TerminationSignalWatcher() override;

private:
    void Take();

    std::unique_ptr<QSocketNotifier> m_notifier;
};
