#pragma once

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

// Faults a person would see in a window built from a template: a control that leaves the window,
// two controls on top of each other, a text or list entry that does not fit its control.
std::vector<std::string> FindLayoutFaults(QWidget* window);

// Saves the window's picture into $ZERB_SHOTS_DIR when that is set, for looking at it.
void SaveShotIfAsked(QWidget* window, const QString& name);
