#pragma once

#include "platform/ui/Window.h"

namespace ui {

class PropertySheet;

// A page of a property sheet. Its window is created when the sheet first shows the page and
// destroyed when the page leaves the sheet or the sheet's window goes; each creation runs
// OnInitDialog. The tab shows the template's caption unless the sheet is given another text.
class PropertyPage : public Window {
public:
    using Window::Window;
    ~PropertyPage() override;

    // The page becomes the active one (after OnInitDialog when its window was just created).
    // The default shows the members again, except right after creation.
    virtual bool OnSetActive();
    // The page stops being the active one; false keeps it active. The default saves the controls.
    virtual bool OnKillActive();
    // The page's window has come on screen: the sheet showed it, or the sheet or a window that
    // holds the sheet was shown. A page can be activated before that, while everything around it
    // is still hidden (a sheet inside a page that is being created). The default does nothing.
    virtual void OnShownOnScreen();

    PropertySheet* sheet() const { return m_sheet; }

private:
    friend class PropertySheet;
    bool CreatePageWindow(QWidget* parent);
    void DestroyPageWindow();

    PropertySheet* m_sheet = nullptr;
    bool m_firstSetActive = true;
};

} // namespace ui
