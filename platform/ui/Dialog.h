#pragma once

#include "platform/ui/Window.h"

#include <functional>

namespace ui {

// A top-level dialog, modal (DoModal) or modeless (Create). OK (id 1, Enter) runs OnOK and
// Cancel (id 2, Esc, the close box) runs OnCancel unless a handler is mapped for the id.
class Dialog : public Window {
public:
    using Window::Window;
    ~Dialog() override;

    // Builds the window, runs it until EndDialog, destroys the window; answers EndDialog's code.
    int DoModal();
    bool IsModal() const { return m_modal; }

    // Modeless: builds the window (hidden unless shown) with the given owner, or without one.
    bool Create(QWidget* owner = nullptr);
    void DestroyWindow();

    // Ends a modal run with the given result; a modeless window is hidden.
    void EndDialog(int result);

    virtual void OnOK();     // UpdateData(true), then EndDialog(IDOK) when it succeeded
    virtual void OnCancel(); // EndDialog(IDCANCEL)

protected:
    bool OnUnmappedCommand(int id, Notify notify) override;

private:
    friend class DialogWidget;
    bool m_modal = false;
    int m_result = IDCANCEL;
    bool m_ended = false; // EndDialog came before the modal loop started
};

// Test seam: called with every modal dialog right after its window is shown, inside its modal
// run, so that a test can answer it. Null: none.
void setModalHook(std::function<void(Dialog&)> hook);

} // namespace ui
