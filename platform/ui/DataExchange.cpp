/*
 * Moves values between a window's controls and the caller's variables. When m_saving is set,
 * controls are read into the variables; otherwise the variables are written into the controls.
 * Each method looks its control up by id through m_window. When no control of the right kind is
 * found, most methods leave the variable untouched.
 */
#include "platform/ui/DataExchange.h"

#include "platform/ui/ButtonCheck.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace ui {

void DataExchange::CBIndex(int id, int& index) {
    QWidget* item = m_window.GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(item)) {
        if (m_saving) {
            index = combo->currentIndex();
        } else {
            const QSignalBlocker block(combo);
            // An out-of-range index such as -1 clears the selection instead of being clamped.
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        }
    } else if (auto* list = qobject_cast<QListWidget*>(item)) {
        ListBox box;
        box.Attach(list);
        if (m_saving)
            index = box.GetCurSel();
        else
            box.SetCurSel(index);
    }
}

void DataExchange::Check(int id, int& state) {
    auto* button = qobject_cast<QAbstractButton*>(m_window.GetDlgItem(id));
    if (!button)
        return;
    if (m_saving)
        state = button->isChecked() ? 1 : 0;
    else
        setCheckQuietly(button, checkStateOf(state) == 1);
}

void DataExchange::Radio(int firstId, int& index) {
    // The index is a position in the id list that radioGroup returns for the template and firstId.
    const std::vector<int> group = radioGroup(m_window.Template(), firstId);
    if (m_saving) {
        // The answer is -1 when no button of the group is checked, and the first checked button
        // wins.
        index = -1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            auto* button = qobject_cast<QAbstractButton*>(m_window.GetDlgItem(group[i]));
            if (button && button->isChecked()) {
                index = static_cast<int>(i);
                break;
            }
        }
        return;
    }
    // Writing checks the button at index and unchecks all the others, so -1 or an out-of-range
    // index leaves none checked.
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (auto* button = qobject_cast<QAbstractButton*>(m_window.GetDlgItem(group[i])))
            setCheckQuietly(button, static_cast<int>(i) == index);
    }
}

void DataExchange::Text(int id, QString& text) {
    QWidget* item = m_window.GetDlgItem(id);
    if (!item)
        return;
    if (m_saving)
        text = controlText(item);
    else
        setControlText(item, text);
}

void DataExchange::Text(int id, std::string& text) {
    const QString shown = QString::fromStdString(text);
    QString value = shown;
    Text(id, value);
    // Bytes that are not UTF-8 (a file name) show with replacement characters; the member keeps
    // its bytes while the control still shows them as they were shown.
    if (m_saving && m_window.GetDlgItem(id) && value != shown)
        text = value.toStdString();
}

void DataExchange::Control(int id, ui::Control& control) {
    control.Attach(m_window.GetDlgItem(id));
}

} // namespace ui
