/*
 * Picks the folder the data files live in and finds out by a trial write whether it can be used.
 * DecideDataFolder weighs the command line, the configuration file and the per-user folder, or
 * leaves the choice to ChooseDataFolder; candidates are checked by PrepareFolder, or by the probe
 * alone when just created. Problems travel as sentences in the returned choice, and an empty one
 * means success. SavesRefusedBecause works later, on the problem kept in the store, and repeats
 * the check until it passes.
 */
#include "store/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "store/safe_write.h"
#include "store/store.h"
#include "store/system_config.h"

namespace lernova {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// What an error of writing in `folder` means, in plain words.
std::string WriteFailure(int error, const std::string& folder) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "You are not allowed to write in " + Quoted(folder) + ".";
        case EROFS:
            return Quoted(folder) + " is on a disk that can only be read.";
        case ENOSPC:
        case EFBIG:
            return "The disk of " + Quoted(folder) + " is full.";
        case EDQUOT:
            return "Your share of the disk of " + Quoted(folder) + " is used up.";
        default:
            return "Files cannot be written in " + Quoted(folder) + " (" +
                   std::generic_category().message(error) + ").";
    }
}

// Writes a byte to a file of its own in `folder` and removes it again, whatever happens.
std::string ProbeFolder(const std::string& folder) {
    // A name of this probe's own, created exclusively: a link planted under any name is
    // never opened.
    const std::string probe = TemporaryFor(folder + "/.lernova-write-test");
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return WriteFailure(errno, folder);
    int error = 0;
    // The fsync makes the system place the byte on the disk now, so a full disk or a used-up quota
    // shows here and not at the first real save.
    if (::write(fd, "x", 1) != 1 || ::fsync(fd) != 0) error = errno;
    // Some file systems report a failed write only on close; an earlier error is kept, as it is
    // nearer the cause.
    if (::close(fd) != 0 && error == 0) error = errno;
    ::unlink(probe.c_str());
    return error == 0 ? std::string() : WriteFailure(error, folder);
}

// What stands at `folder` when it is not a folder that may be used, or empty.
std::string ExistingProblem(const std::string& folder, const struct stat& entry) {
    // The entry comes from lstat, so a link is seen as itself and its owner is judged before
    // anything follows it.
    if (S_ISLNK(entry.st_mode)) {
        if (!IsTrustedLink(folder))
            return Quoted(folder) + " is a link that another user made; nothing is written through it.";
        std::error_code ec;
        const fs::path target = fs::read_symlink(folder, ec);
        struct stat there {};
        // stat follows the link, so it fails for a dangling one, while the lstat before it
        // succeeded.
        if (::stat(folder.c_str(), &there) != 0)
            return Quoted(folder) + " is a link to " + Quoted(target.string()) +
                   ", which is not there (a disk or network folder that is not connected?).";
        if (!S_ISDIR(there.st_mode)) return Quoted(folder) + " is a link to a file, not to a folder.";
        return {};
    }
    if (!S_ISDIR(entry.st_mode)) return Quoted(folder) + " is a file, not a folder.";
    return {};
}

// Whether creating a folder failed because its parent may not be written: an installed copy.
bool ParentNotWritable(int error) {
    // ENOENT and ENOTDIR count too: the parent is missing or is no folder. A full disk does not
    // count, so it is reported and does not move the data elsewhere.
    return error == EACCES || error == EPERM || error == EROFS || error == ENOTDIR || error == ENOENT;
}

}  // namespace

std::string PrepareFolder(const std::string& folder, bool withParents) {
    if (folder.empty()) return "No folder was given.";
    struct stat entry {};
    // A dangling link passes lstat and so never reaches the creation below; ExistingProblem
    // describes it instead.
    if (::lstat(folder.c_str(), &entry) != 0) {
        if (errno != ENOENT) return WriteFailure(errno, folder);
        std::error_code ec;
        if (withParents) {
            fs::create_directories(folder, ec);
        } else if (::mkdir(folder.c_str(), 0777) != 0) {
            ec = std::error_code(errno, std::generic_category());
        }
        if (ec) return WriteFailure(ec.value(), folder);
        // Fills the entry for the check below, which must judge what now stands there, even if
        // something else took the name meanwhile.
        if (::lstat(folder.c_str(), &entry) != 0) return WriteFailure(errno, folder);
    }
    if (std::string problem = ExistingProblem(folder, entry); !problem.empty()) return problem;
    return ProbeFolder(folder);
}

DataFolderChoice ChooseDataFolder(const std::string& besideProgram, const std::string& perUser) {
    struct stat entry {};
    // Only ENOENT and ENOTDIR show that nothing is there. After another error, such as EACCES, a
    // class folder may exist unseen, so the problem is reported and the per-user folder is not
    // used.
    if (::lstat(besideProgram.c_str(), &entry) == 0 || (errno != ENOENT && errno != ENOTDIR))
        return {besideProgram, PrepareFolder(besideProgram), false};
    if (::mkdir(besideProgram.c_str(), 0777) == 0) return {besideProgram, ProbeFolder(besideProgram), false};
    // Kept at once, because later calls may overwrite errno and both messages below need it.
    const int error = errno;
    if (!ParentNotWritable(error)) return {besideProgram, WriteFailure(error, besideProgram), false};
    if (perUser.empty()) {
        return {besideProgram,
                "The program's folder has no data folder, and " + Quoted(besideProgram) +
                    " cannot be made (" + std::generic_category().message(error) +
                    "). There is no home folder (HOME is not set), so there is no folder of your own "
                    "for the data either.",
                false};
    }
    return {perUser, PrepareFolder(perUser, true), true};
}

InstallLayout ThisInstallLayout() {
    return {LERNOVA_INSTALL_BINDIR, LERNOVA_TEACHER_MODULE_DIR, LERNOVA_TEACHER_MODULE_NAME};
}

bool IsInstalledCopy(const std::string& programFolder, const InstallLayout& layout) {
    std::error_code ec;
    // Both paths are resolved before they are compared, so a program started through a linked
    // folder still matches. If resolving fails, the module's place decides.
    const fs::path program = fs::weakly_canonical(programFolder, ec);
    if (!ec && !layout.bindir.empty()) {
        const fs::path bindir = fs::weakly_canonical(layout.bindir, ec);
        if (!ec && program == bindir) return true;
    }
    const fs::path folder(programFolder);
    // Must come before the last test: a module beside the program marks a build or copied folder,
    // even when another lies at the installed place.
    if (fs::exists(folder / layout.moduleName, ec)) return false;
    return fs::exists(folder / layout.moduleFromBin / layout.moduleName, ec);
}

std::string SystemConfigFile() {
    return LERNOVA_SYSTEM_CONFIG_FILE;
}

DataFolderDecision DecideDataFolder(const DataFolderPlaces& places) {
    // A folder named on the command line is the class's folder, whatever is wrong with it.
    DataFolderDecision decision;
    if (!places.commandLine.empty()) {
        decision.choice = {places.commandLine, PrepareFolder(places.commandLine), false};
        return decision;
    }
    if (!places.installed) {
        decision.choice = ChooseDataFolder(places.besideProgram, places.perUser);
        return decision;
    }
    const SystemConfig config = places.configFile.empty() ? SystemConfig{} : ReadSystemConfig(places.configFile);
    if (!config.dataFolder.empty()) {
        decision.choice = {config.dataFolder, PrepareFolder(config.dataFolder), false};
        // Names the configuration file as well, since the folder's own message does not tell where
        // the setting was made.
        if (!decision.choice.problem.empty())
            decision.choice.problem += " The folder is set by data-folder in " + Quoted(places.configFile) + ".";
        return decision;
    }
    if (places.perUser.empty()) {
        decision.choice = {places.besideProgram,
                           "There is no home folder (HOME is not set), so there is no folder of your own for the "
                           "data, and an installed Lernova keeps nothing beside itself.",
                           false};
        // The folder named here lies beside an installed program, so the problem must stay even if
        // that folder becomes writable.
        decision.problemLasts = true;
    } else {
        decision.choice = {places.perUser, PrepareFolder(places.perUser, true), true};
    }
    // Reached only when the configuration gave no folder, so its problem becomes a note and does
    // not block saving.
    if (!config.problem.empty())
        decision.note = config.problem + " Until it is put right, the data are kept in " +
                        Quoted(decision.choice.folder) + ".";
    return decision;
}

std::string PerUserDataFolder(const char* home, const char* xdgDataHome) {
    const auto usable = [](const char* folder) {
        // Relative paths are refused because they would depend on the working folder. Normalizing
        // first also catches disguised roots such as "/tmp/..".
        return folder != nullptr && folder[0] == '/' && fs::path(folder).lexically_normal() != "/";
    };
    fs::path base;
    if (usable(xdgDataHome)) {
        base = xdgDataHome;
    } else if (usable(home)) {
        base = fs::path(home) / ".local" / "share";
    } else {
        return {};
    }
    // With HOME as /home/me and no usable XDG_DATA_HOME this gives
    // /home/me/.local/share/Lernova/data.
    return (base / "Lernova" / "data").lexically_normal().string();
}

std::string PerUserDataFolder() {
    return PerUserDataFolder(std::getenv("HOME"), std::getenv("XDG_DATA_HOME"));
}

std::string SavesRefusedBecause() {
    // Nothing is probed when there is no problem or when it lasts for the run; otherwise each call
    // makes a trial write.
    if (gsDataFolderProblem.empty() || gbDataFolderProblemLasts) return gsDataFolderProblem;
    // With a trailing slash lstat would follow a link and hide it from the ownership check. A lone
    // "/" is kept.
    std::string folder = gsDataPath;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The folder may be created anew here, but not its parents. On failure the reason found at
    // start stays, even if the cause is now another.
    if (PrepareFolder(folder).empty()) gsDataFolderProblem.clear();
    return gsDataFolderProblem;
}

bool WriteBlankPageIfMissing(const std::string& path) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) == 0) return true;
    // Exclusive creation: nothing that appeared meanwhile, a link least of all, is followed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // EEXIST means that something took the name after the lstat, which is as good as finding it
    // there at first.
    if (fd < 0) return errno == EEXIST;
    ShareLikeFolder(fd, fs::path(path).parent_path().string());
    static constexpr char kPage[] = "<HTML></HTML>\r\n";
    // The page is 15 bytes; sizeof also counts the closing zero, which must not reach the file. A
    // short write counts as failure.
    const bool written = ::write(fd, kPage, sizeof kPage - 1) == static_cast<ssize_t>(sizeof kPage - 1);
    // The close stands first so that it runs even when the write failed; otherwise the descriptor
    // would leak.
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace lernova
