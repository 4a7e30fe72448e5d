#include "platform/ui/SingleNameFileDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {

// The names that Qt's widget dialog gives its parts; a native dialog has none of them.
const QString kNameField = QStringLiteral("fileNameEdit");
const QString kButtonBox = QStringLiteral("buttonBox");
const QString kListView = QStringLiteral("listView");

bool ReadAsQuotedList(const QString& text) {
    return text.contains(QLatin1Char('"'));
}

} // namespace

SingleNameFileDialog::SingleNameFileDialog(QWidget* parent) : QFileDialog(parent) {}

QString SingleNameFileDialog::NameFieldText() const {
    const auto* field = findChild<QLineEdit*>(kNameField);
    return field ? field->text() : QString();
}

void SingleNameFileDialog::accept() {
    const QString typed = NameFieldText();
    if (ReadAsQuotedList(typed)) {
        AcceptTypedName(typed);
        return;
    }
    m_chosen = selectedFiles().value(0);
    QFileDialog::accept();
}

void SingleNameFileDialog::AcceptTypedName(const QString& typed) {
    const QString path = TypedPath(typed);
    const QFileInfo info(path);
    if (info.isDir()) {
        setDirectory(info.absoluteFilePath());
        if (auto* field = findChild<QLineEdit*>(kNameField))
            field->clear();
        return;
    }
    // The questions and their texts are those of Qt's dialog, in its translation.
    if (fileMode() == ExistingFile && !info.exists()) {
        QMessageBox::warning(
            this, windowTitle(),
            tr("%1\nFile not found.\nPlease verify the correct file name was given.").arg(info.fileName()));
        return;
    }
    if (acceptMode() == AcceptSave && info.exists() && !testOption(DontConfirmOverwrite) &&
        QMessageBox::warning(this, windowTitle(),
                             tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    m_chosen = path;
    QDialog::accept();
}

QString SingleNameFileDialog::TypedPath(const QString& typed) const {
    QString name = typed;
    const QString folder = directory().absolutePath();
    if (name.startsWith(QLatin1String("~/")) && !QFileInfo::exists(folder + QLatin1Char('/') + name))
        name = QDir::homePath() + name.mid(1);
    const QFileInfo info(QDir(folder), name);
    QString path = info.filePath();
    if (!defaultSuffix().isEmpty() && !info.isDir() && !info.fileName().contains(QLatin1Char('.')))
        path += QLatin1Char('.') + defaultSuffix();
    return path;
}

void SingleNameFileDialog::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    if (m_widgetsWatched)
        return;
    m_widgetsWatched = true;
    if (auto* buttons = findChild<QDialogButtonBox*>(kButtonBox))
        for (QAbstractButton* button : buttons->buttons())
            button->installEventFilter(this);
    auto* field = findChild<QLineEdit*>(kNameField);
    auto* list = findChild<QListView*>(kListView);
    if (field && list)
        // Qt marks the files of its list reading in the folder list: live.z20 for my "live" set.z20.
        connect(field, &QLineEdit::textChanged, this, [list](const QString& text) {
            if (ReadAsQuotedList(text) && list->selectionModel())
                list->selectionModel()->clearSelection();
        });
}

// Qt enables its Open or Save button by the files of its list reading, which need not exist; the
// text as one name is taken whenever there is one.
bool SingleNameFileDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        auto* button = qobject_cast<QPushButton*>(watched);
        const QString typed = NameFieldText();
        if (button && !button->isEnabled() && ReadAsQuotedList(typed) && button->isDefault())
            button->setEnabled(true);
    }
    return QFileDialog::eventFilter(watched, event);
}

} // namespace ui
