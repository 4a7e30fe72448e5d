/*
 * Gives each object a file with the given content inside its own new temporary folder. The
 * folder's name joins the process id, the object's address and a per-process counter, so folders
 * do not collide. The destructor removes the whole folder, and copying is deleted so only one
 * object owns it.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A file in a fresh temporary folder, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& content, const std::string& name = "firmware.hex") {
        m_folder = std::filesystem::temp_directory_path() /
                   ("zerb-fw-" + std::to_string(::getpid()) + "-" +
                    std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-" +
                    std::to_string(s_counter++));
        std::filesystem::create_directories(m_folder);
        m_path = m_folder / name;
        std::ofstream(m_path, std::ios::binary) << content;
    }
    ~TempFile() { std::filesystem::remove_all(m_folder); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::string Path() const { return m_path.string(); }

private:
    static inline int s_counter = 0;
    std::filesystem::path m_folder;
    std::filesystem::path m_path;
};
