/*
 * Passes file open and save requests to a Qt file dialog behind a replaceable service. fileDialog
 * goes through fileDialogService, which answers the service set by setFileDialogService or else a
 * function-local Qt service. That service builds a SingleNameFileDialog, sets it up with
 * prepareFileDialog and answers its chosen path. qtNameFilters and defaultSuffix turn the
 * request's pipe-separated filter and its default extension into Qt's forms.
 */
#include "platform/ui/FileDialog.h"

#include "platform/ui/Application.h"
#include "platform/ui/SingleNameFileDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace ui {
namespace {

class QtFileDialogService : public FileDialogService {
public:
    std::optional<QString> Run(const FileDialogRequest& request) override {
        SingleNameFileDialog dialog(dialogOwner());
        prepareFileDialog(dialog, request);
        // An accepted dialog with an empty chosen path counts as cancelled.
        if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().isEmpty())
            return std::nullopt;
        return dialog.chosenPath();
    }
};

QtFileDialogService& qtService() {
    static QtFileDialogService service;
    return service;
}

FileDialogService* g_service = nullptr;

} // namespace

void prepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only an open request that insists on existence limits the choice to existing files; a save
    // dialog takes any name.
    dialog.setFileMode(request.open && request.fileMustExist ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
    // A filter's label is shown as the old dialogs showed it; Qt would add the patterns to it.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(qtNameFilters(request.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    dialog.setDefaultSuffix(defaultSuffix(request.defaultExt));
    if (!request.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    if (!request.initialFile.isEmpty())
        dialog.selectFile(request.initialFile);
}

std::optional<QString> fileDialog(const FileDialogRequest& request) {
    return fileDialogService().Run(request);
}

void setFileDialogService(FileDialogService* service) {
    g_service = service;
}

FileDialogService& fileDialogService() {
    return g_service ? *g_service : qtService();
}

QString qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Pairs are read until a label is empty or no pattern follows it: "A|*.a||" splits into "A",
    // "*.a", "", "" and gives the one filter "A (*.a)", stopping at the empty third part.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

QString defaultSuffix(const QString& defaultExt) {
    QString suffix = defaultExt;
    if (suffix.startsWith(QLatin1Char('*')))
        suffix.remove(0, 1);
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    // Stripping "*" and then "." leaves "*" from "*.*", which means no suffix.
    return suffix == QLatin1String("*") ? QString() : suffix;
}

} // namespace ui
