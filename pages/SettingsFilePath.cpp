/*
 * Splits '/'-separated settings paths into folder, name and extension. It adds ".z20" to names
 * typed without an extension, and builds or strips the "file - base" form of the window caption.
 */
#include "pages/SettingsFilePath.h"

namespace {
const std::string kSettingsExtension = ".z20";
const std::string kCaptionSeparator = " - ";

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
} // namespace

SettingsPathParts SplitSettingsPath(const std::string& path) {
    SettingsPathParts parts;
    // Only '/' separates folders, so a dot inside a folder name never counts as an extension.
    const auto slash = path.find_last_of('/');
    const std::string::size_type nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.folder = path.substr(0, nameStart);
    const std::string fileName = path.substr(nameStart);
    const auto dot = fileName.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string::npos || dot == 0) {
        parts.name = fileName;
    } else {
        parts.name = fileName.substr(0, dot);
        // The extension starts at the last dot: "x.tar.gz" gives name "x.tar" and ext ".gz".
        parts.ext = fileName.substr(dot);
    }
    return parts;
}

std::string WithSettingsExtension(const std::string& path) {
    const SettingsPathParts parts = SplitSettingsPath(path);
    // A path ending in '/' has an empty name and stays as it is, and so does a path that already
    // has an extension; "song" becomes "song.z20".
    if (parts.name.empty() || !parts.ext.empty())
        return path;
    return path + kSettingsExtension;
}

std::string FileCaption(const std::string& path, const std::string& baseCaption) {
    const SettingsPathParts parts = SplitSettingsPath(path);
    // The folder is dropped: "/a/song.z20" with base "Editor" gives "song.z20 - Editor".
    return parts.name + parts.ext + kCaptionSeparator + baseCaption;
}

std::string BaseCaption(const std::string& currentCaption, const std::string& knownBase) {
    // Example: "song.z20 - Editor" with base "Editor" gives "Editor". An empty or unmatched base
    // returns the caption unchanged.
    if (!knownBase.empty() &&
        (currentCaption == knownBase || EndsWith(currentCaption, kCaptionSeparator + knownBase)))
        return knownBase;
    return currentCaption;
}
