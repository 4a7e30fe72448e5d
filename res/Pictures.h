#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/TabImageEngine.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

namespace res {

// The pictures of the program, drawn as vector art at the size and device pixel ratio asked for.

// The program icon (resource 128): the box's MIDI socket on its blue front plate.
QImage ProgramIconImage(int side);
QPixmap ProgramIcon(const ui::PictureRequest& request);
QIcon ProgramIconSet(); // 16 to 256 pixels, for the window and the desktop

// The expression pedal of the CTRL page (resource 132); its greys turn light on a dark background.
QPixmap PedalIcon(const ui::PictureRequest& request);

// The tab image strip (resource 136): images 32 pixels wide on magenta (255, 0, 255), which is
// the transparent colour. 0: footswitch B to the plug's tip; 1: footswitch A to the ring;
// 2: a CTRL jack with its pedal; 3: translations. Drawn for the tabs' colour: on a dark one the
// greys turn light.
constexpr int kTabImageWidth = 32;
constexpr int kTabImageCount = 4;
ui::ImageStripSource TabIcons();
QImage TabIconsImage(qreal devicePixelRatio, const QColor& background);

// The "disconnected" picture (resource 138): the box, and the USB-to-MIDI cable not yet
// plugged in.
QPixmap DisconnectedPicture(const ui::PictureRequest& request);

} // namespace res
