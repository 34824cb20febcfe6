// Where the data files live, and the blank page the help windows load.
#pragma once

#include <string>

namespace lernova {

// Creates `folder` when missing (with its parents when `withParents`) and checks that files
// can be written in it. Returns an empty string on success, otherwise what is wrong, in
// plain words that name the folder. Writes nothing through a link that somebody else
// planted and leaves no file behind, whatever fails.
std::string PrepareFolder(const std::string& folder, bool withParents = false);

struct DataFolderChoice {
    std::string folder;    // where the data files are, or would be
    std::string problem;   // empty when files can be written there; otherwise what is wrong
    bool perUser = false;  // the per-user folder was chosen
};

// The data folder. `besideProgram` (the program folder's "data") whenever it exists in any
// form or can be created: a class keeps one folder, and one that cannot be written is
// reported, never replaced. Only a program folder that has no data folder and cannot have
// one (an installed copy) uses `perUser`; when that is empty (no home folder) there is none,
// and the problem says so.
DataFolderChoice ChooseDataFolder(const std::string& besideProgram, const std::string& perUser);

// Where an installed copy lies: `bindir` (absolute) the folder it is installed in, and
// `moduleFromBin` its teacher's module relative to that folder. A build folder, or a folder
// the program was copied into with its module, has `moduleName` beside the program.
struct InstallLayout {
    std::string bindir;
    std::string moduleFromBin;
    std::string moduleName;
};
InstallLayout ThisInstallLayout();  // as this program was built
// Whether the program in `programFolder` is installed: in the folder it was built for, or
// with its module where installing puts it and not beside it. An installed copy never
// writes beside itself.
bool IsInstalledCopy(const std::string& programFolder, const InstallLayout& layout);

// The system-wide configuration file this program reads when it is installed.
std::string SystemConfigFile();

struct DataFolderPlaces {
    std::string commandLine;    // --data-folder, absolute; empty when not given
    std::string besideProgram;  // the program folder's "data"
    std::string perUser;        // PerUserDataFolder()
    bool installed = false;     // IsInstalledCopy
    std::string configFile;     // read by an installed copy only
};

struct DataFolderDecision {
    DataFolderChoice choice;
    bool problemLasts = false;  // the problem stays for this run: nothing may be written beside
                                // an installed program, even once it could be
    std::string note;           // to tell at start although saving works (a broken configuration)
};

// The data folder, in this order: the command line's folder, whatever is wrong with it; for
// an installed copy the configuration file's data-folder (a class folder that cannot be used
// is named, never replaced), else the per-user folder; for any other copy ChooseDataFolder.
DataFolderDecision DecideDataFolder(const DataFolderPlaces& places);

// The per-user data folder: XDG_DATA_HOME or HOME/.local/share, then "Lernova/data".
// Empty when neither gives an absolute folder other than the file system's root.
std::string PerUserDataFolder(const char* home, const char* xdgDataHome);
std::string PerUserDataFolder();  // from the environment

// Why saves cannot be made in the data folder now, or empty. While the folder had a problem
// at start, each call looks again, so that saving starts once the cause is gone.
std::string SavesRefusedBecause();

// Writes "<HTML></HTML>" and CR LF when nothing is there by that name (a link, even a
// dangling one, is left as it is); an existing file is left as it is. Returns false when it
// had to be written and could not be; a failed write leaves no file.
bool WriteBlankPageIfMissing(const std::string& path);

}  // namespace lernova
