#pragma once

#include <QString>

#include <string>

namespace ui {

class Control;
class Window;

// The state a check box shows for its member's value: checked for 1 only. A whole-byte flag may
// hold other values (a layout-1 MergeFlag of 7), which show clear.
constexpr int checkStateOf(int value) {
    return value == 1 ? 1 : 0;
}

// One run of a window's data exchange. Loading (IsSaving() false) puts member values into the
// controls; saving reads the controls into the members. A control id that the window lacks
// leaves the member as it is.
class DataExchange {
public:
    DataExchange(Window& window, bool saving) : m_window(window), m_saving(saving) {}

    bool IsSaving() const { return m_saving; }
    Window& window() const { return m_window; }
    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }

    // Selection index of a drop-down list or list box; -1 is no selection, and loading an
    // index that has no entry leaves the list without a selection.
    void CBIndex(int id, int& index);
    // Check box state: 0 clear, 1 checked (loading: see checkStateOf).
    void Check(int id, int& state);
    // Radio group starting at firstId: index of the checked button, -1 when none is.
    void Radio(int firstId, int& index);
    void Text(int id, QString& text);
    // UTF-8 text; saving keeps bytes that are not UTF-8 while the control shows them unchanged.
    void Text(int id, std::string& text);
    // Binds a member to the control; done in both directions.
    void Control(int id, ui::Control& control);

private:
    Window& m_window;
    bool m_saving;
    bool m_failed = false;
};

} // namespace ui
