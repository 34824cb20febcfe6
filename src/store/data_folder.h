// Where the data files live, and the blank page the help windows load.
#pragma once

#include <string>

namespace lernova {

// Creates `folder` when missing and checks that files can be written in it.
// Returns an empty string on success, otherwise why not.
std::string PrepareFolder(const std::string& folder);

// The data folder: `preferred` (beside the program) when it can be created and written,
// otherwise `fallback` (the per-user data location), so that an installed copy under /usr
// neither fails nor silently loses every save. Empty when neither can be used.
std::string ChooseDataFolder(const std::string& preferred, const std::string& fallback);

// Writes "<HTML></HTML>" and CR LF when the file is missing; an existing file is left as
// it is. Returns false when it had to be written and could not be.
bool WriteBlankPageIfMissing(const std::string& path);

}  // namespace lernova
