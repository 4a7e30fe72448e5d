#include "settings/SafeFileWriter.h"

#include "settings/LinkTarget.h"
#include "settings/PendingTemporaryFile.h"
#include "settings/RegularFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file descriptor closed with its owner.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : m_fd(fd) {}
    ~FileHandle() {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd) {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

size_t NameLimit(const std::string& folder) {
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : NAME_MAX;
}

// The longest start of name within `room` bytes that ends between two UTF-8 characters.
std::string Shortened(const std::string& name, size_t room) {
    if (name.size() <= room)
        return name;
    size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

// A new file beside the target, named after it but never longer than the folder allows, so that
// any name the folder takes can be saved. It stays remembered for a program that must end at once
// until TemporaryFileDone.
int CreateTemporary(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(target);
    const size_t limit = NameLimit(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".%d-%u-%llx.tmp", static_cast<int>(getpid()), counter++,
                      static_cast<unsigned long long>(stamp) & 0xFFFFFFull);
        const size_t fixed = 1 + std::strlen(suffix); // the leading dot and the suffix
        const size_t room = limit > fixed ? limit - fixed : 0;
        tempPath = (folder == "/" ? "" : folder) + "/." + Shortened(NameOf(target), room) + suffix;
        RememberTemporaryFile(tempPath.c_str());
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        ForgetTemporaryFile();
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool WriteAllAt(int fd, std::string_view data, off_t offset) {
    while (!data.empty()) {
        const ssize_t written = pwrite(fd, data.data(), data.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data.remove_prefix(static_cast<size_t>(written));
        offset += written;
    }
    return true;
}

bool ReadAllAt(int fd, std::string& data) {
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        data.append(buffer, static_cast<size_t>(got));
        offset += got;
    }
}

bool Replace(int fd, std::string_view data) {
    return ftruncate(fd, 0) == 0 && WriteAllAt(fd, data, 0) && fsync(fd) == 0;
}

// The existing file takes the data itself, where no new file can take its place. Its name, owner
// and permissions stay; what it held is put back when the new data does not fit.
bool WriteInPlace(int fd, std::string_view data) {
    std::string old;
    const bool haveOld = ReadAllAt(fd, old); // a file the user may only write cannot be put back
    if (Replace(fd, data))
        return true;
    if (haveOld)
        Replace(fd, old);
    return false;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd); // the rename is done; a failure here cannot be undone and loses no data
        close(fd);
    }
}

// A new file made under its own name, where no other name fits beside it; it goes again when the
// data does not fit, as there was no file before. Until it is complete it is remembered as the
// save's temporary file (only once this save has made it), so a program ended at once removes it.
bool WriteNewFile(const std::string& target, std::string_view data) {
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    RememberTemporaryFile(target.c_str());
    bool ok = WriteAllAt(fd, data, 0) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(target.c_str());
        return false;
    }
    ForgetTemporaryFile(); // complete: it is the saved file now
    SyncFolder(FolderOf(target));
    return true;
}

bool MayNotReplace(int error) {
    return error == EACCES || error == EPERM;
}

// An existing regular file, opened to read it back and to write it. A file the user may not write
// is refused, not replaced behind its back.
bool OpenExisting(const std::string& target, FileHandle& existing, struct stat& info) {
    if (lstat(target.c_str(), &info) != 0)
        return errno == ENOENT;
    existing.reset(OpenRegularFile(target, O_RDWR));
    if (!existing.valid() && errno == EACCES)
        existing.reset(OpenRegularFile(target, O_WRONLY));
    return existing.valid() && fstat(existing.get(), &info) == 0;
}

// Forgets the remembered temporary file on every way out of a save.
struct TemporaryFileDone {
    TemporaryFileDone() = default;
    TemporaryFileDone(const TemporaryFileDone&) = delete;
    TemporaryFileDone& operator=(const TemporaryFileDone&) = delete;
    ~TemporaryFileDone() { ForgetTemporaryFile(); }
};

} // namespace

bool WriteFileSafely(const std::string& path, std::string_view data) {
    std::string target;
    if (path.empty() || !FinalLinkTarget(path, target))
        return false;
    FileHandle existing;
    struct stat existingInfo {};
    if (!OpenExisting(target, existing, existingInfo))
        return false;
    // A replacement would take only this one name of the file; every other name must see the data.
    if (existing.valid() && existingInfo.st_nlink > 1)
        return WriteInPlace(existing.get(), data);

    std::string tempPath;
    const TemporaryFileDone forget;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) {
        // A path so near the system's limit that only the file's own name fits in it.
        if (errno == ENAMETOOLONG)
            return existing.valid() ? WriteInPlace(existing.get(), data) : WriteNewFile(target, data);
        // A folder the user may not add to: the file, if the user may write it, takes the data.
        return MayNotReplace(errno) && existing.valid() && WriteInPlace(existing.get(), data);
    }
    if (existing.valid()) {
        // Best effort: the replacement keeps the file's owner, group and permissions, in that
        // order, since a change of owner clears the set-id bits.
        [[maybe_unused]] const int owned = fchown(fd, existingInfo.st_uid, existingInfo.st_gid);
        fchmod(fd, existingInfo.st_mode & 07777);
    }
    bool ok = WriteAllAt(fd, data, 0) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(tempPath.c_str());
        return false;
    }
    if (rename(tempPath.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(tempPath.c_str());
        // A sticky folder keeps others from replacing a file they may still write.
        return MayNotReplace(error) && existing.valid() && WriteInPlace(existing.get(), data);
    }
    SyncFolder(FolderOf(target));
    return true;
}
