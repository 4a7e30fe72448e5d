#pragma once

#include <string>

// The name that the data written at path really lands in: path itself, or, where path is a symbolic
// link, the last name of its chain of links, whether that name exists yet or not. A link's text is
// taken as the kernel takes it (a relative one from the link's own folder). False for a chain that
// loops or is longer than the kernel follows, and for a link that cannot be read.
bool FinalLinkTarget(const std::string& path, std::string& target);
