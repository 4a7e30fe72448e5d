#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

namespace res {

// The pictures of the program, drawn as vector art at the size asked for.

// The program icon (resource 128): the box's MIDI socket on its blue front plate.
QImage ProgramIconImage(int side);
QPixmap ProgramIcon(QSize size);
QIcon ProgramIconSet(); // 16 to 256 pixels, for the window and the desktop

// The expression pedal of the CTRL page (resource 132).
QPixmap PedalIcon(QSize size);

// The tab image strip (resource 136): images 32 pixels wide on magenta (255, 0, 255), which is
// the transparent colour. 0: footswitch B to the plug's tip; 1: footswitch A to the ring;
// 2: a CTRL jack with its pedal; 3: translations.
constexpr int kTabImageWidth = 32;
constexpr int kTabImageCount = 4;
QPixmap TabIcons();
QImage TabIconsImage();

// The "disconnected" picture (resource 138): the box, and the USB-to-MIDI cable not yet
// plugged in.
QPixmap DisconnectedPicture(QSize size);

} // namespace res
