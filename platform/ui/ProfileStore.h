#pragma once

#include <QString>

namespace ui {

// The application profile: strings by section and entry. Tests replace it.
class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    virtual QString GetProfileString(const QString& section, const QString& entry,
                                     const QString& defaultValue = QString()) = 0;
    virtual bool WriteProfileString(const QString& section, const QString& entry, const QString& value) = 0;
};

// The store in use: by default QSettings of the organisation and application "ZERB20"
// (on Linux ~/.config/ZERB20/ZERB20.conf).
ProfileStore& profileStore();
// Null puts the QSettings store back.
void setProfileStore(ProfileStore* store);

} // namespace ui
