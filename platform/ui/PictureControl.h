#pragma once

#include "platform/ui/DialogTemplate.h"

#include <QFrame>
#include <QPixmap>

namespace ui {

// A picture or icon control. It draws its picture for the device pixel ratio of the screen it shows
// on and the colour it lies on, anew when either changes, so it stays sharp on a scaled screen and
// follows the theme.
class PictureControl : public QFrame {
    Q_OBJECT
    // As a label's: the picture the control shows now.
    Q_PROPERTY(QPixmap pixmap READ shownPixmap)
public:
    // An icon is square, at most 32 pixels; a picture fills the control inside its frame.
    PictureControl(PictureSource source, bool icon, QWidget* parent);

    QPixmap shownPixmap() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureRequest request() const;

    PictureSource m_source;
    bool m_icon;
    mutable PictureRequest m_drawn;
    mutable QPixmap m_pixmap;
};

} // namespace ui
