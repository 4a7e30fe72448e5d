/*
 * Supplies the firmware page's file list in several steps. The program's own folder comes from
 * /proc/self/exe, and the .hex names are found in a folder and sorted in descending order. Each
 * name becomes list text, with any recommendation after a tab, and NameOfEntry turns that text
 * back into the name.
 */
#include "firmware/FirmwareFiles.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace {
struct Recommendation {
    std::string_view name;
    std::string_view text;
};

// Matched against whole names exactly; any name not listed here gets no recommendation text.
constexpr std::array<Recommendation, 9> kRecommendations{{
    {"ZERB-20_V3.00_i_KatMKII_MS3", "\t(Recommended firmware for Katana MKII.x and Boss MS-3)"},
    {"ZERB-20_V3.00_h_KatMKII_GT1", "\t(Recommended firmware for Katana MKII.x and Boss GT-1)"},
    {"ZERB-20_V3.00_g_KatMKII_GP10", "\t(Recommended firmware for Katana MKII.x and Boss GP-10)"},
    {"ZERB-20_V3.00_f_KatanaV4_MS3", "\t(Recommended firmware for KatanaV4.x and Boss MS-3)"},
    {"ZERB-20_V3.00_e_KatanaV4_GT1", "\t(Recommended firmware for KatanaV4.x and Boss GT-1)"},
    {"ZERB-20_V3.00_d_KatanaV4_GP10", "\t(Recommended firmware for KatanaV4.x and Boss GP-10)"},
    {"ZERB-20_V3.00_c_MS3_GP10", "\t(Recommended firmware for Boss MS-3 and Boss GP-10)"},
    {"ZERB-20_V3.00_b_GT1_GP10", "\t(Recommended firmware for Boss GT1 and Boss GP-10)"},
    {"ZERB-20_V3.00_a_MustangV2", "\t(Recommended firmware for MustangV2)"},
}};

// Exactly ".hex": a selected entry is opened as folder + name + ".hex", so a file with the
// extension in another case would be listed but could not be opened.
bool HasHexExtension(const std::string& fileName) {
    return fileName.ends_with(".hex");
}
} // namespace

namespace FirmwareFiles {
std::string ProgramFolder() {
    std::string path(256, '\0');
    for (;;) {
        // readlink writes no terminator and returns the count of bytes written. A count equal to
        // the buffer size may be cut short, so the buffer doubles (256, 512, ...) and the call
        // repeats.
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            break;
        }
        path.resize(path.size() * 2);
    }
    // Keeps everything up to and including the last slash: /opt/app/tool gives /opt/app/.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::vector<std::string> FindHexNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code form, a missing or unreadable folder ends the loop instead of throwing,
    // leaving an empty or partial list.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string fileName = it->path().filename().string();
        // rfind('.') removes only the last extension, so "a.b.hex" is listed as "a.b".
        if (HasHexExtension(fileName))
            names.push_back(fileName.substr(0, fileName.rfind('.')));
    }
    return names;
}

void SortDescending(std::vector<std::string>& names) {
    // std::string compares as unsigned bytes, like the character-code comparison of the list.
    std::sort(names.begin(), names.end(), std::greater<>());
}

std::optional<std::string> EntryText(const std::string& name) {
    if (name.find("3.00") == std::string::npos)
        return std::nullopt;
    for (const Recommendation& entry : kRecommendations)
        if (name == entry.name)
            return name + std::string(entry.text);
    return name;
}

std::string NameOfEntry(const std::string& entry) {
    // When "\t(" is absent, find returns npos and substr keeps the whole entry, so a plain name
    // comes back unchanged.
    return entry.substr(0, entry.find("\t("));
}
} // namespace FirmwareFiles
