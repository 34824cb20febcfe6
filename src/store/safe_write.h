// Reading a data file whole, replacing it without ever leaving it half-written, and moving
// a file that cannot be used out of the way without losing it.
#pragma once

#include <sys/types.h>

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
    Missing,     // there is no such file
    Read,        // `read` ran to its end
    Refused,     // the content is wrong (`read` threw FormatError); see reason
    Unreadable,  // the file could not be opened or read now; see reason
};

struct FileReadResult {
    FileRead status = FileRead::Missing;
    std::string reason;
};

// Opens `path` and hands `read` a reader over its bytes. FormatError becomes a refusal;
// FileError, running out of memory and anything that is not a file make it unreadable,
// with a reason in plain words; nothing else is caught.
FileReadResult ReadFileWith(const std::string& path, const std::function<void(ByteReader&)>& read);

// The loaders' first step: reads `path` with `read`. Loaded when it was read, CreatedFresh
// when it is missing. Refused when its content is wrong: the file has been set aside
// (keptAs), or the reason says why it could not be. Unreadable when it could not be read
// now: it stays where it is and is held (see HoldFile).
LoadResult ReadOrSetAside(const std::string& path, const std::function<void(ByteReader&)>& read);

// Writes the file's new content to a temporary of this save's own beside it, flushes it to
// the disk and only then renames it over the old one, so that a failure or a crash at any
// point leaves the old file whole and another copy's save cannot mix with this one. The new
// file keeps the old one's mode, and its owner and group where it can. A link to the file
// that the user made (or the folder's owner) is followed and stays a link; one that somebody
// else planted is replaced, never written through. A failure removes the temporary and says
// why. A held file is not replaced while it is there.
SaveResult WriteFileSafely(const std::string& path, const std::function<void(ByteWriter&)>& write);

// Renames `path` to "<path>.damaged-1" (or -2, -3, ... never over an earlier one) and
// returns the new name; on failure returns "" and puts the reason into `error`.
std::string SetAside(const std::string& path, std::string& error);

// A file that exists but could not be read: saves leave it alone until it is read again
// (ReadOrSetAside releases it) or is gone. `reason` says why it could not be read.
void HoldFile(const std::string& path, const std::string& reason);
void ReleaseFile(const std::string& path);
void ReleaseAllFiles();

// Whether `path` is a link that the user running the program may follow: made by that
// user, or by the owner of the folder that holds it. Any other link was planted.
bool IsTrustedLink(const std::string& path);

// A name of its own for a temporary beside `path`: unique to this process and this call.
std::string TemporaryFor(const std::string& path);

// Gives a file or folder just made in `folder` what the folder gives, whatever the umask:
// read and write (and search, for a folder) to each of owner, group and others that may
// read or write the folder, and the folder's group. So in a class's folder (mode 2775,
// group "class") every account of the class may change what any of them made.
void ShareLikeFolder(int fd, const std::string& folder, bool isFolder = false);
mode_t SharedMode(const std::string& folder, bool isFolder = false);

}  // namespace lernova
