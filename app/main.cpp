#include "app/AppStartup.h"
#include "app/DisplayCheck.h"
#include "app/TerminationSignals.h"
#include "appstate/CZERB20App.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    // Past a file size limit (ulimit -f) a write must fail as on a full disk, which saving reports
    // and survives, instead of ending the program half-way through.
    std::signal(SIGXFSZ, SIG_IGN);
    // A warning written to a standard error whose reader has gone (a launcher's pipe) must not end
    // the program either.
    std::signal(SIGPIPE, SIG_IGN);
    InstallTerminationHandlers();
    if (const char* missing = MissingDisplayMessage()) {
        std::fprintf(stderr, "%s\n", missing);
        return 2;
    }
    QApplication application(argc, argv);
    const TerminationSignalWatcher terminationSignals;
    ConfigureApplication();
    theApp.InitInstance();
    return 0;
}
