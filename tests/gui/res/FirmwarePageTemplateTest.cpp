/*
 * Checks the firmware page's dialog template from res::FirmwarePageTemplate. It first checks the
 * template's id, caption and size. It then checks each control's id, kind, text and rectangle, in
 * the order the template lists them. Last, it checks the style bits that alter how some controls
 * behave. Row flattens a ControlTemplate into comparable fields, so one vector comparison reports
 * every difference at once, and PrintTo makes gtest print rows readably.
 */
#include "res/FirmwarePage.h"

#include <gtest/gtest.h>

#include <QString>

#include <ostream>
#include <vector>

namespace {
using ui::ControlKind;

// The defaulted == compares all seven fields, so the comparison of the two vectors fails on any
// difference in count, order, text or rectangle.
struct Row {
    int id;
    ControlKind kind;
    QString text;
    int x, y, cx, cy;
    bool operator==(const Row&) const = default;
};

// gtest finds PrintTo by argument-dependent lookup in this namespace; kind is cast to int so the
// enum prints as a number.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.id << " " << static_cast<int>(row.kind) << " \"" << row.text.toStdString() << "\" " << row.x
         << "," << row.y << "," << row.cx << "," << row.cy;
}

// Users follow these texts, the misspelled "PROGRAMMIN" included.
TEST(FirmwarePageTemplate, ControlsInTemplateOrderWithTheirTextsAndPlaces) {
    // The list follows the template's order, not the screen's: the list box at y 100 and the radio
    // buttons at y 85 come after the progress bar at y 220. The two rows with id -1 are static
    // texts that have no id.
    const std::vector<Row> expected = {
        {1133, ControlKind::Static,
         "STEPS TO ACTIVATE PROGRAMMIN MODE:\n1. Remove power from ZERB-20\n2. Press the SET button and keep "
         "it "
         "pressed while applying power.\n3. All LED's should now flash.",
         5, 5, 240, 35},
        {-1, ControlKind::Static, "Please verify the status. Status should say OK and show version numbers.",
         5, 45, 240, 8},
        {-1, ControlKind::Static, "Status:", 5, 55, 24, 8},
        {1007, ControlKind::Edit, "", 5, 65, 170, 14},
        {1005, ControlKind::PushButton, "<< Verify", 180, 65, 50, 14},
        {1112, ControlKind::Static, "Select the firmware file you wish to use for programming.", 5, 155, 184,
         8},
        {1009, ControlKind::Edit, "", 5, 165, 245, 14},
        {1011, ControlKind::PushButton, "<< Browse...", 255, 165, 55, 14},
        {1113, ControlKind::Static,
         "Press the upgrade button and wait until done (this may take a couple of minutes).", 5, 190, 262, 8},
        {1012, ControlKind::PushButton, "Upgrade ZERB-20", 5, 200, 245, 14},
        {1116, ControlKind::Static, "Progress:", 5, 220, 32, 8},
        {1013, ControlKind::ProgressBar, "", 45, 220, 205, 10},
        {1334, ControlKind::ListBox, "", 5, 100, 360, 50},
        {1335, ControlKind::RadioButton, "Select bundled firmware from list", 5, 85, 120, 10},
        {1336, ControlKind::RadioButton, "Other firmware file", 150, 85, 76, 10},
    };
    const ui::DialogTemplate& t = res::FirmwarePageTemplate();
    EXPECT_EQ(t.id, 133);
    EXPECT_EQ(t.caption, "Firmware");
    EXPECT_EQ(t.cx, 372);
    EXPECT_EQ(t.cy, 238);
    // Only the compared fields are copied; the style is left out here and checked by the next
    // test.
    std::vector<Row> actual;
    for (const ui::ControlTemplate& c : t.controls)
        actual.push_back({c.id, c.kind, c.text, c.x, c.y, c.cx, c.cy});
    EXPECT_EQ(actual, expected);
}

TEST(FirmwarePageTemplate, StylesThatChangeBehaviour) {
    namespace Style = ui::Style;
    // An id missing from the template yields ~0u, which has every bit set, so the masked checks
    // below then see all flags present.
    const auto styleOf = [](int id) {
        for (const ui::ControlTemplate& c : res::FirmwarePageTemplate().controls)
            if (c.id == id)
                return c.style;
        return ~0u;
    };
    EXPECT_TRUE(styleOf(1133) & Style::Sunken);
    for (int id : {1007, 1009})
        EXPECT_EQ(styleOf(id) & (Style::ReadOnly | Style::HScroll), Style::ReadOnly | Style::HScroll) << id;
    EXPECT_EQ(styleOf(1334) & (Style::Notify | Style::UseTabStops), Style::Notify | Style::UseTabStops);
    // Of the two radio buttons, only the first carries Group.
    EXPECT_TRUE(styleOf(1335) & Style::Group);
    EXPECT_FALSE(styleOf(1336) & Style::Group);
}
} // namespace
