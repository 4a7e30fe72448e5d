/*
 * Builds the environment a test's child process is started with: the test's own entries, with
 * those named in `set` replaced by the new values, turned into the null-ended pointer array execve
 * takes.
 */
#include "tests/support/ChildEnvironment.h"

extern char** environ;

namespace testsupport {

std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& set) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // An entry with no '=' gives npos here, so the whole entry counts as its name.
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& [setName, value] : set)
            replaced = replaced || name == setName;
        if (!replaced)
            environment.push_back(text);
    }
    for (const auto& [name, value] : set)
        environment.push_back(name + "=" + value);
    return environment;
}

// The pointers stay valid only while `entries` lives and its strings are not changed or moved.
std::vector<char*> ExecPointers(std::vector<std::string>& entries) {
    std::vector<char*> pointers;
    for (std::string& entry : entries)
        pointers.push_back(entry.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace testsupport
