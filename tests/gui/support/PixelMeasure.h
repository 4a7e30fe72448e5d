#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>

// Measures of what a person sees in a window's pixels.

// The contrast ratio of two colours as the web's accessibility guidelines define it: 1 for equal
// colours up to 21 for black on white. Text wants at least 4.5, a picture's shapes at least 3.
double ContrastRatio(const QColor& a, const QColor& b);

// A text drawn on a plain face: the contrast between the face (the commonest colour in the area)
// and the pixel of the area that stands out most from it.
double TextContrast(const QImage& image, const QRect& area);

// A picture drawn on a background colour: the median contrast with the background of the pixels the
// picture covers (those that differ from the background), 1 when it covers none.
double PictureContrast(const QImage& image, const QColor& background);

// A straight line of device pixels from `from` to `to` (both on one row or one column, `to` not
// included): the share of its points where the point, or one of the `depth` pixels next to it in
// the direction `inward`, differs from `background` by a contrast of at least 1.1, so that a person
// sees a line there.
double LineCoverage(const QImage& image, QPoint from, QPoint to, QPoint inward, int depth,
                    const QColor& background);

// Palettes as a desktop theme sets them on the application: Qt's light standard palette and a dark
// one as dark themes (qt6ct's "darker", KDE's Breeze Dark) have it.
QPalette LightPalette();
QPalette DarkPalette();
