#include "platform/ui/PropertyPage.h"

#include "platform/ui/PropertySheet.h"

namespace ui {

PropertyPage::~PropertyPage() {
    if (m_sheet)
        m_sheet->ForgetPage(this);
    DestroyWidget();
}

bool PropertyPage::OnSetActive() {
    if (m_firstSetActive)
        m_firstSetActive = false;
    else
        UpdateData(false);
    return true;
}

bool PropertyPage::OnKillActive() {
    return UpdateData(true);
}

bool PropertyPage::CreatePageWindow(QWidget* parent) {
    m_firstSetActive = true;
    auto* widget = new QWidget(parent);
    widget->hide();
    return CreateFromTemplate(widget);
}

void PropertyPage::DestroyPageWindow() {
    DestroyWidget();
}

} // namespace ui
