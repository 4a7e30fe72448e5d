#include "link/InvalidShortReport.h"

#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QMetaObject>

void ReportInvalidShortMessage() {
    // Without an application object there is nobody to tell.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app, [] { ui::messageBox(QString::fromLatin1(kInvalidShortMessageText)); }, Qt::QueuedConnection);
}
