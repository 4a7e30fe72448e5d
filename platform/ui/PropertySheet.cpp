/*
 * Keeps an ordered list of pages with optional tab text and image, plus an active index, and
 * mirrors it into a SheetWidget's tab bar through SyncTabs while a window exists. Changes of page
 * go through ActivateInWindow: the current page's OnKillActive may refuse, otherwise that page is
 * hidden, the new page's window is created inside the page area if needed, OnSetActive runs and
 * then the page is shown. Without a window m_active only records the start page, which Create
 * activates. Pages are not owned; sheet and page clear each other's back pointers when either is
 * destroyed.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/ui/DialogUnits.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/SheetWidget.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>

namespace ui {

PropertySheet::PropertySheet() = default;

PropertySheet::~PropertySheet() {
    DestroyWindow();
    // The sheet never deletes its pages; clearing the back pointers keeps a page's later
    // destructor from calling ForgetPage on a gone sheet.
    for (Entry& entry : m_pages)
        entry.page->m_sheet = nullptr;
}

void PropertySheet::AddPage(PropertyPage* page) {
    if (!page || GetPageIndex(page) >= 0)
        return;
    // A page belongs to one sheet at a time; moving it removes it from the old sheet, destroying
    // its window there.
    if (page->m_sheet)
        page->m_sheet->RemovePage(page);
    page->m_sheet = this;
    m_pages.push_back({page, QString(), -1});
    if (HasWindow()) {
        SyncTabs();
        // Only the first page added to a windowed sheet is activated at once; later ones just gain
        // a tab.
        if (m_pages.size() == 1)
            ActivateInWindow(0);
    }
}

bool PropertySheet::RemovePage(PropertyPage* page) {
    return RemovePage(GetPageIndex(page));
}

bool PropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount())
        return false;
    PropertyPage* page = m_pages[index].page;
    if (HasWindow() && index == m_active && page->HasWindow()) {
        // Removal cannot be refused: the answer of OnKillActive is not looked at.
        runGuarded([page] { page->OnKillActive(); });
        // The page before takes over, else the one after. Example: removing index 0 of three
        // activates index 1, which becomes index 0 after the erase below.
        const int next = index > 0 ? index - 1 : (GetPageCount() > 1 ? 1 : -1);
        if (next >= 0) {
            // With m_active at -1, ActivateInWindow finds no current page, so it neither asks nor
            // hides the removed page again.
            m_active = -1; // the removed page has already been deactivated
            ActivateInWindow(next);
        }
    }
    page->DestroyPageWindow();
    page->m_sheet = nullptr;
    m_pages.erase(m_pages.begin() + index);
    // Entries after the removed one move down a place, so an active index behind it follows its
    // page.
    if (m_active > index)
        --m_active;
    // Example without a window: removing index 2, the active one of three, leaves m_active 2 with
    // two pages, so it falls back to 0; removing the last page gives -1.
    if (m_active >= GetPageCount() || m_active < 0)
        m_active = GetPageCount() > 0 ? 0 : -1;
    if (HasWindow())
        SyncTabs();
    return true;
}

void PropertySheet::ForgetPage(PropertyPage* page) {
    const int index = GetPageIndex(page);
    if (index < 0)
        return;
    m_pages.erase(m_pages.begin() + index);
    // Example: with page 3 active, forgetting page 1 makes it 2; with page 0 active it stays 0.
    if (m_active >= index && m_active > 0)
        --m_active;
    if (HasWindow())
        SyncTabs();
}

PropertyPage* PropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[index].page : nullptr;
}

int PropertySheet::GetPageIndex(const PropertyPage* page) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[i].page == page)
            return i;
    return -1;
}

int PropertySheet::GetActiveIndex() const {
    if (m_pages.empty())
        return -1;
    // The clamp keeps a stale index (the default 0, or -1 left by Create or RemovePage) in range,
    // so with pages the answer is never -1.
    return std::clamp(m_active, 0, GetPageCount() - 1);
}

PropertyPage* PropertySheet::GetActivePage() const {
    return GetPage(GetActiveIndex());
}

bool PropertySheet::SetActivePage(PropertyPage* page) {
    return SetActivePage(GetPageIndex(page));
}

bool PropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount())
        return false;
    // No page callbacks run without a window; Create later activates the noted page.
    if (!HasWindow()) {
        m_active = index;
        return true;
    }
    PropertyPage* page = m_pages[index].page;
    if (index == m_active && page->HasWindow()) {
        // Asked again for the active page: it is left and entered anew, so it starts fresh.
        bool leave = true;
        runGuarded([&] { leave = page->OnKillActive(); });
        if (!leave)
            return false;
        runGuarded([page] { page->OnSetActive(); });
        return true;
    }
    return ActivateInWindow(index);
}

bool PropertySheet::ActivateInWindow(int index) {
    // Null when m_active is -1, which Create and RemovePage set to skip the leave step.
    PropertyPage* current = m_active >= 0 && m_active < GetPageCount() ? m_pages[m_active].page : nullptr;
    if (current && m_active == index && current->HasWindow())
        return true;
    if (current && current->HasWindow()) {
        bool leave = true;
        runGuarded([&] { leave = current->OnKillActive(); });
        if (!leave) {
            // The tab bar has already moved to the clicked tab; SyncTabs puts it back on the page
            // that refused to leave.
            SyncTabs();
            return false;
        }
        current->widget()->hide();
    }
    // Set before the new page is created and activated, so GetActivePage already answers that page
    // during both.
    m_active = index;
    PropertyPage* page = m_pages[index].page;
    if (!page->HasWindow()) {
        page->CreatePageWindow(m_widget->pageArea());
        if (!page->HasWindow())
            return false;
        // Below the page area's frame and top room; see pageOrigin.
        page->widget()->move(m_widget->pageOrigin());
    }
    SyncTabs();
    runGuarded([page] { page->OnSetActive(); });
    // OnSetActive may have changed the sheet, so the page is shown only while it is still active
    // and both windows still exist.
    if (page->HasWindow() && HasWindow() && m_pages[m_active].page == page)
        page->widget()->show();
    return true;
}

void PropertySheet::OnTabSelected(int index) {
    // A negative index is ignored; SyncTabs blocks the signal for its own changes, so only user
    // selections and ShowNeighbourPage arrive here.
    if (index >= 0 && index != m_active)
        ActivateInWindow(index);
}

bool PropertySheet::Create(Window& parent) {
    return parent.HasWindow() && Create(parent.widget());
}

bool PropertySheet::Create(QWidget* parent) {
    // Creating again replaces the old window and every page window with it.
    DestroyWindow();
    const DialogUnits units;
    QSize pageSize(0, 0);
    // Width and height are maximised separately. Example: templates of 200×100 and 150×120 dialog
    // units give room for 200 by 120 units in pixels.
    for (const Entry& entry : m_pages)
        pageSize =
            pageSize.expandedTo(units.toPixels(QSize(entry.page->Template().cx, entry.page->Template().cy)));
    m_widget = new SheetWidget(*this, pageSize, parent);
    if (HasTabImageList())
        m_widget->setTabIconSize(m_images->imageSize());
    SyncTabs();
    m_widget->show();
    if (!m_pages.empty()) {
        const int start = GetActiveIndex();
        // With m_active at -1 the start page is created and activated without a leave step.
        m_active = -1;
        ActivateInWindow(start);
    }
    return true;
}

void PropertySheet::DestroyWindow() {
    // Each page tears down its own window before the page area, its parent, is deleted.
    for (Entry& entry : m_pages)
        entry.page->DestroyPageWindow();
    if (m_widget) {
        QWidget* widget = m_widget;
        // Cleared before the delete, so HasWindow is already false while the widget and its
        // children go.
        m_widget.clear();
        delete widget;
    }
}

QWidget* PropertySheet::widget() const {
    return m_widget;
}

void PropertySheet::MoveTo(QPoint topLeft) {
    if (m_widget)
        m_widget->move(topLeft);
}

void PropertySheet::ShowWindow(bool show) {
    if (m_widget)
        m_widget->setVisible(show);
}

bool PropertySheet::IsWindowVisible() const {
    return m_widget && m_widget->isVisible();
}

void PropertySheet::SetTabImageList(ImageStripSource strip, int imageWidth, const QColor& transparent) {
    // Tab icons hold a shared pointer to the strip, so icons already shown keep the old strip
    // until SyncTabs replaces them.
    m_images = std::make_shared<TabImageStrip>(std::move(strip), imageWidth, transparent);
    if (HasWindow()) {
        // An empty strip leaves the tab icon size as it was.
        if (HasTabImageList())
            m_widget->setTabIconSize(m_images->imageSize());
        SyncTabs();
    }
}

bool PropertySheet::HasTabImageList() const {
    return m_images && m_images->count() > 0;
}

void PropertySheet::SetTabText(int index, const QString& text) {
    if (index < 0 || index >= GetPageCount())
        return;
    m_pages[index].text = text;
    if (HasWindow())
        SyncTabs();
}

QString PropertySheet::GetTabText(int index) const {
    return index >= 0 && index < GetPageCount() ? TabLabel(m_pages[index]) : QString();
}

void PropertySheet::SetTabImage(int index, int image) {
    if (index < 0 || index >= GetPageCount())
        return;
    m_pages[index].image = image;
    if (HasWindow())
        SyncTabs();
}

int PropertySheet::GetTabImage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[index].image : -1;
}

QString PropertySheet::TabLabel(const Entry& entry) const {
    return entry.text.isEmpty() ? entry.page->Template().caption : entry.text;
}

void PropertySheet::SyncTabs() {
    QTabBar* tabs = m_widget->tabBar();
    // Without the block, the tab insertions, removals and setCurrentIndex below would reach
    // OnTabSelected and activate pages.
    const QSignalBlocker block(tabs);
    // Tabs are reused by position: only surplus or missing tabs at the end change, then every
    // label and icon is written anew.
    while (tabs->count() > GetPageCount())
        tabs->removeTab(tabs->count() - 1);
    while (tabs->count() < GetPageCount())
        tabs->addTab(QString());
    for (int i = 0; i < GetPageCount(); ++i) {
        tabs->setTabText(i, TabLabel(m_pages[i]));
        const int image = m_pages[i].image;
        // An image of -1 or beyond the strip gives the tab no icon.
        const bool listed = m_images && image >= 0 && image < m_images->count();
        tabs->setTabIcon(i, listed ? QIcon(new TabImageEngine(m_images, image)) : QIcon());
    }
    if (GetActiveIndex() >= 0)
        tabs->setCurrentIndex(GetActiveIndex());
    // New texts or icons can change the tab bar's height; fitTabStrip lays the sheet out again
    // only then.
    m_widget->fitTabStrip();
}

} // namespace ui
