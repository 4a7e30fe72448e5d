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

// The store in use: by default the file ZERB20/ZERB20.conf in the user's configuration folder
// (~/.config or $XDG_CONFIG_HOME), through QSettings. While something other than a regular file
// stands at that name (or at its lock file's) there is no profile: reading answers the default and
// writing fails, without waiting on a pipe or reading a device.
ProfileStore& profileStore();
// Null puts the QSettings store back.
void setProfileStore(ProfileStore* store);

} // namespace ui
