#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>

class QComboBox;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace ui {

// A member bound to a control of a window (DataExchange::Control). It refers to the control
// only while the window exists; on a window without controls every call does nothing and
// answers as an empty control would.
class Control {
public:
    void Attach(QWidget* widget) { m_widget = widget; }
    QWidget* widget() const { return m_widget; }
    bool IsValid() const { return !m_widget.isNull(); }

    void ShowWindow(bool show);
    bool IsWindowVisible() const;
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void SetWindowText(const QString& text);
    QString GetWindowText() const;

private:
    QPointer<QWidget> m_widget;
};

// A drop-down list. Changes made here send no notification, as with the old lists.
class ComboBox : public Control {
public:
    void ResetContent();
    int AddString(const QString& text); // index of the new entry
    int GetCount() const;
    int GetCurSel() const;    // -1: no selection
    int SetCurSel(int index); // -1 (and out of range) clears the selection
    QString GetLBText(int index) const;

private:
    QComboBox* combo() const;
};

// A list box. Changes made here send no notification.
class ListBox : public Control {
public:
    void ResetContent();
    int AddString(const QString& text);
    // An entry that shows text and keeps bytes of its own: a file name that is not UTF-8 shows
    // with replacement characters, and is opened again by its bytes.
    int AddString(const QString& text, const std::string& bytes);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    QString GetText(int index) const;
    // The bytes kept with an entry; for an entry added without them, its text in UTF-8.
    std::string GetBytes(int index) const;
    // One tab stop, in dialog units of the list's font; entries show text after a tab there.
    void SetTabStops(int dialogUnits);

private:
    QListWidget* list() const;
};

class ProgressCtrl : public Control {
public:
    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos); // previous position
    int GetPos() const;
    int SetStep(int step); // previous step
    int StepIt();          // previous position; past the upper bound it starts again at the lower

private:
    QProgressBar* bar() const;
    int m_step = 10;
};

// A push button whose face colour can be set; an invalid colour gives the theme's own face. A face
// colour that is set brings its own text colour, black or white, whichever reads better on it.
class Button : public Control {
public:
    void SetFaceColor(const QColor& color);
    QColor GetFaceColor() const;
};

} // namespace ui
