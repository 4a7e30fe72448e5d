#include "settings/LinkTarget.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// As many links as the kernel follows in one path before it answers ELOOP.
constexpr int kMostLinksFollowed = 40;

// The text of the link at path; false when it cannot be read.
bool ReadLink(const std::string& path, std::string& text) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (static_cast<size_t>(length) < buffer.size()) {
            text.assign(buffer.data(), static_cast<size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2); // the text may have been cut short
    }
}

// Where a link's text leads from the link at linkPath. The link's folder is kept as written, so
// that ".." in the text is taken from the folder the link really is in, as the kernel does.
std::string Follow(const std::string& linkPath, const std::string& text) {
    if (text.front() == '/')
        return text;
    const size_t slash = linkPath.rfind('/');
    return slash == std::string::npos ? text : linkPath.substr(0, slash + 1) + text;
}

} // namespace

bool FinalLinkTarget(const std::string& path, std::string& target) {
    std::string current = path;
    for (int followed = 0;; ++followed) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            // Not there (yet): this is the name to create. Any other trouble shows when it is used.
            target = current;
            return true;
        }
        if (followed == kMostLinksFollowed) {
            errno = ELOOP;
            return false;
        }
        std::string text;
        if (!ReadLink(current, text) || text.empty())
            return false;
        current = Follow(current, text);
    }
}
