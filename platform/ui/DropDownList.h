#pragma once

#include <QComboBox>

namespace ui {

// A drop-down list whose opened list is no taller than its template allows: the list shows as many
// entries as fit in listHeight pixels and scrolls the rest. The opened list is as wide as its widest
// entry (within the screen), so long names read in full, and the closed box shows its entry in full
// as its tooltip.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    DropDownList(int listHeight, QWidget* parent);

    int listHeight() const { return m_listHeight; }
    void showPopup() override;

protected:
    bool event(QEvent* event) override;
    // A list has no context menu of its own: the request goes on to the window's.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void fitPopupHeight();
    void fitPopupWidth();

    int m_listHeight;
};

} // namespace ui
