/*
 * Copies a program and its plugin folder into a fresh temporary folder opened to other users, then
 * checks, in children that take a given user's ids, that the copies can be run and read. Make sets
 * the folder the accessors build on; the destructor removes it.
 */
#include "tests/e2e/ProgramCopy.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Whether `user` may use each path as asked (access(2) modes), checked by a child that becomes
// that user. Answers the first path it may not use, or empty.
std::string FirstRefused(uid_t user, gid_t group, const std::vector<std::pair<std::string, int>>& uses) {
    // One forked child per path: the ids change only in the child, so the test process keeps its
    // own. A child's exit code 0 means allowed, 1 refused, 2 that the switch of user failed.
    for (std::size_t i = 0; i < uses.size(); ++i) {
        const pid_t pid = ::fork();
        if (pid < 0)
            return "cannot fork";
        if (pid == 0) {
            // Groups are dropped and the group set before setuid, since an unprivileged process
            // can no longer change them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
                ::_exit(2);
            ::_exit(::access(uses[i].first.c_str(), uses[i].second) == 0 ? 0 : 1);
        }
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return "the check of " + uses[i].first + " did not end";
        if (WEXITSTATUS(status) == 2)
            return "cannot become user " + std::to_string(user);
        if (WEXITSTATUS(status) != 0)
            return uses[i].first;
    }
    return {};
}

} // namespace

ProgramCopy::~ProgramCopy() {
    if (m_folder.empty())
        return;
    // The error_code overload keeps the destructor from throwing.
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

std::string ProgramCopy::Make(const std::string& program, const std::string& plugins, uid_t user,
                              gid_t group) {
    std::string pattern = (fs::temp_directory_path() / "zerb-e2e-copy-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return "cannot make a folder in " + fs::temp_directory_path().string() + ": " + std::strerror(errno);
    // Recorded before the copies, so the destructor also removes a folder whose copying fails.
    m_folder = pattern;
    std::error_code error;
    fs::create_directory(m_folder + "/program", error);
    if (!error)
        fs::copy_file(program, Program(), error);
    if (!error)
        fs::copy(plugins, Plugins(), fs::copy_options::recursive, error);
    if (error)
        return "cannot copy the program and its plugins to " + m_folder + ": " + error.message();
    // Opened to every user: the copies are the build's own files, nothing secret.
    constexpr auto kOpen = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    // Owner rwx, everyone else r-x: others need x to enter the folders and to run the program.
    fs::permissions(m_folder, kOpen, error);
    for (auto entry = fs::recursive_directory_iterator(m_folder, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
        fs::permissions(entry->path(), kOpen, error);
    if (error)
        return "cannot open " + m_folder + " to other users: " + error.message();

    // Folders are not listed: access on a file already fails when a folder above it cannot be
    // searched.
    std::vector<std::pair<std::string, int>> uses{{Program(), X_OK}};
    for (const auto& entry : fs::recursive_directory_iterator(Plugins()))
        if (entry.is_regular_file())
            uses.emplace_back(entry.path().string(), R_OK);
    if (const std::string refused = FirstRefused(user, group, uses); !refused.empty())
        return "user " + std::to_string(user) + " may not use " + refused + " (is " +
               fs::temp_directory_path().string() + " closed to it, or mounted noexec?)";
    return {};
}

} // namespace e2e
