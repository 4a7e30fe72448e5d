#include "app/AppStartup.h"
#include "app/DisplayCheck.h"
#include "appstate/CZERB20App.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (const char* missing = MissingDisplayMessage()) {
        std::fprintf(stderr, "%s\n", missing);
        return 2;
    }
    QApplication application(argc, argv);
    ConfigureApplication();
    theApp.InitInstance();
    return 0;
}
