/*
 * Runs a modeless progress window that disables its owner while it exists and enables it again
 * when it goes. A transfer on the busy user-interface thread drives it through SetStatus, SetPos
 * and StepIt. Each of these handles pending events, so the window paints and a Cancel click is
 * seen, and CheckCancelButton reports that click once. The range, step and caption held in members
 * are applied to the bar as the dialog initialises, and they also feed the percent label.
 */
#include "link/CProgressDlg.h"

#include "platform/ui/Application.h"
#include "platform/ui/DataExchange.h"
#include "res/ProgressDlgTemplate.h"
#include "res/Strings.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <cstdint>

namespace {

// Picks the top-level window of the given widget, else that of the main window, else null.
QWidget* SafeOwner(QWidget* given) {
    if (given)
        return given->window();
    ui::Window* main = ui::mainWindow();
    return main && main->widget() ? main->widget()->window() : nullptr;
}

} // namespace

CProgressDlg::CProgressDlg()
    : ui::Dialog(res::progress::ProgressDlgTemplate()), m_nCaptionID(res::IDS_PLEASE_WAIT) {}

CProgressDlg::~CProgressDlg() {
    if (HasWindow())
        DestroyWindow();
}

bool CProgressDlg::Create(QWidget* owner) {
    m_owner = SafeOwner(owner);
    // Only an enabled owner is disabled and remembered, so DestroyWindow never enables one that
    // something else had disabled.
    if (m_owner && m_owner->isEnabled()) {
        m_owner->setEnabled(false);
        m_bParentDisabled = true;
    }
    // Not a child of the owner: Qt would disable it together with the owner. It only stays
    // above it.
    if (!ui::Dialog::Create(nullptr)) {
        if (m_bParentDisabled && m_owner)
            m_owner->setEnabled(true);
        m_bParentDisabled = false;
        return false;
    }
    if (m_owner) {
        // Asking for winId creates the native window, so windowHandle exists for the transient
        // link.
        widget()->winId();
        if (widget()->windowHandle() && m_owner->windowHandle())
            widget()->windowHandle()->setTransientParent(m_owner->windowHandle());
        const QRect area = m_owner->frameGeometry();
        // Centres the window over the owner's frame.
        widget()->move(area.center() - widget()->rect().center());
    }
    return true;
}

void CProgressDlg::DestroyWindow() {
    if (m_bParentDisabled && m_owner)
        m_owner->setEnabled(true);
    m_bParentDisabled = false;
    ui::Dialog::DestroyWindow();
}

bool CProgressDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    m_Progress.SetRange(m_nLower, m_nUpper);
    m_Progress.SetStep(m_nStep);
    m_Progress.SetPos(m_nLower);
    SetWindowText(res::LoadString(m_nCaptionID));
    return true;
}

void CProgressDlg::DoDataExchange(ui::DataExchange& dx) {
    ui::Dialog::DoDataExchange(dx);
    dx.Control(res::progress::IDC_BAR, m_Progress);
}

// The accept action is ignored, so the window does not close on it.
void CProgressDlg::OnOK() {}

void CProgressDlg::OnCancel() {
    // Only sets the flag: the window stays open, and the transfer reads the flag through
    // CheckCancelButton.
    m_bCancel = true;
}

bool CProgressDlg::CheckCancelButton() {
    // Handles pending events first so a click made since the last call reaches OnCancel, then
    // clears the flag so each cancel is reported once.
    PumpMessages();
    const bool cancel = m_bCancel;
    m_bCancel = false;
    return cancel;
}

void CProgressDlg::SetCancel(bool cancel) {
    m_bCancel = cancel;
}

void CProgressDlg::SetStatus(const QString& text) {
    PumpMessages();
    SetItemText(res::progress::IDC_STATUS, text);
}

int CProgressDlg::SetRange(int lower, int upper) {
    m_nLower = lower;
    m_nPrevPos = lower;
    m_nUpper = upper;
    int oldLower = 0;
    int oldUpper = 0;
    m_Progress.GetRange(oldLower, oldUpper);
    m_Progress.SetRange(lower, upper);
    // Answers the old range packed, upper in the high 16 bits and lower in the low 16, so an old
    // range of 0..100 gives 0x00640000.
    return static_cast<int>((static_cast<std::uint32_t>(oldUpper & 0xFFFF) << 16) |
                            static_cast<std::uint32_t>(oldLower & 0xFFFF));
}

int CProgressDlg::SetStep(int step) {
    m_nStep = step;
    return m_Progress.SetStep(step);
}

int CProgressDlg::SetPos(int pos) {
    // An unchanged position answers 0 without handling events or touching the percent.
    if (m_Progress.GetPos() == pos)
        return 0;
    PumpMessages();
    const int previous = m_Progress.SetPos(pos);
    UpdatePercent(pos);
    return previous;
}

int CProgressDlg::StepIt() {
    PumpMessages();
    // Once the upper bound is reached it stops stepping and answers that bound.
    if (m_nUpper <= m_nPrevPos)
        return m_nUpper;
    m_nPrevPos = m_Progress.StepIt();
    // The percent comes from the position the bar answered plus one step.
    UpdatePercent(m_nPrevPos + m_nStep);
    return m_nPrevPos;
}

void CProgressDlg::PumpMessages() {
    if (!HasWindow())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CProgressDlg::ShowProgress(bool show) {
    ShowItem(res::progress::IDC_BAR, show);
    ShowItem(res::progress::IDC_PERCENT, show);
}

void CProgressDlg::UpdatePercent(int newPos) {
    // The span is 64-bit so upper minus lower cannot overflow, and the offset below is subtracted
    // unsigned, which wraps instead.
    const std::int64_t span = static_cast<std::int64_t>(m_nUpper) - m_nLower;
    // An empty range shows 0% rather than dividing by zero.
    const auto offset =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(newPos) - static_cast<std::uint32_t>(m_nLower));
    // For example, a range of 0..200 at position 50 gives 50 * 100 / 200 = 25%.
    std::int64_t percent = span == 0 ? 0 : std::int64_t{offset} * 100 / span;
    // Only exactly 100 stays 100; other values are taken modulo 100, which leaves 0 to 99
    // unchanged.
    if (percent != 100)
        percent %= 100;
    const QString text = QStringLiteral("%1%").arg(percent);
    // The label is written only when its text changes.
    if (GetItemText(res::progress::IDC_PERCENT) != text)
        SetItemText(res::progress::IDC_PERCENT, text);
}
