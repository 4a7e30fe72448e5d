#pragma once

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace ui {
class Window;
}

// Faults a person would see in a window built from a template: a control that leaves the window,
// two controls on top of each other, a text or list entry that does not fit its control; in the
// window and in the pages its sheets show, down to the innermost sheet.
std::vector<std::string> FindLayoutFaults(QWidget* window);

// Controls that do not lie wholly inside their window, and sheets whose tab strip or frame does not;
// the page a sheet shows is checked the same way, down to the innermost sheet.
std::vector<std::string> FindPartsOutside(QWidget* window);

// A drop-down list opened and measured.
struct DropDownDrop {
    int id;
    int entries;
    int listHeight;    // the opened list, in pixels
    int allowedHeight; // the template's drop height, in pixels
};

// Opens every shown drop-down list of the window that has entries, measures its opened list and
// closes it again.
std::vector<DropDownDrop> OpenDropDowns(ui::Window& window);

// The title of a group box at the top of a page that a sheet shows.
struct TitleUnderTabs {
    QString title;
    int room; // pixels between the tab strip's line and the title's text
};

// The group titles at the top of the pages shown in the sheets under window.
std::vector<TitleUnderTabs> TitlesUnderTabStrips(QWidget* window);

// The faults one to a line, for a readable test failure; "" for none.
std::string FaultLines(const std::vector<std::string>& faults);
