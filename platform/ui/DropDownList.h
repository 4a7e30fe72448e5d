#pragma once

#include <QComboBox>

namespace ui {

// A drop-down list whose opened list is no taller than its template allows: the list shows as many
// entries as fit in listHeight pixels and scrolls the rest.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    DropDownList(int listHeight, QWidget* parent);

    int listHeight() const { return m_listHeight; }
    void showPopup() override;

private:
    int m_listHeight;
};

} // namespace ui
