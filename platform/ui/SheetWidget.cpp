#include "platform/ui/SheetWidget.h"

#include "platform/ui/DialogUnits.h"
#include "platform/ui/PropertySheet.h"

#include <QFrame>
#include <QTabBar>

namespace ui {
namespace {

constexpr int kPageTopRoomDlu = 2;

} // namespace

SheetWidget::SheetWidget(PropertySheet& sheet, QSize pageSize, QWidget* parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_area(new QFrame(this)) {
    setFont(dialogFont());
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setIconSize(QSize(32, 16));
    m_area->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    const int frame = m_area->frameWidth();
    const int tabHeight = std::max(m_tabs->sizeHint().height(), 24);
    m_tabs->setGeometry(kMargin, kMargin, pageSize.width() + 2 * frame, tabHeight);
    m_area->setGeometry(kMargin, kMargin + tabHeight, pageSize.width() + 2 * frame,
                        pageSize.height() + 2 * frame + pageTopRoom());
    setFixedSize(m_area->geometry().right() + 1 + kMargin, m_area->geometry().bottom() + 1 + kMargin);
    connect(m_tabs, &QTabBar::currentChanged, this, [&sheet](int index) { sheet.OnTabSelected(index); });
}

QPoint SheetWidget::pageOrigin() const {
    return {m_area->frameWidth(), m_area->frameWidth() + pageTopRoom()};
}

int SheetWidget::pageTopRoom() const {
    return DialogUnits(font()).toPixelsY(kPageTopRoomDlu);
}

} // namespace ui
