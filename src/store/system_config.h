// The system-wide configuration file (/etc/lernova/lernova.conf in the package): set once by
// whoever looks after the computers, read by the installed program of every account.
//
//   # a comment
//   data-folder = /srv/class/3b
//
// One setting a line, `name = value`, blanks around both ignored, the value optionally in
// double quotes; a line whose first character other than a blank is '#' is a comment.
#pragma once

#include <string>
#include <string_view>

namespace lernova {

struct SystemConfig {
    std::string dataFolder;  // data-folder: absolute, without a trailing '/'; empty when not set
    std::string problem;     // what is wrong with the file, naming it; empty when nothing is
};

// A missing file sets nothing and is no problem. A file that cannot be read, is not text or
// has a line that is not a setting of ours gives a problem, and then no setting is taken.
SystemConfig ReadSystemConfig(const std::string& path);
// The same, from the text of the file at `path`.
SystemConfig ParseSystemConfig(std::string_view text, const std::string& path);

}  // namespace lernova
