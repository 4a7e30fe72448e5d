#pragma once

#include <QString>

#include <optional>

class QFileDialog;

namespace ui {

struct FileDialogRequest {
    bool open = true;      // false: a save dialog
    QString defaultExt{};  // "*.z20", "z20" or "*.*" (none)
    QString initialFile{}; // file name or path shown at start
    QString initialDir{};  // empty: the dialog's own choice
    QString filter{};      // "Label|*.ext||" pairs, as the old dialogs took them
    bool fileMustExist = false;
    bool overwritePrompt = false;
};

// Runs the file open and save dialogs; tests replace it.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<QString> Run(const FileDialogRequest& request) = 0;
};

std::optional<QString> fileDialog(const FileDialogRequest& request);

// Sets a Qt file dialog up for a request, as the Qt service runs it.
void prepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

// Null puts the Qt file dialog back.
void setFileDialogService(FileDialogService* service);
FileDialogService& fileDialogService();

// "Label|*.a;*.b|Other|*.c||" as a Qt name filter list: "Label (*.a *.b);;Other (*.c)".
QString qtNameFilters(const QString& filter);
// The suffix a typed name without extension gets: "*.z20" and "z20" give "z20", "*.*" none.
QString defaultSuffix(const QString& defaultExt);

} // namespace ui
