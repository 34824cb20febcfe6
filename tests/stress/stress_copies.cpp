// Several real copies on one data folder at once: each copy is a process of its own doing
// random actions with random pauses through the same store procedures the windows call,
// while a reader process polls the files. Every file the reader sees must load, and at the
// end every action must be in the files as the merge rules say.
//
//   stress_copies [--copies N] [--actions N] [--seed N] [--folder DIR] [--runs N]
//                 [--accounts N [--sticky]] [--kills N]
//
// The parent starts the copies and the reader as processes of this same program
// (stress_copies copy ..., stress_copies read ...), waits for them and checks the files.
// With --accounts (as root) the copies run as that many accounts of one group, umask 022,
// on a folder of that group with mode 2775 (3775 with --sticky). With --kills the parent
// kills that many copies at random moments (SIGKILL, so in the middle of a save as often
// as not) and starts a new copy for each; what a killed copy did after its last finished
// save may or may not be in the files, everything before it must be.
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "store/data_files.h"
#include "store/folder_lock.h"
#include "store/sharing.h"
#include "store/store.h"
#include "testing/core/judging.h"

namespace fs = std::filesystem;
using namespace lernova;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// --- one copy -------------------------------------------------------------------------------------

// What a copy did, one line per action, for the parent's check:
//   add NAME | rename OLD NEW | delete NAME | level NAME L | score NAME SUBJECT L S | subject NAME | error TEXT
// and "saved" after each save of the actions before it has returned.
class Journal {
public:
    explicit Journal(const fs::path& path) : out_(path) {}
    template <typename... Parts>
    void Line(const Parts&... parts) {
        ((out_ << parts << ' '), ...);
        out_ << '\n';
        out_.flush();
    }

private:
    std::ofstream out_;
};

int Find(const std::string& name) {
    for (size_t i = 0; i < gStudents.size(); ++i)
        if (gStudents[i].Name == name) return static_cast<int>(i);
    return -1;
}

// The students window closes with `selected` chosen, as frmProfiles does.
SaveResult CloseStudents(int selected) {
    for (Student& student : gStudents) student.IsCurrent = false;
    gnCurrentStudent = selected;
    gStudents[static_cast<size_t>(selected)].IsCurrent = true;
    gsCurrentStudent = gStudents[static_cast<size_t>(selected)].Name;
    gnCurrentLevel = gStudents[static_cast<size_t>(selected)].Level;
    return SaveStudents();
}

int RunCopy(const std::string& folder, int index, int actions, unsigned seed, const fs::path& journalPath) {
    std::mt19937 random(seed);
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    Journal journal(journalPath);
    const auto check = [&](const SaveResult& saved, const char* what) {
        if (!saved) journal.Line("error", what, saved.error);
        for (const std::string& note : saved.notes) journal.Line("error", what, "note:", note);
        journal.Line("saved");
    };

    SetDataPaths(folder);
    LoadTests();
    gnCurrentSubject = 0;
    const LoadResult loaded = LoadStudents();
    if (loaded.outcome == LoadOutcome::Refused) journal.Line("error", "load", loaded.reason);
    check(CloseStudents(0), "start");

    std::vector<std::string> mine;  // this copy's students, alive, by their present names
    int added = 0;
    int subjects = 0;
    for (int action = 0; action < actions; ++action) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        const int kind = pick(100);
        if (kind < 30) {
            // The students window: open, change the roster, close.
            LoadStudents();
            if (mine.empty() || chance(50)) {
                const std::string name = "c" + std::to_string(index) + "-" + std::to_string(added++);
                gStudents[static_cast<size_t>(AddStudent())].Name = name;
                mine.push_back(name);
                journal.Line("add", name);
            } else if (chance(40)) {
                const size_t k = static_cast<size_t>(pick(static_cast<int>(mine.size())));
                const int at = Find(mine[k]);
                if (at >= 0) {
                    const std::string name = mine[k] + "r";
                    gStudents[static_cast<size_t>(at)].Name = name;
                    journal.Line("rename", mine[k], name);
                    mine[k] = name;
                }
            } else if (chance(50)) {
                const size_t k = static_cast<size_t>(pick(static_cast<int>(mine.size())));
                const int at = Find(mine[k]);
                if (at >= 0 && gStudents.size() > 1) {
                    DeleteStudent(at);
                    journal.Line("delete", mine[k]);
                    mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(k));
                }
            } else {
                const size_t k = static_cast<size_t>(pick(static_cast<int>(mine.size())));
                const int at = Find(mine[k]);
                if (at >= 0) {
                    const int level = pick(kLevelCount);
                    gStudents[static_cast<size_t>(at)].Level = static_cast<int16_t>(level);
                    journal.Line("level", mine[k], level);
                }
            }
            const int selected = mine.empty() ? 0 : std::max(0, Find(mine.back()));
            check(CloseStudents(selected), "students window");
        } else if (kind < 85) {
            // A test: a student of this copy's own or one of the shared ones.
            std::string who = !mine.empty() && chance(70) ? mine[static_cast<size_t>(pick(static_cast<int>(mine.size())))]
                                                          : (chance(50) ? "Ann" : "Ben");
            LoadStudents();
            const int at = Find(who);
            if (at < 0) {
                journal.Line("error", "missing", who);
                continue;
            }
            check(CloseStudents(at), "choose student");
            const FolderSync sync = SyncWithFolder();  // before the test
            if (!sync.error.empty()) journal.Line("error", "sync", sync.error);
            for (const std::string& note : sync.notes) journal.Line("error", "sync note", note);
            gnCurrentSubject = pick(gnSubjectCount + 1);
            gnCurrentLevel = pick(kLevelCount);
            const int score = pick(40) - 10;
            StoreTestResult(score);
            journal.Line("score", who, gSubjects[static_cast<size_t>(gnCurrentSubject)].Name, gnCurrentLevel, score);
            check(SaveStudents(), "test");
        } else if (kind < 97 || index != 0) {
            // A level chosen in the main window, for the current student.
            const int level = pick(kLevelCount);
            if (gnCurrentStudent >= 0 && gnCurrentStudent < static_cast<int>(gStudents.size())) {
                gStudents[static_cast<size_t>(gnCurrentStudent)].Level = static_cast<int16_t>(level);
                const std::string& name = gStudents[static_cast<size_t>(gnCurrentStudent)].Name;
                if (std::find(mine.begin(), mine.end(), name) != mine.end()) journal.Line("level", name, level);
                check(SaveStudents(), "level");
            }
        } else {
            // The editor, in copy 0 only: a subject added.
            LockAttempt editing = TryEditorLock(gsDataPath);
            if (!editing.lock.Held()) {
                journal.Line("error", "editor", editing.error);
                continue;
            }
            SyncWithFolder();
            const std::string name = "Sub" + std::to_string(subjects++);
            gnCurrentSubject = AddSubject(name);
            journal.Line("subject", name);
            const BothSaved saved = SaveStudentsAndTests();
            check(saved.students, "add subject");
            check(saved.tests, "add subject");
        }
    }
    journal.Line("done");
    return 0;
}

// --- the reader -------------------------------------------------------------------------------------

// `locked`: each look under the data lock, as the program reads. Without it the reader shows
// that a file is never seen half-written, which holds only where saves replace files by
// rename (in a sticky folder another account's file is rewritten in place, under the lock).
int RunReader(const std::string& folder, const fs::path& stopFile, const fs::path& report, bool locked) {
    const fs::path students = fs::path(folder) / "Skolaro_Students.dat";
    const fs::path tests = fs::path(folder) / "Skolaro_Tests.dat";
    long polls = 0;
    long failures = 0;
    std::string firstFailure;
    while (!fs::exists(stopFile)) {
        std::optional<DataLock> lock;
        if (locked) lock.emplace(folder);
        for (const fs::path& file : {students, tests}) {
            std::ifstream in(file, std::ios::binary);
            if (!in) continue;  // not written yet
            std::ostringstream bytes;
            bytes << in.rdbuf();
            ++polls;
            const std::string reason = file == students ? ReadStudentsFile(bytes.str(), 5).reason
                                                        : ReadTestsFile(bytes.str()).reason;
            if (!reason.empty()) {
                ++failures;
                if (firstFailure.empty()) firstFailure = file.filename().string() + ": " + reason;
            }
        }
    }
    std::ofstream(report) << polls << ' ' << failures << ' ' << firstFailure << '\n';
    return 0;
}

// --- the parent ---------------------------------------------------------------------------------------

struct Expected {
    bool deleted = false;
    int level = -1;  // -1: never set
    std::map<std::pair<std::string, int>, int> last;  // (subject, level) -> score
    std::map<std::pair<std::string, int>, int> high;
    std::map<std::pair<std::string, int>, std::set<int>> all;
};

struct RunFigures {
    int started = 0;    // copies started, the ones started after a kill too
    long kills = 0;
    long uncertain = 0;  // actions a kill cut short: in the files or not
    long temporariesLeft = 0;
    long actions = 0;
    long saves = 0;
    long polls = 0;
    long readerFailures = 0;
    std::vector<std::string> problems;
};

constexpr gid_t kClass = 47200;  // the class's group and its accounts, which need not exist
constexpr uid_t kFirstAccount = 47201;

// Starts this program with `args`; as student account `account` of the class when >= 0.
pid_t Spawn(const std::string& self, const std::vector<std::string>& args, int account = -1) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (account >= 0) {
            const gid_t groups[] = {kClass};
            if (::setgroups(1, groups) != 0 || ::setgid(kClass) != 0 ||
                ::setuid(kFirstAccount + static_cast<uid_t>(account)) != 0)
                ::_exit(126);
            ::umask(022);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(self.c_str()));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(self.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

struct Options {
    int copies = 8;
    int actions = 300;
    int accounts = 0;  // 0: all copies as the user who runs this
    bool sticky = false;
    int kills = 0;
};

RunFigures RunOnce(const std::string& self, const fs::path& root, const Options& options, unsigned seed) {
    RunFigures figures;
    const int copies = options.copies;
    const int actions = options.actions;
    const fs::path data = root / "data";
    fs::remove_all(root);
    fs::create_directories(data);
    if (options.accounts > 0) {
        // The journals are written by every account; the class's folder is the group's.
        fs::permissions(root, fs::perms::all | fs::perms::sticky_bit);
        if (::chown(data.c_str(), 0, kClass) != 0 || ::chmod(data.c_str(), options.sticky ? 03775 : 02775) != 0)
            figures.problems.push_back("the class folder could not be given to the class");
    }

    // The accounts run a copy of this program from the scratch folder: the build tree may lie
    // where only its owner can reach it (a clone under /root).
    std::string program = self;
    if (options.accounts > 0) {
        const fs::path copy = root / "stress_copies";
        std::error_code error;
        fs::copy_file(self, copy, fs::copy_options::overwrite_existing, error);
        if (!error)
            fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec,
                            error);
        if (error) {
            figures.problems.push_back("the program could not be copied for the accounts: " + error.message());
        } else {
            program = copy.string();
        }
    }

    // The class as the first copy leaves it: Ann and Ben.
    ResetStore();
    SetDataPaths(data.string());
    LoadTests();
    LoadStudents();
    gStudents[0].Name = "Ann";
    gStudents[static_cast<size_t>(AddStudent())].Name = "Ben";
    if (!SaveStudents()) figures.problems.push_back("the first roster could not be saved");
    ResetStore();

    const fs::path stop = root / "stop";
    const pid_t reader = Spawn(self, {"read", data.string(), stop.string(), (root / "reader.txt").string(),
                                      options.sticky ? "locked" : "free"});
    std::map<pid_t, int> running;  // process -> copy number
    std::set<int> killed;
    const auto start = [&](int c, int count) {
        const int account = options.accounts > 0 ? c % options.accounts : -1;
        running[Spawn(program,
                      {"copy", data.string(), std::to_string(c), std::to_string(count),
                       std::to_string(seed * 100 + static_cast<unsigned>(c)),
                       (root / ("copy" + std::to_string(c) + ".txt")).string()},
                      account)] = c;
        ++figures.started;
    };
    for (int c = 0; c < copies; ++c) start(c, actions);
    std::mt19937 random(seed);
    while (!running.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + random() % 90));
        if (figures.kills < options.kills && random() % 2 == 0) {
            auto victim = running.begin();
            std::advance(victim, static_cast<long>(random() % running.size()));
            ::kill(victim->first, SIGKILL);
            ::waitpid(victim->first, nullptr, 0);
            killed.insert(victim->second);
            running.erase(victim);
            ++figures.kills;
            start(copies + static_cast<int>(figures.kills) - 1, actions / 2);  // another copy takes its place
        }
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            if (::waitpid(it->first, &status, WNOHANG) != it->first) {
                ++it;
                continue;
            }
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                figures.problems.push_back("copy " + std::to_string(it->second) + " did not end well");
            it = running.erase(it);
        }
    }
    std::ofstream(stop) << "stop\n";
    int status = 0;
    ::waitpid(reader, &status, 0);
    {
        std::istringstream report(ReadAll(root / "reader.txt"));
        std::string first;
        report >> figures.polls >> figures.readerFailures;
        std::getline(report, first);
        if (figures.readerFailures > 0) figures.problems.push_back("the reader could not load" + first);
        if (figures.polls == 0) figures.problems.push_back("the reader saw no file");
    }

    // What the journals say must be in the files.
    std::map<std::string, Expected> expected;  // by final name; shared students by their name
    std::map<std::string, std::string> finalName;
    std::vector<std::string> subjectsAdded;
    std::set<std::string> unsure;  // students a kill left in doubt: not checked
    std::set<std::string> unsureSubjects;
    std::map<std::string, std::set<int>> mayBeHigh;  // shared students: (subject level) -> cut scores
    for (int c = 0; c < figures.started; ++c) {
        std::istringstream lines(ReadAll(root / ("copy" + std::to_string(c) + ".txt")));
        bool done = false;
        std::vector<std::vector<std::string>> entries;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::vector<std::string> parts;
            for (std::string w; words >> w;) parts.push_back(w);
            if (parts.empty()) continue;
            if (parts[0] == "done") done = true;
            if (parts[0] == "error") figures.problems.push_back("copy " + std::to_string(c) + ": " + line);
            entries.push_back(parts);
        }
        if (!done && killed.count(c) == 0) figures.problems.push_back("copy " + std::to_string(c) + " did not finish");
        // What a killed copy did after its last finished save may or may not have landed.
        size_t sure = entries.size();
        if (killed.count(c) != 0) {
            sure = 0;
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i][0] == "saved") sure = i + 1;
        }
        // Renames are followed forward, so every line can be put under the final name.
        std::map<std::string, std::string> renamedTo;
        for (const auto& e : entries)
            if (e[0] == "rename") renamedTo[e[1]] = e[2];
        const auto last = [&](std::string name) {
            while (renamedTo.count(name) != 0) name = renamedTo[name];
            return name;
        };
        for (size_t i = sure; i < entries.size(); ++i) {
            const auto& e = entries[i];
            if (e[0] == "saved" || e[0] == "error") continue;
            ++figures.uncertain;
            if (e[0] == "subject") unsureSubjects.insert(e[1]);
            if (e[0] == "score" && (e[1] == "Ann" || e[1] == "Ben")) {
                mayBeHigh[e[1] + " " + e[2] + " " + e[3]].insert(std::stoi(e[4]));
                continue;
            }
            if (e.size() > 1) {
                unsure.insert(e[1]);  // a rename cut short leaves the old name
                unsure.insert(last(e[1]));
            }
        }
        entries.resize(sure);
        for (const auto& e : entries) {
            if (e[0] != "done" && e[0] != "error" && e[0] != "saved") ++figures.actions;
            if (e[0] == "add") expected[last(e[1])];
            if (e[0] == "delete") expected[last(e[1])].deleted = true;
            if (e[0] == "level") expected[last(e[1])].level = std::stoi(e[2]);
            if (e[0] == "subject") subjectsAdded.push_back(e[1]);
            if (e[0] == "score") {
                const std::string who = e[1] == "Ann" || e[1] == "Ben" ? e[1] : last(e[1]);
                Expected& x = expected[who];
                const auto key = std::make_pair(e[2], std::stoi(e[3]));
                const int score = std::stoi(e[4]);
                if (who != "Ann" && who != "Ben") x.level = key.second;  // a test sets the level
                x.last[key] = score;
                x.high[key] = std::max(x.high.count(key) ? x.high[key] : 0, score);
                x.all[key].insert(score);
            }
        }
    }

    SetDataPaths(data.string());
    const ReadOutcome<TestsContent> tests = ReadTestsFile(ReadAll(data / "Skolaro_Tests.dat"));
    std::vector<std::string> subjects = BuiltInSubjectNames();
    if (tests.content) subjects = SubjectNames(tests.content->subjects);
    for (const std::string& name : subjectsAdded)
        if (unsureSubjects.count(name) == 0 && std::find(subjects.begin(), subjects.end(), name) == subjects.end())
            figures.problems.push_back("the subject " + name + " is missing");
    const ReadOutcome<StudentsContent> students =
        ReadStudentsFile(ReadAll(data / "Skolaro_Students.dat"), static_cast<int32_t>(subjects.size()) - 1);
    if (!students.content) {
        figures.problems.push_back("the students file does not load: " + students.reason);
        return figures;
    }
    std::map<std::string, int> count;
    for (const Student& s : students.content->students) ++count[s.Name];
    for (const char* shared : {"Ann", "Ben"})
        if (count[shared] != 1) figures.problems.push_back(std::string(shared) + " is not there once");
    for (const auto& [name, x] : expected) {
        const bool shared = name == "Ann" || name == "Ben";
        if (unsure.count(name) != 0) continue;
        if (x.deleted) {
            if (count[name] != 0) figures.problems.push_back(name + " was deleted but is there");
            continue;
        }
        if (count[name] != 1) {
            figures.problems.push_back(name + " is there " + std::to_string(count[name]) + " times");
            continue;
        }
        const Student* student = nullptr;
        for (const Student& s : students.content->students)
            if (s.Name == name) student = &s;
        if (!shared && x.level >= 0 && student->Level != x.level)
            figures.problems.push_back(name + " has level " + std::to_string(student->Level) + ", not " +
                                       std::to_string(x.level));
        for (const auto& [key, score] : x.last) {
            const int s = static_cast<int>(std::find(subjects.begin(), subjects.end(), key.first) - subjects.begin());
            if (s >= static_cast<int>(subjects.size())) {
                figures.problems.push_back("no subject " + key.first);
                continue;
            }
            const StudentResult& result = student->Results.at(static_cast<size_t>(s));
            const int lastOnDisk = result.LastScore.at(static_cast<size_t>(key.second));
            const int highOnDisk = result.HighScore.at(static_cast<size_t>(key.second));
            const std::string where = name + " in " + key.first + " at level " + std::to_string(key.second);
            const std::set<int>& cut = mayBeHigh[name + " " + key.first + " " + std::to_string(key.second)];
            const bool cutHigh = highOnDisk > x.high.at(key) && cut.count(highOnDisk) != 0;
            if (highOnDisk != x.high.at(key) && !cutHigh)
                figures.problems.push_back(where + ": high " + std::to_string(highOnDisk) + ", not " +
                                           std::to_string(x.high.at(key)));
            // Only this copy tests its own students, so their newest score is known; the
            // shared ones' newest is one of the scores taken.
            if (!shared && lastOnDisk != score)
                figures.problems.push_back(where + ": last " + std::to_string(lastOnDisk) + ", not " +
                                           std::to_string(score));
            if (shared && x.all.at(key).count(lastOnDisk) == 0 && cut.count(lastOnDisk) == 0)
                figures.problems.push_back(where + ": last " + std::to_string(lastOnDisk) + " was never scored");
        }
    }
    // Nobody else is there.
    for (const auto& [name, n] : count)
        if (name != "Ann" && name != "Ben" && expected.count(name) == 0 && unsure.count(name) == 0)
            figures.problems.push_back(name + " is there without being added");
    // A killed copy's temporary goes at the next save of its file, which may not come in a run.
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string file = entry.path().filename().string();
        if (file.find(".tmp-") != std::string::npos) ++figures.temporariesLeft;
        if (file.find(".stale") != std::string::npos) figures.problems.push_back("left behind: " + file);
    }
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string self = fs::canonical("/proc/self/exe").string();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "copy" && args.size() == 6)
        return RunCopy(args[1], std::stoi(args[2]), std::stoi(args[3]),
                       static_cast<unsigned>(std::stoul(args[4])), args[5]);
    if (!args.empty() && args[0] == "read" && args.size() == 5)
        return RunReader(args[1], args[2], args[3], args[4] == "locked");

    Options options;
    int runs = 1;
    unsigned seed = static_cast<unsigned>(std::random_device{}());
    // Memory-backed when there is such a place: the figures are the merging's, not the disk's.
    const fs::path scratch = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path folder = scratch / ("lernova_stress_" + std::to_string(::getpid()));
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--sticky") {
            options.sticky = true;
            --i;  // a flag without a value
            continue;
        }
        if (args[i] == "--copies") options.copies = std::stoi(args[i + 1]);
        if (args[i] == "--actions") options.actions = std::stoi(args[i + 1]);
        if (args[i] == "--accounts") options.accounts = std::stoi(args[i + 1]);
        if (args[i] == "--kills") options.kills = std::stoi(args[i + 1]);
        if (args[i] == "--runs") runs = std::stoi(args[i + 1]);
        if (args[i] == "--seed") seed = static_cast<unsigned>(std::stoul(args[i + 1]));
        if (args[i] == "--folder") folder = args[i + 1];
    }
    for (const std::string& arg : args) options.sticky = options.sticky || arg == "--sticky";  // also last
    if (options.accounts > 0 && ::geteuid() != 0) {
        std::printf("several accounts need root, to switch to them\n");
        return 77;  // skipped
    }
    int failedRuns = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const RunFigures figures = RunOnce(self, folder, options, seed + static_cast<unsigned>(run));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("run %d (seed %u): %d copies (%d started), %d accounts, %ld actions checked, %ld kills, "
                    "%ld actions cut by a kill, %ld temporaries left, %ld polls, %ld reader failures, %zu lost or wrong, "
                    "%.1f s\n",
                    run + 1, seed + static_cast<unsigned>(run), options.copies, figures.started,
                    std::max(options.accounts, 1), figures.actions, figures.kills, figures.uncertain,
                    figures.temporariesLeft, figures.polls,
                    figures.readerFailures, figures.problems.size(), seconds);
        for (size_t p = 0; p < figures.problems.size() && p < 20; ++p)
            std::printf("  %s\n", figures.problems[p].c_str());
        if (!figures.problems.empty()) {
            ++failedRuns;
        } else {
            fs::remove_all(folder);
        }
    }
    std::printf("%d of %d runs failed\n", failedRuns, runs);
    return failedRuns == 0 ? 0 : 1;
}
