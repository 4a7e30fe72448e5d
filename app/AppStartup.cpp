#include "app/AppStartup.h"

#include "platform/ui/Application.h"
#include "res/Pictures.h"

#include <QApplication>
#include <QStyleFactory>

void ConfigureApplication() {
    // One look on every desktop, close to the flat theme the dialogs were laid out for.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationName(QStringLiteral("ZERB20"));
    QApplication::setOrganizationName(QStringLiteral("ZERB20"));
    QApplication::setDesktopFileName(QStringLiteral("zerb20"));
    QApplication::setWindowIcon(res::ProgramIconSet());
    ui::setApplicationName(QStringLiteral("ZERB20"));
}
