/*
 * Turns the text of a small settings file into a SystemConfig that carries either a data folder or
 * a sentence saying why the file is refused. The reader opens the path once, examines and reads it
 * through that one descriptor, and hands the bytes to the parser. The parser stops at the first
 * bad line and returns a fresh result, so a folder accepted from an earlier line is dropped along
 * with it. An absent file gives the same empty result as a file that sets nothing, and no state is
 * kept between calls.
 */
#include "store/system_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace lernova {

namespace {

// Far more than a file of comments and one setting; anything larger is not this file.
constexpr off_t kMaxConfigBytes = 64 * 1024;

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks alone must leave here: substr throws when its start, npos, lies past the end.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

SystemConfig Problem(const std::string& path, const std::string& what) {
    return {{}, "The configuration file \"" + path + "\" cannot be used: " + what};
}

std::string LineProblem(size_t line, const std::string& what) {
    return "line " + std::to_string(line) + " " + what;
}

}  // namespace

SystemConfig ParseSystemConfig(std::string_view text, const std::string& path) {
    if (text.find('\0') != std::string_view::npos) return Problem(path, "it is not a text file.");
    SystemConfig config;
    // Lines are counted from 1, so 0 means that no line has set the folder yet.
    size_t dataFolderLine = 0;
    size_t number = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        // For a last line without a newline this is size + 1, which also ends the loop. A newline
        // at the very end opens no further line: "a\n" is one line.
        start = end + 1;
        ++number;
        // Trimmed takes off spaces and tabs but not CR, so the CR of a CRLF ending has to go
        // first.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return Problem(path, LineProblem(number, "is not of the form name = value: \"" + std::string(line) + "\"."));
        const std::string_view name = Trimmed(line.substr(0, equals));
        std::string_view value = Trimmed(line.substr(equals + 1));
        // The size test keeps a lone quote from serving as both the opening and the closing one.
        // Blanks inside the quotes stay, as the value is not trimmed again.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (name != "data-folder")
            return Problem(path, LineProblem(number, "sets \"" + std::string(name) +
                                                         "\", which is no setting of Lernova (the one "
                                                         "setting is data-folder)."));
        if (dataFolderLine != 0)
            return Problem(path, LineProblem(number, "sets data-folder again (line " +
                                                         std::to_string(dataFolderLine) + " sets it already)."));
        if (value.empty()) return Problem(path, LineProblem(number, "gives data-folder no folder."));
        if (value.front() != '/')
            return Problem(path, LineProblem(number, "gives data-folder \"" + std::string(value) +
                                                         "\", which is not a full path (one that starts with /)."));
        // Works on the text alone, without looking at the disk: "/srv/./class//3b/" becomes
        // "/srv/class/3b/", and the loop below takes off the last slash. The root test comes
        // afterwards because "/srv/.." turns into "/" only here.
        std::string folder = std::filesystem::path(value).lexically_normal().string();
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (folder == "/")
            return Problem(path, LineProblem(number, "gives data-folder the root folder \"/\", which is no place for data."));
        config.dataFolder = std::move(folder);
        dataFolderLine = number;
    }
    return config;
}

SystemConfig ReadSystemConfig(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe, so that
    // the file type test below is reached.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR means that a part of the path is no folder, so the file cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return Problem(path, "it cannot be read (" + std::generic_category().message(errno) + ").");
    }
    struct stat info {};
    std::string text;
    // Failures are noted here instead of returned, so that the branches below all lead to the
    // close.
    std::string problem;
    // Asks the open descriptor, not the path, so the answer is about the very file that is read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        problem = "it cannot be read (" + std::generic_category().message(errno) + ").";
    } else if (!S_ISREG(info.st_mode)) {
        problem = "it is not a file.";
    } else if (info.st_size > kMaxConfigBytes) {
        problem = "it is larger than " + std::to_string(kMaxConfigBytes / 1024) + " KB, which no such file is.";
    } else {
        text.resize(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = "it cannot be read (" + std::generic_category().message(errno) + ").";
                break;
            }
            if (n == 0) break;  // cut short while being read: what is there is the file
            got += static_cast<size_t>(n);
        }
        // Without this cut, a file that shrank would leave zero bytes at the end, and the parser
        // would refuse it as not being text.
        text.resize(got);
    }
    ::close(fd);
    if (!problem.empty()) return Problem(path, problem);
    return ParseSystemConfig(text, path);
}

}  // namespace lernova
