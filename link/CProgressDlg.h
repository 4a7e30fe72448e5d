#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <QPointer>
#include <QString>

class QWidget;

// The modeless window of a settings transfer: status line, bar and percent. It disables its
// owner while it exists and handles every pending event whenever its progress moves, so the
// program keeps painting while the user-interface thread is busy.
class CProgressDlg : public ui::Dialog {
public:
    CProgressDlg();
    ~CProgressDlg() override;

    // Disables the owner (given window, else the main window) when it is enabled, then builds the
    // window, hidden. False, with the owner as it was, when the window cannot be built.
    virtual bool Create(QWidget* owner = nullptr);
    // Enables the owner again first, if this window disabled it.
    void DestroyWindow();

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;

    virtual bool CheckCancelButton();
    virtual void SetCancel(bool cancel);
    virtual void SetStatus(const QString& text);
    virtual int SetRange(int lower, int upper);
    virtual int SetStep(int step);
    virtual int SetPos(int pos);
    virtual int StepIt();
    virtual void PumpMessages();
    virtual void ShowProgress(bool show);

    ui::ProgressCtrl m_Progress;
    int m_nCaptionID;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    bool m_bCancel = false;
    bool m_bParentDisabled = false;
    int m_nPrevPos = 0;

private:
    void UpdatePercent(int newPos);

    QPointer<QWidget> m_owner;
};
