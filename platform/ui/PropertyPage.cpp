/*
 * Gives a property page its window's life: the sheet has the page create a hidden host widget, a
 * ShowWatcher filter on that widget calls OnShownOnScreen at each of its Show events, and the
 * destructor takes the page out of its sheet's list.
 */
#include "platform/ui/PropertyPage.h"

#include "platform/ui/PropertySheet.h"

#include <QEvent>
#include <QObject>

namespace ui {
namespace {

// Tells the page each time its window comes on screen; lives as long as the window.
class ShowWatcher : public QObject {
public:
    ShowWatcher(PropertyPage& page, QWidget* window) : QObject(window), m_page(page) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Show)
            runGuarded([this] { m_page.OnShownOnScreen(); });
        // False lets the Show event go on to the window as usual.
        return false;
    }

private:
    PropertyPage& m_page;
};

} // namespace

PropertyPage::~PropertyPage() {
    // ForgetPage only drops the list entry, running no OnKillActive and activating no other page,
    // as this page is going away.
    if (m_sheet)
        m_sheet->ForgetPage(this);
    DestroyWidget();
}

bool PropertyPage::OnSetActive() {
    // The first call after CreatePageWindow leaves the controls as creation set them; each later
    // activation reloads them from the members.
    if (m_firstSetActive)
        m_firstSetActive = false;
    else
        UpdateData(false);
    return true;
}

bool PropertyPage::OnKillActive() {
    return UpdateData(true);
}

void PropertyPage::OnShownOnScreen() {}

bool PropertyPage::CreatePageWindow(QWidget* parent) {
    // Reset for each new window, so a recreated page again skips the reload on its first
    // activation.
    m_firstSetActive = true;
    auto* widget = new QWidget(parent);
    // Hidden at birth: ActivateInWindow shows it only after OnSetActive has run.
    widget->hide();
    new ShowWatcher(*this, widget);
    return CreateFromTemplate(widget);
}

void PropertyPage::DestroyPageWindow() {
    DestroyWidget();
}

} // namespace ui
