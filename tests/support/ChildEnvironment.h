#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The test process's own environment ("NAME=value" entries) with each of `set` put in, replacing
// an entry of the same name: what a child program of the test is started with.
std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& set);

// The entries as execve takes them: pointers into `entries`, ended by a null pointer.
std::vector<char*> ExecPointers(std::vector<std::string>& entries);

} // namespace testsupport
