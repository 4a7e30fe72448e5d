#pragma once

#include "platform/ui/DialogTemplate.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QAbstractButton;

namespace ui {

class DataExchange;

// Control notifications a window's handlers react to.
enum class Notify {
    Clicked,   // a button, check box or radio button was clicked
    SelEndOk,  // a drop-down list's selection was confirmed by the user
    SelChange, // a list box's selection was changed by the user
    EditChange // an edit's text was changed by the user
};

// A window built from a dialog template: the object lives as long as its owner, its widget only
// between creation and destruction. Each creation builds the controls anew and calls
// OnInitDialog; handlers and timers are mapped by numeric id.
class Window {
public:
    explicit Window(const DialogTemplate& dialogTemplate);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const DialogTemplate& Template() const { return m_template; }
    bool HasWindow() const { return !m_widget.isNull(); }
    QWidget* widget() const { return m_widget; }

    // Framework calls the program's classes override.
    virtual bool OnInitDialog(); // the first data exchange, to the controls
    virtual void DoDataExchange(DataExchange& dx);
    virtual void OnTimer(int timerId);
    virtual void OnSysCommand(int command);

    // Runs the data exchange: save = true moves control values into members. False when the
    // window does not exist.
    bool UpdateData(bool save = true);

    // Controls by id; null while the window does not exist or without such a control.
    QWidget* GetDlgItem(int id) const;
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);
    bool IsItemVisible(int id) const; // shown, and so is every window that holds it
    bool IsItemEnabled(int id) const;
    void SetItemText(int id, const QString& text);
    QString GetItemText(int id) const;

    void ShowWindow(bool show);
    bool IsWindowVisible() const;
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void SetWindowText(const QString& text); // caption of a top-level window
    QString GetWindowText() const;
    void SetIcon(const QIcon& icon);

    // A handler for a notification of a control; several handlers of one control run in order
    // of mapping. Mappings outlive the window, so map them once, in the constructor.
    void MapCommand(int id, Notify notify, std::function<void()> handler);
    void OnClicked(int id, std::function<void()> handler) {
        MapCommand(id, Notify::Clicked, std::move(handler));
    }
    void OnSelEndOk(int id, std::function<void()> handler) {
        MapCommand(id, Notify::SelEndOk, std::move(handler));
    }
    void OnSelChange(int id, std::function<void()> handler) {
        MapCommand(id, Notify::SelChange, std::move(handler));
    }

    // Runs the handlers mapped for the control as if the user had acted on it; true when a
    // handler ran.
    bool SendCommand(int id, Notify notify);

    // An extra entry of the window's own menu (the context menu of the window's background),
    // for as long as the window exists; its command reaches OnSysCommand. False without a window.
    bool AddSystemMenuItem(int command, const QString& text);

    // Window timer: OnTimer(timerId) every milliseconds while the window exists. Answers the
    // id, or 0 without a window. The timer ends with the window.
    int SetTimer(int timerId, int milliseconds);
    bool KillTimer(int timerId);
    bool HasTimer(int timerId) const;

protected:
    // Builds the window's widget with its controls (as a child of parent when given), then
    // calls OnInitDialog. The widget is made by makeWidget.
    bool CreateFromTemplate(QWidget* widget);
    void DestroyWidget();
    // Connects a control's notifications to the handlers mapped for its id.
    virtual void ConnectControl(QWidget* control);
    // A command with no mapped handler; dialogs turn OK and Cancel into OnOK and OnCancel.
    virtual bool OnUnmappedCommand(int id, Notify notify);

private:
    void Dispatch(int id, Notify notify);
    void GroupRadioButtons();
    void ClearRestOfRadioGroup(QAbstractButton* radio);

    const DialogTemplate& m_template;
    QPointer<QWidget> m_widget;
    std::map<int, QPointer<QWidget>> m_items;
    std::map<std::pair<int, Notify>, std::vector<std::function<void()>>> m_commands;
};

// Runs a handler of the program and keeps any standard exception from reaching Qt's event
// loop: its text goes to the user in a message box.
void runGuarded(const std::function<void()>& handler);

} // namespace ui
