/*
 * Reads a regular file whole in 64 KiB chunks, retrying reads interrupted by a signal, then
 * rebuilds the text line by line so that every line ends in CR LF. The caller's string changes
 * only after both steps succeed.
 */
#include "settings/TextFileReader.h"

#include "settings/RegularFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool ReadAll(const std::string& path, std::string& raw) {
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Turning every LF into CR LF can at most double the text, so the INT_MAX / 2 cap keeps
        // the result indexable with an int.
        if (got < 0 || raw.size() + static_cast<size_t>(got) > INT_MAX / 2) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        raw.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return ok;
}

} // namespace

bool ReadTextFileLines(const std::string& path, std::string& text) {
    std::string raw;
    if (!ReadAll(path, raw))
        return false;
    std::string lines;
    lines.reserve(raw.size() + raw.size() / 16 + 2);
    size_t start = 0;
    // An empty file gives an empty text; "a\nb" becomes "a\r\nb\r\n", and a CR not followed by LF
    // stays in its line.
    while (start < raw.size()) {
        size_t end = raw.find('\n', start);
        const size_t next = end == std::string::npos ? raw.size() : end + 1;
        if (end == std::string::npos)
            end = raw.size();
        else if (end > start && raw[end - 1] == '\r')
            --end; // CR LF is one line end
        lines.append(raw, start, end - start);
        lines.append("\r\n");
        start = next;
    }
    // Swapping in the finished result is the only change made to text.
    text.swap(lines);
    return true;
}
