#include "store/data_folder.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace lernova {

namespace fs = std::filesystem;

std::string PrepareFolder(const std::string& folder) {
    if (folder.empty()) return "no folder given";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return error.message();
    if (!fs::is_directory(folder, error)) return "not a folder";
    // The only reliable test of writability is writing.
    const fs::path probe = fs::path(folder) / ".lernova-write-test";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out || !(out << 'x') || !out.flush()) return "the folder cannot be written";
    }
    fs::remove(probe, error);
    return {};
}

std::string ChooseDataFolder(const std::string& preferred, const std::string& fallback) {
    if (PrepareFolder(preferred).empty()) return preferred;
    if (PrepareFolder(fallback).empty()) return fallback;
    return {};
}

bool WriteBlankPageIfMissing(const std::string& path) {
    std::error_code error;
    if (fs::exists(path, error)) return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "<HTML></HTML>\r\n";
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace lernova
