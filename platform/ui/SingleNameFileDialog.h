#pragma once

#include <QFileDialog>
#include <QString>

namespace ui {

// Qt's file dialog for one file, whose name field holds one name. Qt's own dialog reads text with
// double quotes as a list of quoted names ("a" "b"): my "live" set.z20 would choose live.z20 in
// the dialog's folder. A double quote is an ordinary character of a file name here, so this dialog
// takes such text whole, as typed, with the same folder, default suffix and questions as Qt's.
class SingleNameFileDialog : public QFileDialog {
public:
    explicit SingleNameFileDialog(QWidget* parent);

    // The path chosen when the dialog was accepted.
    QString chosenPath() const { return m_chosen; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString NameFieldText() const;
    void AcceptTypedName(const QString& typed);
    // The path that the typed text names: in the dialog's folder unless absolute, with the default
    // suffix when the name has no dot.
    QString TypedPath(const QString& typed) const;

    QString m_chosen;
    bool m_widgetsWatched = false;
};

} // namespace ui
