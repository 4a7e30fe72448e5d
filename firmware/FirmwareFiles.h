#pragma once

#include <optional>
#include <string>
#include <vector>

// The firmware files offered on the firmware page: "*.hex" files whose name holds "3.00".
namespace FirmwareFiles {
// The folder of the running program, with a trailing slash, in the bytes of its path (a folder
// name that is not UTF-8 must open again as it was read); empty when the system does not tell.
std::string ProgramFolder();
// Names (without the last extension) of every "*.hex" entry of the folder, in no set order, in
// the bytes the folder holds them in. The folder ends with a slash.
std::vector<std::string> FindHexNames(const std::string& folder);
// Descending by byte value.
void SortDescending(std::vector<std::string>& names);
// The list entry for a name: nothing when the name does not hold "3.00"; the known names get
// their recommendation after a tab.
std::optional<std::string> EntryText(const std::string& name);
// The file name part of a list entry: the text up to the first "\t(".
std::string NameOfEntry(const std::string& entry);
} // namespace FirmwareFiles
