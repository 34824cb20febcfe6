// Loading and saving with other copies on the folder: every read-merge-write of the data
// files under the data lock, the daily backup, and taking in the other copies' work at the
// natural moments (sharing.h).
#include <sys/stat.h>

#include <ctime>
#include <optional>

#include "store/backups.h"
#include "store/data_files.h"
#include "store/data_folder.h"
#include "store/folder_lock.h"
#include "store/safe_write.h"
#include "store/sharing.h"
#include "store/store.h"

namespace lernova {

namespace {

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size,
                     int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec};
}

// The subjects the students file's results belong to: those of the tests file on disk, the
// built-in ones when there is none, the store's own when it cannot be read.
std::vector<std::string> DiskSubjects() {
    const std::optional<FileStamp> stamp = StampOf(gsTestsFile);
    if (!stamp) return BuiltInSubjectNames();
    if (gChanges.namesStamp == stamp) return gChanges.diskSubjects;
    std::vector<std::string> names;
    const FileReadResult read =
        ReadFileWith(gsTestsFile, [&](ByteReader& in) { names = ReadTestsSubjectNames(in); });
    if (read.status != FileRead::Read) return SubjectNames(gSubjects);
    gChanges.namesStamp = stamp;
    gChanges.diskSubjects = names;
    return names;
}

enum class OnDisk { Missing, Read, Damaged, Unreadable };

struct StudentsOnDisk {
    OnDisk state = OnDisk::Missing;
    StudentsContent content;
    std::string reason;
};

StudentsOnDisk ReadStudentsOnDisk(size_t subjectCount) {
    StudentsOnDisk disk;
    const FileReadResult read = ReadFileWith(gsStudentsFile, [&](ByteReader& in) {
        disk.content = ReadStudentsFile(in, static_cast<int32_t>(subjectCount) - 1);
    });
    switch (read.status) {
        case FileRead::Missing:
            disk.state = OnDisk::Missing;
            break;
        case FileRead::Read:
            disk.state = OnDisk::Read;
            break;
        case FileRead::Refused:
            disk.state = OnDisk::Damaged;
            disk.reason = read.reason;
            break;
        case FileRead::Unreadable:
            disk.state = OnDisk::Unreadable;
            disk.reason = read.reason;
            break;
    }
    // A file that cannot be read now is not saved over until it can be read again.
    if (disk.state == OnDisk::Unreadable) {
        HoldFile(gsStudentsFile, disk.reason);
    } else {
        ReleaseFile(gsStudentsFile);
    }
    return disk;
}

// Students set in the store by hand (tests, a fresh roster) become this copy's own.
void GiveIds() {
    for (Student& student : gStudents)
        if (student.Id == 0) student.Id = NewStudentId();
}

// What a missing students file gives: one unnamed student, current, at level K.
void MakeFreshRoster() {
    gnCurrentSubject = 0;
    gbShowByStudent = true;
    gsCurrentSubject = "Arithmetic";
    Student student;
    student.IsCurrent = true;
    student.Results = FreshResults();
    student.Id = NewStudentId();
    gStudents.clear();
    gStudents.push_back(std::move(student));
    gnCurrentStudent = 0;
}

// Saves wait while the data folder has the problem the user was told of at start.
std::optional<SaveResult> SavesRefused() {
    std::string refused = SavesRefusedBecause();
    if (refused.empty()) return std::nullopt;
    return SaveResult{false, std::move(refused), true};
}

SaveResult WriteStudentsContent(const StudentsContent& content) {
    if (const auto refused = SavesRefused()) return *refused;
    if (content.students.empty())
        return SaveResult{false, "The students were not saved because the list is empty."};
    const std::string backup = BackupProblemToTell(gsDataPath, std::time(nullptr));
    SaveResult saved =
        WriteFileSafely(gsStudentsFile, [&](ByteWriter& out) { WriteStudentsFile(out, ViewOf(content)); });
    if (!backup.empty()) saved.notes.push_back(backup);
    return saved;
}

// One read-merge-write of the students file; the caller holds the data lock. With
// `install`, the result becomes the store's students (the others' work is shown); the
// file is then written only when this copy had changes.
struct StudentsSync {
    SaveResult saved;
    OnDisk found = OnDisk::Missing;
    std::string reason;  // why the file on disk could not be used
    std::string keptAs;  // where a damaged file was put
};

StudentsSync SyncStudentsLocked(bool withShapes, bool install, bool takeSettings) {
    StudentsSync sync;
    GiveIds();
    const std::vector<std::string> subjects = SubjectNames(gSubjects);
    const std::vector<std::string> disk = withShapes ? subjects : DiskSubjects();
    StudentsOnDisk onDisk = ReadStudentsOnDisk(disk.size());
    sync.found = onDisk.state;
    sync.reason = onDisk.reason;
    if (onDisk.state == OnDisk::Unreadable) {
        sync.saved = SaveResult{false, "The students file could not be read (" + onDisk.reason +
                                           "), so nothing was saved over it."};
        return sync;
    }
    if (onDisk.state == OnDisk::Damaged) {
        std::string asideError;
        sync.keptAs = SetAside(gsStudentsFile, asideError);
        if (sync.keptAs.empty()) {
            sync.saved = SaveResult{false, "The students file is damaged (" + onDisk.reason + ") " + asideError +
                                               " Nothing was saved over it."};
            return sync;
        }
    }
    const bool read = onDisk.state == OnDisk::Read;
    const Mine mine{gStudents, gbShowByStudent, gnCurrentSubject, subjects};
    MergeOutcome merged = MergeStudents(read ? &onDisk.content : nullptr, disk, mine, gChanges, withShapes);
    if (!install || !read || !(merged.file == onDisk.content)) {
        sync.saved = WriteStudentsContent(merged.file);
        if (!sync.saved) return sync;  // the changes wait for the next save
    }
    sync.saved.notes.insert(sync.saved.notes.begin(), merged.notes.begin(), merged.notes.end());
    if (install) {
        InstallMerged(merged, takeSettings);
        if (withShapes) gChanges.shapes.clear();
    } else {
        Rebase(gChanges, mine, merged, withShapes);
    }
    return sync;
}

// Takes in the tests file when another copy's editor changed it. True when the store's
// subjects or questions changed. The students' results follow their subjects by name.
bool SyncTestsLocked() {
    if (gChanges.testsUnsaved) return false;  // this copy's own edits wait to be written
    const std::optional<FileStamp> stamp = StampOf(gsTestsFile);
    if (!stamp || stamp == gChanges.testsStamp) return false;
    TestsContent content;
    const FileReadResult read = ReadFileWith(gsTestsFile, [&](ByteReader& in) { content = ReadTestsFile(in); });
    if (read.status != FileRead::Read) return false;  // the store's tests stay in use
    gChanges.testsStamp = stamp;
    if (content == TestsContent{gSubjects, gnMaxQuestion, gSubjectQuestions, gSubjectLevels, gnLow1, gnHigh1,
                                gnLow2, gnHigh2, gsOperations, gbSwitch})
        return false;

    const std::vector<std::string> before = SubjectNames(gSubjects);
    const SubjectKey current = KeyOfSubject(before, gnCurrentSubject);
    InstallTests(std::move(content));
    const std::vector<std::string> after = SubjectNames(gSubjects);
    const std::vector<int> was = PlacesIn(before, after);
    for (Student& student : gStudents) student.Results = Remapped(student.Results, was);
    const int now = FindSubject(after, current);
    gnCurrentSubject = now >= 0 ? now : 0;
    gsCurrentSubject = gSubjects[static_cast<size_t>(gnCurrentSubject)].Name;
    return true;
}

SaveResult LockFailed(const DataLock& lock) {
    return SaveResult{false, lock.Error()};
}

}  // namespace

void NoteTestsOnDisk() {
    gChanges.testsStamp = StampOf(gsTestsFile);
    gChanges.testsUnsaved = false;
}

void ForgetFolderState() {
    gChanges = ChangeLog{};
}

LoadResult LoadStudents() {
    LoadResult result;
    try {
        const DataLock lock(gsDataPath);
        // A folder that cannot be written is still read; its saves are refused further on.
        if (!lock && !gStudents.empty() && SavesRefusedBecause().empty()) {
            result.notes.push_back(lock.Error() + " The students shown are this copy's own.");
            return result;
        }
        SyncTestsLocked();
        const bool first = !gChanges.known || gStudents.empty();
        if (gStudents.empty()) {
            // Nothing of this copy's own to keep: the file is taken as it is, and whatever
            // this copy knew of it before is history.
            const ChangeLog fresh;
            gChanges.known = false;
            gChanges.students = fresh.students;
            gChanges.events = fresh.events;
            const std::vector<std::string> disk = DiskSubjects();
            StudentsOnDisk onDisk = ReadStudentsOnDisk(disk.size());
            if (onDisk.state == OnDisk::Read) {
                MergeOutcome adopted;
                adopted.file = std::move(onDisk.content);
                adopted.subjects = disk;
                InstallMerged(adopted, true);
                return result;
            }
            MakeFreshRoster();
            if (onDisk.state == OnDisk::Unreadable) {
                // The file is still there and may be fine: the roster stays in memory only.
                result.outcome = LoadOutcome::Unreadable;
                result.reason = onDisk.reason;
                return result;
            }
        }
        const StudentsSync sync = SyncStudentsLocked(false, true, first);
        switch (sync.found) {
            case OnDisk::Read:
                result.outcome = LoadOutcome::Loaded;
                break;
            case OnDisk::Missing:
                result.outcome = first ? LoadOutcome::CreatedFresh : LoadOutcome::Loaded;
                break;
            case OnDisk::Damaged:
                result.outcome = LoadOutcome::Refused;
                result.reason = sync.reason;
                result.keptAs = sync.keptAs;
                break;
            case OnDisk::Unreadable:
                result.outcome = LoadOutcome::Unreadable;
                result.reason = sync.reason;
                return result;  // this copy's students stay in memory, the file as it is
        }
        if (!sync.saved && !sync.saved.toldAtStart) result.saveError = sync.saved.error;
        result.notes = sync.saved.notes;
    } catch (const std::exception& e) {
        result.outcome = LoadOutcome::Refused;
        result.reason = std::string("The students could not be loaded (") + e.what() + ").";
        if (gStudents.empty()) {
            try {
                MakeFreshRoster();
            } catch (...) {
            }
        }
    }
    return result;
}

SaveResult SaveStudents() {
    try {
        if (const auto refused = SavesRefused()) return *refused;
        if (gStudents.empty()) return SaveResult{false, "The students were not saved because the list is empty."};
        const DataLock lock(gsDataPath);
        if (!lock) return LockFailed(lock);
        return SyncStudentsLocked(false, false, false).saved;
    } catch (const std::exception& e) {
        return SaveResult{false, std::string("The students could not be saved (") + e.what() + ")."};
    }
}

SaveResult SaveTests() {
    if (const auto refused = SavesRefused()) {
        gChanges.testsUnsaved = true;
        return *refused;
    }
    try {
        const DataLock lock(gsDataPath);
        if (!lock) {
            gChanges.testsUnsaved = true;
            return LockFailed(lock);
        }
        const std::string backup = BackupProblemToTell(gsDataPath, std::time(nullptr));
        SaveResult saved = WriteTestsNow();
        if (!backup.empty()) saved.notes.push_back(backup);
        if (!saved) {
            gChanges.testsUnsaved = true;
            return saved;
        }
        NoteTestsOnDisk();
        if (!gChanges.shapes.empty()) {
            // Subjects were added or deleted: the scores in the students file move with them.
            // Without a file there is nothing to move; it will be written for these subjects.
            if (gStudents.empty() || !StampOf(gsStudentsFile)) {
                gChanges.shapes.clear();
            } else {
                const StudentsSync students = SyncStudentsLocked(true, false, false);
                if (!students.saved) {
                    saved.ok = false;
                    saved.error = students.saved.error;
                }
                saved.notes.insert(saved.notes.end(), students.saved.notes.begin(), students.saved.notes.end());
            }
        }
        return saved;
    } catch (const std::exception& e) {
        gChanges.testsUnsaved = true;
        return SaveResult{false, std::string("The tests could not be saved (") + e.what() + ")."};
    }
}

BothSaved SaveStudentsAndTests() {
    BothSaved both;
    if (const auto refused = SavesRefused()) {
        gChanges.testsUnsaved = true;
        both.students = both.tests = *refused;
        return both;
    }
    try {
        const DataLock lock(gsDataPath);
        if (!lock) {
            both.students = both.tests = LockFailed(lock);
            gChanges.testsUnsaved = true;
            return both;
        }
        const std::string backup = BackupProblemToTell(gsDataPath, std::time(nullptr));
        both.tests = WriteTestsNow();
        if (!backup.empty()) both.tests.notes.push_back(backup);
        if (both.tests) {
            NoteTestsOnDisk();
        } else {
            gChanges.testsUnsaved = true;
        }
        // The results move with the subjects only when the tests file has them too.
        if (!gStudents.empty()) both.students = SyncStudentsLocked(both.tests.ok, false, false).saved;
    } catch (const std::exception& e) {
        both.students = both.tests = SaveResult{false, std::string("The data could not be saved (") + e.what() + ")."};
    }
    return both;
}

FolderSync SyncWithFolder() {
    FolderSync sync;
    try {
        const DataLock lock(gsDataPath);
        if (!lock && SavesRefusedBecause().empty()) {
            sync.error = lock.Error();
            return sync;
        }
        const uint32_t student =
            gnCurrentStudent >= 0 && gnCurrentStudent < static_cast<int32_t>(gStudents.size())
                ? gStudents[static_cast<size_t>(gnCurrentStudent)].Id
                : 0;
        const SubjectKey subject = KeyOfSubject(SubjectNames(gSubjects), gnCurrentSubject);
        sync.testsChanged = SyncTestsLocked();
        sync.subjectGone = FindSubject(SubjectNames(gSubjects), subject) < 0;
        if (sync.subjectGone) sync.goneSubject = subject.name;
        if (!gStudents.empty()) {
            const std::string name =
                student != 0 ? gStudents[static_cast<size_t>(gnCurrentStudent)].Name : std::string();
            const StudentsSync students = SyncStudentsLocked(false, true, false);
            if (!students.saved && !students.saved.toldAtStart) sync.error = students.saved.error;
            sync.notes = students.saved.notes;
            bool found = false;
            for (const Student& s : gStudents) found = found || s.Id == student;
            if (student != 0 && !found) {
                sync.studentGone = true;
                sync.goneStudent = name;
            }
        }
    } catch (const std::exception& e) {
        sync.error = std::string("The data folder could not be read (") + e.what() + ").";
    }
    return sync;
}

}  // namespace lernova
