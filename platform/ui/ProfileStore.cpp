#include "platform/ui/ProfileStore.h"

#include <QSettings>

namespace ui {
namespace {

class SettingsProfileStore : public ProfileStore {
public:
    QString GetProfileString(const QString& section, const QString& entry,
                             const QString& defaultValue) override {
        QSettings settings(QStringLiteral("ZERB20"), QStringLiteral("ZERB20"));
        return settings.value(section + QLatin1Char('/') + entry, defaultValue).toString();
    }

    bool WriteProfileString(const QString& section, const QString& entry, const QString& value) override {
        QSettings settings(QStringLiteral("ZERB20"), QStringLiteral("ZERB20"));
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
