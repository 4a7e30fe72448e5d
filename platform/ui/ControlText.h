#pragma once

#include <QString>

class QWidget;

namespace ui {

// The text a control shows, whatever its kind ("\r\n" in a text is a line break).
QString controlText(const QWidget* widget);
void setControlText(QWidget* widget, const QString& text);

} // namespace ui
