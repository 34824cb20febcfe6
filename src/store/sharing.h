// Several copies of the program on one data folder. No copy writes its whole memory over
// the students file: each keeps what its user did since it last read or wrote the file (the
// changes below) and a save applies those changes to the file as it is on disk, under the
// folder's data lock (folder_lock.h). Students and subjects are matched by their ids
// (identity.h); a change to a student or a subject that another copy deleted is dropped,
// with a note for the user.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/data_files.h"
#include "store/identity.h"
#include "store/store.h"

namespace lernova {

// What this copy knew of a student when it last read or wrote the file.
struct StudentBase {
    std::string fileName;  // its name in the file then
    std::string name;      // its name and level in this copy then, to see what changed since
    int16_t level = 0;
};

// The results of students at one moment, by student, for the subjects named.
struct ResultsAt {
    std::vector<Identity> subjects;
    std::unordered_map<Identity, std::vector<StudentResult>> students;
};

struct ChangeEvent {
    enum class Kind { Score, ResetStudent, ResetAll };
    Kind kind = Kind::Score;
    Identity student = 0;  // none for ResetAll
    NamedId subject;       // Score only; the name for a note
    int level = 0;
    int16_t score = 0;
    // Resets: the folder's results with this copy's unsaved work when the reset was clicked.
    // What differs from them at the save, another copy stored afterwards, and it stays. None
    // when the folder could not be read then: the reset takes everything.
    std::optional<ResultsAt> before;
};

// A subject added or deleted in the editor, at its place in the subjects of the time.
struct ShapeChange {
    bool added = false;
    int index = 0;
};

// Which version of a file is on disk: every save renames a new file into place.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t changed = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

// What this copy knows of the folder's files and what its user did since.
struct ChangeLog {
    std::optional<FileStamp> testsStamp;  // the version of the tests file the store holds
    bool testsUnsaved = false;            // the store holds edits the tests file does not have yet
    std::optional<FileStamp> namesStamp;  // the version `diskNames` were read from
    std::vector<std::string> diskNames;

    bool known = false;  // the students file has been read or written by this copy
    std::unordered_map<Identity, StudentBase> students;
    std::vector<ChangeEvent> events;  // in the order they happened
    std::vector<ShapeChange> shapes;  // waiting for the tests file to be written with them
    bool showByStudent = true;
    Identity currentSubject = 0;
    Identity currentStudent = 0;
};

inline ChangeLog gChanges;

std::vector<std::string> SubjectNames(const std::vector<Subject>& subjects);
// The subjects as ids with their names.
std::vector<NamedId> SubjectRefs(const std::vector<Subject>& subjects);
// The index of the subject `id` in `subjects`, or -1.
int FindSubject(const std::vector<NamedId>& subjects, Identity id);
// For each subject of `source`, its index in `target`, or -1.
std::vector<int> PlacesIn(const std::vector<NamedId>& target, const std::vector<NamedId>& source);
// Results for the subjects `places` came from: entry i is results[places[i]], zeroed where
// that place is -1 or beyond `results`.
std::vector<StudentResult> Remapped(const std::vector<StudentResult>& results,
                                    const std::vector<int>& places);

// Recorded by the store's procedures as the user acts.
void NoteScore(const Student& student, int subject, int level, int16_t score);
void NoteReset(const Student* student);  // nullptr: every student
void NoteSubjectAdded(int index);
void NoteSubjectDeleted(int index);

// This copy's side of a merge.
struct Mine {
    const std::vector<Student>& students;
    bool showByStudent;
    int currentSubject;                     // index into `subjects`
    const std::vector<NamedId>& subjects;  // this copy's subjects
};

struct MergeOutcome {
    StudentsContent file;               // what to write; every student has its Id
    std::vector<NamedId> subjects;      // the subjects `file` is written for
    std::vector<std::string> notes;     // changes that were dropped, for the user
    // Students this copy named while another copy gave the same unnamed student another name
    // (the first start of a lab): each is kept as a student of its own under a new Id.
    std::vector<std::pair<Identity, Identity>> newIds;  // old, new
};

// Applies `log` to `file` (nullptr: there is no file, so this copy's students are all of it).
// The file's students carry their Ids (identity.h), and everything is matched by them.
// `diskSubjects` are the subjects the file's results belong to; with `withShapes`, the
// added and deleted subjects of the log are applied too and the result belongs to this
// copy's subjects (the tests file is written with them under the same lock).
MergeOutcome MergeStudents(const StudentsContent* file, const std::vector<NamedId>& diskSubjects,
                           const Mine& mine, const ChangeLog& log, bool withShapes);
// Gives this copy's students the new Ids of `outcome`.
void TakeNewIds(std::vector<Student>& students, const MergeOutcome& outcome);

// After `outcome` was written: what this copy knows of the file now. The events are done.
void Rebase(ChangeLog& log, const Mine& mine, const MergeOutcome& outcome, bool withShapes);

// Takes `outcome` into the store as this copy's students: their results in the order of
// the store's subjects, this copy's current student kept (by Id) where it still is.
// `takeSettings` also takes the file's current subject and view.
void InstallMerged(const MergeOutcome& outcome, bool takeSettings);

// The folder's results with this copy's unsaved work applied, for a reset (under the data
// lock); none when the folder cannot be read now.
std::optional<ResultsAt> FolderResultsNow();

// What the other copies did, taken in at a natural moment (before a test, when the editor
// opens): under the data lock, the tests file when another copy's editor changed it, then
// the students file with this copy's changes applied (and saved when there were any).
struct FolderSync {
    bool testsChanged = false;  // the subjects, questions or settings are new: refill the lists
    bool subjectGone = false;   // the current subject was deleted on another computer
    std::string goneSubject;
    bool studentGone = false;  // the current student was deleted on another computer
    std::string goneStudent;
    std::vector<std::string> notes;  // this copy's changes that could not be kept
    std::string error;               // why the folder could not be read or written
};
FolderSync SyncWithFolder();

// The store holds the tests file as it is on disk now (after loading or saving it).
void NoteTestsOnDisk();
// Forgets what this copy knew of the folder (ResetStore).
void ForgetFolderState();

}  // namespace lernova
