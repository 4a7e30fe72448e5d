#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zerb-settings-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
        chmod(m_path.c_str(), 0755); // other users may need to reach it (tests that drop privileges)
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::string m_path;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// The permissions that a new file of this process, and of the processes it starts, gets; found
// with a file made for a moment in folder.
inline mode_t NewFileMode(const std::string& folder) {
    const std::string probe = folder + "/new-file-mode";
    WriteFile(probe, "");
    struct stat info {};
    stat(probe.c_str(), &info);
    std::filesystem::remove(probe);
    return info.st_mode & 07777;
}

constexpr int kChildCannotDropPrivileges = 77;
constexpr int kChildThrew = 78;

// Runs work in a child process and answers its exit code (-1 when it did not exit normally).
inline int RunInChild(const std::function<int()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
        // An exception must not leave the child: it would go on running the tests.
        int code = kChildThrew;
        try {
            code = work();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// "nobody": the user that a test running as root becomes where permissions must count.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNobodyGroup = 65534;

// In a child process only: root becomes "nobody", since permission checks do not apply to root;
// any other user stays who it is. False when that is not possible, or when "nobody" cannot reach
// the temporary folder that holds the test's folders (it lies below a folder closed to others);
// then standard error says so.
inline bool DropPrivileges() {
    if (geteuid() != 0)
        return true;
    if (setgroups(0, nullptr) != 0 || setgid(kNobodyGroup) != 0 || setuid(kNobody) != 0)
        return false;
    std::error_code unreachable;
    const std::string temporary = std::filesystem::temp_directory_path(unreachable).string();
    if (!unreachable && access(temporary.c_str(), X_OK) == 0)
        return true;
    const char* named = std::getenv("TMPDIR");
    std::fprintf(stderr, "user nobody cannot reach the temporary folder %s\n",
                 temporary.empty() ? (named ? named : "/tmp") : temporary.c_str());
    return false;
}

// Runs work as an unprivileged user in a child process. Answers kChildCannotDropPrivileges when
// that is not possible.
inline int RunWithoutPrivileges(const std::function<int()>& work) {
    return RunInChild([&work] { return DropPrivileges() ? work() : kChildCannotDropPrivileges; });
}

// Runs work with files limited to `bytes`, in a child that ignores SIGXFSZ as the program does
// from its start: writes beyond the limit fail with EFBIG.
inline int RunWithFileSizeLimit(rlim_t bytes, const std::function<int()>& work) {
    return RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return kChildCannotDropPrivileges;
        return work();
    });
}
