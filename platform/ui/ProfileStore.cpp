#include "platform/ui/ProfileStore.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

namespace ui {
namespace {

// The user's file of the organisation and application "ZERB20", where QSettings keeps them.
QString profilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ZERB20/ZERB20.conf");
}

// QSettings opens its file, and its lock file when it writes, as ordinary files: a pipe there
// would hold the window until something writes to it, and a device may never end. Anything there
// but a regular file leaves the program without a profile.
bool usable(const QString& path) {
    for (const QString& file : {path, path + QStringLiteral(".lock")}) {
        struct stat info {};
        if (::stat(QFile::encodeName(file).constData(), &info) == 0 && !S_ISREG(info.st_mode))
            return false;
    }
    return true;
}

class SettingsProfileStore : public ProfileStore {
public:
    QString GetProfileString(const QString& section, const QString& entry,
                             const QString& defaultValue) override {
        const QString path = profilePath();
        if (!usable(path))
            return defaultValue;
        QSettings settings(path, QSettings::IniFormat);
        return settings.value(section + QLatin1Char('/') + entry, defaultValue).toString();
    }

    bool WriteProfileString(const QString& section, const QString& entry, const QString& value) override {
        const QString path = profilePath();
        if (!usable(path))
            return false;
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(section + QLatin1Char('/') + entry, value);
        settings.sync();
        return settings.status() == QSettings::NoError;
    }
};

SettingsProfileStore& settingsStore() {
    static SettingsProfileStore store;
    return store;
}

ProfileStore* g_store = nullptr;

} // namespace

ProfileStore& profileStore() {
    return g_store ? *g_store : settingsStore();
}

void setProfileStore(ProfileStore* store) {
    g_store = store;
}

} // namespace ui
