#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogUnits.h"

class QWidget;

namespace ui {

// Builds the widget of one template control as a child of parent, placed and styled.
// The widget carries its id in the property "ctrlId".
QWidget* createControl(const ControlTemplate& control, const DialogUnits& units, QWidget* parent);

// The id a widget was built with, IDC_STATIC when it has none.
int controlId(const QWidget* widget);

} // namespace ui
