// A folder outside the data folder that a planted link points into, and a listing of it with
// every entry's kind, mode, owner and a checksum of its content: equal listings before and
// after an action show that nothing outside was written, renamed or removed.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "file_test_support.h"

namespace lernova::testing {

using TreeListing = std::map<std::string, std::string>;

inline TreeListing ListTree(const fs::path& root) {
    TreeListing listing;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path path = it->path();
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) continue;
        std::string entry = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + ":" +
                            std::to_string(info.st_gid) + " ";
        if (S_ISLNK(info.st_mode)) {
            entry += "-> " + fs::read_symlink(path).string();
        } else if (S_ISREG(info.st_mode)) {
            entry += std::to_string(std::hash<std::string>{}(ReadBytes(path))) + " " +
                     std::to_string(info.st_size);
        }
        listing[fs::relative(path, root).string()] = entry;
    }
    return listing;
}

// "outside/": a photo, a folder of photos and a few folders named like days, as a teacher's
// Photos folder might hold.
inline void MakeOutsideTree(const fs::path& outside) {
    fs::create_directories(outside / "holiday");
    WriteBytes(outside / "photo.jpg", "a photo");
    WriteBytes(outside / "holiday" / "beach.jpg", "the beach");
    for (int day = 1; day <= 20; ++day) {
        const fs::path folder =
            outside / ("2020-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day));
        fs::create_directory(folder);
        WriteBytes(folder / "Skolaro_Students.dat", "someone's own file");
    }
}

}  // namespace lernova::testing
