#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <vector>

namespace e2e {

// The driver's commands for watching the program's message boxes as a slow user would meet them:
//   hold-boxes     from now on the boxes are left open (each still reported once as "message
//                  TEXT"); reports "holding boxes"
//   answer-boxes   boxes are answered again, the open ones first; reports "answering boxes"
//   box-count      reports "boxes open N most M shown K": the boxes open now, the most that were
//                  ever open at the same time (one over another) and how many were shown in all
//   await-no-box   reports "no box" once no message box is open
// Every box shown is counted, whether held or answered at once.
class BoxCommands : public QObject {
public:
    BoxCommands();

    // Takes the command when it is one of these.
    bool Take(const QString& command);
    bool Holding() const { return m_holding; }
    // Says "message TEXT" for a box not reported yet; true when it was new.
    static bool ReportOnce(QMessageBox* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int OpenNow();
    void Poll();

    QTimer m_poll;
    bool m_holding = false;
    bool m_awaitingNoBox = false;
    std::vector<QPointer<QMessageBox>> m_shown;
    int m_mostOpen = 0;
    int m_shownCount = 0;
};

} // namespace e2e
