#pragma once

#include <string>

// A path split the way the settings file dialogs remember it.
struct SettingsPathParts {
    std::string folder; // everything up to and including the last separator, or empty
    std::string name;   // file name without its extension
    std::string ext;    // the extension with its dot, or empty
};

SettingsPathParts SplitSettingsPath(const std::string& path);

// A chosen name typed without an extension gets ".z20".
std::string WithSettingsExtension(const std::string& path);

// "name.z20 - <base caption>".
std::string FileCaption(const std::string& path, const std::string& baseCaption);

// The main caption without any file name in front of it. The page puts only "<file> - <base>" or
// the base itself into the caption, so once the base is known it is kept across re-creations.
std::string BaseCaption(const std::string& currentCaption, const std::string& knownBase);
