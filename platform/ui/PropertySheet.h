#pragma once

#include "platform/ui/TabImageEngine.h"

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace ui {

class PropertyPage;
class SheetWidget;
class Window;

// A tabbed set of pages placed as a child window inside a dialog or page. The sheet object
// keeps its page list while it has no window. Its window is sized at creation for the largest
// page then in the list; only the active page's window is created, the others when first
// shown. Removing a page destroys its window.
class PropertySheet {
public:
    PropertySheet();
    ~PropertySheet();
    PropertySheet(const PropertySheet&) = delete;
    PropertySheet& operator=(const PropertySheet&) = delete;

    void AddPage(PropertyPage* page);
    bool RemovePage(int index);
    bool RemovePage(PropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    PropertyPage* GetPage(int index) const;
    int GetPageIndex(const PropertyPage* page) const; // -1 when not in the sheet
    int GetActiveIndex() const;                       // -1 without pages
    PropertyPage* GetActivePage() const;
    // Makes the page active: the current page's OnKillActive may refuse; the new page's window
    // is created when needed, then its OnSetActive runs. Without a window only the start page
    // is noted. Asking for the active page again runs its OnKillActive and OnSetActive.
    bool SetActivePage(int index);
    bool SetActivePage(PropertyPage* page);

    // The window, a visible child of the parent at its top-left corner; the active page is
    // created and activated.
    bool Create(Window& parent);
    bool Create(QWidget* parent);
    void DestroyWindow();
    bool HasWindow() const { return !m_widget.isNull(); }
    QWidget* widget() const;

    // The tabs start 7 pixels right of and below the sheet's top-left corner.
    void MoveTo(QPoint topLeft);
    void ShowWindow(bool show);
    bool IsWindowVisible() const;

    // Tab images: a strip of images of the given width, drawn for the screen's device pixel ratio
    // and the colour of the tabs; pixels of the transparent colour are not drawn.
    void SetTabImageList(ImageStripSource strip, int imageWidth, const QColor& transparent);
    bool HasTabImageList() const;
    void SetTabText(int index, const QString& text);
    QString GetTabText(int index) const;
    void SetTabImage(int index, int image); // -1: none
    int GetTabImage(int index) const;

private:
    friend class PropertyPage;
    friend class SheetWidget;
    struct Entry {
        PropertyPage* page;
        QString text; // empty: the page template's caption
        int image = -1;
    };

    void ForgetPage(PropertyPage* page);
    void OnTabSelected(int index);
    bool ActivateInWindow(int index);
    void SyncTabs();
    QString TabLabel(const Entry& entry) const;

    std::vector<Entry> m_pages;
    int m_active = 0;
    std::shared_ptr<TabImageStrip> m_images;
    QPointer<SheetWidget> m_widget;
};

} // namespace ui
