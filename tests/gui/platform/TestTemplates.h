/*
 * Dialog templates and a picture source shared by the window tests. everyKind holds one control of
 * each kind with the styles the window code reacts to, and radioGroups lays out three radio groups
 * that start in different ways. The two pages differ only in id, caption and size. The getters
 * keep each template in a function-local static, so every call returns the same object and the
 * tests can look controls up by the ids given here.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"

#include <QPixmap>

namespace test_templates {

// Builds the bitmap at device resolution and then marks its ratio, so its logical size stays the
// requested one: a 40 by 30 request at ratio 2 fills 80 by 60 pixels and still lays out as 40 by
// 30.
inline QPixmap redSquare(const ui::PictureRequest& request) {
    QPixmap pixmap((QSizeF(request.size) * request.devicePixelRatio).toSize());
    pixmap.fill(Qt::red);
    pixmap.setDevicePixelRatio(request.devicePixelRatio);
    return pixmap;
}

// One control of every kind the program's windows use.
inline const ui::DialogTemplate& everyKind() {
    using K = ui::ControlKind;
    namespace S = ui::Style;
    // Sizes and places are in dialog units; WindowTest converts them to pixels with
    // ui::DialogUnits and looks controls up by these ids, so changing an id or a place here
    // changes what those tests expect.
    static const ui::DialogTemplate t{
        .id = 900,
        .caption = "Every kind",
        .cx = 300,
        .cy = 200,
        .controls = {
            {.id = 10, .kind = K::PushButton, .text = "Push", .x = 5, .y = 5, .cx = 50, .cy = 14},
            {.id = 11, .kind = K::CheckBox, .text = "Check", .x = 5, .y = 25, .cx = 60, .cy = 10},
            {.id = 12,
             .kind = K::CheckBox,
             .text = "A check box whose text wraps",
             .x = 70,
             .y = 25,
             .cx = 80,
             .cy = 20,
             .style = S::MultiLine},
            {.id = 20,
             .kind = K::RadioButton,
             .text = "First",
             .x = 5,
             .y = 50,
             .cx = 50,
             .cy = 10,
             .style = S::Group},
            {.id = 21, .kind = K::RadioButton, .text = "Second", .x = 60, .y = 50, .cx = 50, .cy = 10},
            {.id = 30, .kind = K::ComboList, .x = 5, .y = 65, .cx = 80, .cy = 100},
            {.id = 31,
             .kind = K::ListBox,
             .x = 90,
             .y = 65,
             .cx = 100,
             .cy = 40,
             .style = S::Border | S::Notify | S::UseTabStops},
            {.id = 40, .kind = K::Edit, .x = 5, .y = 110, .cx = 80, .cy = 14, .style = S::ReadOnly},
            {.id = 41,
             .kind = K::Edit,
             .x = 90,
             .y = 110,
             .cx = 100,
             .cy = 40,
             .style = S::MultiLine | S::WantReturn},
            {.id = 50,
             .kind = K::Static,
             .text = "Line one\r\nLine two",
             .x = 200,
             .y = 5,
             .cx = 90,
             .cy = 20},
            {.id = 51, .kind = K::GroupBox, .text = "Group", .x = 195, .y = 30, .cx = 100, .cy = 60},
            {.id = 52, .kind = K::StaticFrame, .x = 200, .y = 40, .cx = 30, .cy = 30, .style = S::Hidden},
            {.id = 53,
             .kind = K::Picture,
             .x = 240,
             .y = 40,
             .cx = 40,
             .cy = 30,
             .style = S::Sunken,
             .picture = redSquare},
            {.id = 54, .kind = K::Icon, .x = 200, .y = 95, .cx = 20, .cy = 20, .picture = redSquare},
            {.id = 60, .kind = K::ProgressBar, .x = 5, .y = 160, .cx = 150, .cy = 10, .style = S::Border},
            {.id = 70,
             .kind = K::PushButton,
             .text = "Disabled",
             .x = 5,
             .y = 175,
             .cx = 50,
             .cy = 14,
             .style = S::Disabled},
            {.id = ui::IDOK, .kind = K::DefPushButton, .text = "OK", .x = 190, .y = 180, .cx = 50, .cy = 14},
            {.id = ui::IDCANCEL,
             .kind = K::PushButton,
             .text = "Cancel",
             .x = 245,
             .y = 180,
             .cx = 50,
             .cy = 14},
        }};
    // The same static object is returned each time, so its controls are built only once for all
    // the tests.
    return t;
}

constexpr int kRadioGroupA = 200; // three radio buttons, 200-202, in a row
constexpr int kRadioGroupB = 210; // two radio buttons, 210-211, right after group A
constexpr int kRadioGroupC = 230; // two radio buttons, 230-231, after a check box

// Radio groups side by side in one window: two that follow each other and one that starts
// after a control of another kind without the group style.
inline const ui::DialogTemplate& radioGroups() {
    using K = ui::ControlKind;
    // Every radio button gets the same 50 by 10 size and a label holding its id, for example
    // "Radio 200", so only the id, the place and the style vary.
    auto radio = [](int id, int x, int y, unsigned style) {
        return ui::ControlTemplate{.id = id,
                                   .kind = K::RadioButton,
                                   .text = QStringLiteral("Radio %1").arg(id),
                                   .x = x,
                                   .y = y,
                                   .cx = 50,
                                   .cy = 10,
                                   .style = style};
    };
    // Group B's Group style ends group A at 202; group C has no Group style and starts only
    // because check box 220 comes between it and group B.
    static const ui::DialogTemplate t{
        .id = 901,
        .caption = "Radio groups",
        .cx = 200,
        .cy = 80,
        .controls = {
            radio(kRadioGroupA, 5, 5, ui::Style::Group),
            radio(kRadioGroupA + 1, 60, 5, 0),
            radio(kRadioGroupA + 2, 115, 5, 0),
            radio(kRadioGroupB, 5, 20, ui::Style::Group),
            radio(kRadioGroupB + 1, 60, 20, 0),
            {.id = 220, .kind = K::CheckBox, .text = "Check", .x = 5, .y = 35, .cx = 50, .cy = 10},
            radio(kRadioGroupC, 5, 50, 0),
            radio(kRadioGroupC + 1, 60, 50, 0),
        }};
    return t;
}

// Returned by value; each page holds a single check box with id 100, so both pages share that
// control id.
inline ui::DialogTemplate makePage(int id, const char* caption, int cx, int cy) {
    return ui::DialogTemplate{.id = id,
                              .caption = caption,
                              .cx = cx,
                              .cy = cy,
                              .controls = {{.id = 100,
                                            .kind = ui::ControlKind::CheckBox,
                                            .text = "Flag",
                                            .x = 5,
                                            .y = 5,
                                            .cx = 60,
                                            .cy = 10}}};
}

inline const ui::DialogTemplate& smallPage() {
    // Built once on first use and kept for the rest of the run, like the other templates.
    static const ui::DialogTemplate t = makePage(801, "Small", 100, 60);
    return t;
}

inline const ui::DialogTemplate& largePage() {
    static const ui::DialogTemplate t = makePage(802, "Large", 200, 120);
    return t;
}

} // namespace test_templates
