#pragma once

#include <string>
#include <sys/types.h>

namespace e2e {

// zerb20 and the driver's plugin copied into a folder of their own that another user may reach,
// for a program started as that user: the build tree may lie below a folder closed to others (a
// checkout under /root, or in a folder made by `mktemp -d`). Both link only system libraries
// (the project's own are static), so the copies run as the originals do. The folder goes with
// the object.
class ProgramCopy {
public:
    ProgramCopy() = default;
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    // Copies `program` and the plugin folder `plugins` and opens the copies to `user`. Empty when
    // `user` may run them, else why not.
    std::string Make(const std::string& program, const std::string& plugins, uid_t user, gid_t group);

    const std::string& Folder() const { return m_folder; }
    std::string Program() const { return m_folder + "/program/zerb20"; }
    std::string Plugins() const { return m_folder + "/plugins"; }

private:
    std::string m_folder;
};

} // namespace e2e
