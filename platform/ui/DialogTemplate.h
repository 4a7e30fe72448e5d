#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <vector>

namespace ui {

// Control ids shared by every dialog.
constexpr int IDC_STATIC = -1;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

enum class ControlKind {
    PushButton,
    DefPushButton, // the dialog's default button (Enter)
    CheckBox,      // automatic check box
    RadioButton,   // automatic radio button; a group starts at a control with Style::Group
    GroupBox,
    Static,      // text
    StaticFrame, // empty frame, often hidden, that marks a place
    Picture,     // bitmap drawn by ControlTemplate::picture at the control's size
    Icon,        // icon drawn by ControlTemplate::picture, square, at most 32 pixels
    ComboList,   // drop-down list; the template height is the height of the dropped list
    ListBox,
    Edit,
    ProgressBar,
};

// Style bits of a control; only those that change how the control looks or behaves here.
namespace Style {
constexpr unsigned Hidden = 1u << 0;
constexpr unsigned Disabled = 1u << 1;
constexpr unsigned Sunken = 1u << 2;
constexpr unsigned Border = 1u << 3;
constexpr unsigned MultiLine = 1u << 4; // edit: several lines; check box: wrapped text
constexpr unsigned ReadOnly = 1u << 5;
constexpr unsigned WantReturn = 1u << 6;
constexpr unsigned HScroll = 1u << 7;
constexpr unsigned Group = 1u << 8; // first radio button of a group
constexpr unsigned Notify = 1u << 9;
constexpr unsigned UseTabStops = 1u << 10;
constexpr unsigned CenterText = 1u << 11;
constexpr unsigned RightText = 1u << 12;
} // namespace Style

// What a picture is drawn for: its size in pixels of the layout, the device pixel ratio of the screen
// it shows on (the picture is drawn at size times ratio device pixels, so it is as sharp as the text
// beside it) and the colour it lies on.
struct PictureRequest {
    QSize size;
    qreal devicePixelRatio = 1;
    QColor background;
};

using PictureSource = QPixmap (*)(const PictureRequest& request);

struct ControlTemplate {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::Static;
    QString text{};
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    unsigned style = 0;
    PictureSource picture = nullptr;
};

// A dialog or page laid out in dialog units. Controls are built in this order, which is also
// the tab order and the stacking order (later controls lie above earlier ones).
struct DialogTemplate {
    int id = 0;
    QString caption{};
    int cx = 0, cy = 0; // dialog units
    std::vector<ControlTemplate> controls{};
};

} // namespace ui
