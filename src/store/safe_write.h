// Reading a data file whole, replacing it without ever leaving it half-written, and moving
// a file that cannot be used out of the way without losing it.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "store/binary_io.h"
#include "store/store.h"

namespace lernova {

// The operating system refused a read or a write. what() is a sentence for the user.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FileRead {
    Missing,  // there is no such file
    Read,     // `read` ran to its end
    Refused,  // the file could not be opened or read, or `read` threw; see reason
};

struct FileReadResult {
    FileRead status = FileRead::Missing;
    std::string reason;
};

// Opens `path` and hands `read` a reader over its bytes. FormatError, FileError and
// running out of memory become a refusal with their reason; nothing else is caught.
FileReadResult ReadFileWith(const std::string& path, const std::function<void(ByteReader&)>& read);

// The loaders' first step: reads `path` with `read`. Loaded when it was read, CreatedFresh
// when it is missing, Refused with its reason when it could not be read, in which case the
// file has been set aside (keptAs), or the reason says why it could not be.
LoadResult ReadOrSetAside(const std::string& path, const std::function<void(ByteReader&)>& read);

// Writes the file's new content to a temporary beside it, flushes it to the disk and only
// then renames it over the old one, so that a failure or a crash at any point leaves the
// old file whole. A failure removes the temporary and says why.
SaveResult WriteFileSafely(const std::string& path, const std::function<void(ByteWriter&)>& write);

// Renames `path` to "<path>.damaged-1" (or -2, -3, ... never over an earlier one) and
// returns the new name; on failure returns "" and puts the reason into `error`.
std::string SetAside(const std::string& path, std::string& error);

// The temporary that WriteFileSafely writes `path` through.
std::string TemporaryFor(const std::string& path);

}  // namespace lernova
