#pragma once

#include <QColor>
#include <QImage>

namespace res {

// Art drawn in dark greys for a light background: on a dark background its lightness is turned
// round (hues kept), so that its dark shapes become light ones and stay visible.
void FitToBackground(QImage& art, const QColor& background);

} // namespace res
