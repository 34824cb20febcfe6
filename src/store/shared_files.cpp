// Loading and saving with other copies on the folder: every read-merge-write of the data
// files under the data lock, the daily backup, and taking in the other copies' work at the
// natural moments (sharing.h).
#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <unordered_set>

#include "store/backups.h"
#include "store/data_files.h"
#include "store/data_folder.h"
#include "store/folder_lock.h"
#include "store/identity.h"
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
// built-in ones when there is none, the store's own when it cannot be read; their ids from
// the folder's ids file.
std::vector<NamedId> DiskSubjects(const IdsContent& ids) {
    const std::optional<FileStamp> stamp = StampOf(gsTestsFile);
    std::vector<std::string> names;
    if (!stamp) {
        names = BuiltInSubjectNames();
    } else if (gChanges.namesStamp == stamp) {
        names = gChanges.diskNames;
    } else {
        const FileReadResult read =
            ReadFileWith(gsTestsFile, [&](ByteReader& in) { names = ReadTestsSubjectNames(in); });
        if (read.status != FileRead::Read) return SubjectRefs(gSubjects);
        gChanges.namesStamp = stamp;
        gChanges.diskNames = names;
    }
    const std::vector<Identity> found = AlignIds(ids.subjects, names, IdKind::Subject);
    std::vector<NamedId> subjects;
    for (size_t i = 0; i < names.size(); ++i) subjects.push_back(NamedId{found[i], names[i]});
    return subjects;
}

enum class OnDisk { Missing, Read, Damaged, Unreadable };

struct StudentsOnDisk {
    OnDisk state = OnDisk::Missing;
    StudentsContent content;
    std::string reason;
};

StudentsOnDisk ReadStudentsOnDisk(size_t subjectCount, const IdsContent& ids) {
    StudentsOnDisk disk;
    const FileReadResult read = ReadFileWith(gsStudentsFile, [&](ByteReader& in) {
        disk.content = ReadStudentsFile(in, static_cast<int32_t>(subjectCount) - 1);
    });
    if (read.status == FileRead::Read) {
        std::vector<std::string> names;
        for (const Student& student : disk.content.students) names.push_back(student.Name);
        const std::vector<Identity> found = AlignIds(ids.students, names, IdKind::Student);
        for (size_t i = 0; i < found.size(); ++i) disk.content.students[i].Id = found[i];
    }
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

// Students whose ids no ids file gave (it was lost, or a program that keeps none wrote the
// students file) take the ids this copy knows them by, found by name, so that this copy's
// changes still meet them.
void AdoptKnownIds(std::vector<Student>& rows, const IdsContent& ids) {
    if (!gChanges.known) return;
    std::unordered_set<Identity> recorded;
    for (const NamedId& line : ids.students) recorded.insert(line.id);
    std::unordered_set<Identity> present;
    for (const Student& row : rows) present.insert(row.Id);
    std::vector<bool> open(rows.size());
    for (size_t p = 0; p < rows.size(); ++p) open[p] = !recorded.contains(rows[p].Id);
    const auto adopt = [&](Identity id, size_t near) {
        const auto base = gChanges.students.find(id);
        if (base == gChanges.students.end() || present.contains(id)) return;
        size_t best = rows.size();
        const auto distance = [&](size_t p) { return p > near ? p - near : near - p; };
        for (size_t p = 0; p < rows.size(); ++p)
            if (open[p] && rows[p].Name == base->second.fileName && (best == rows.size() || distance(p) < distance(best)))
                best = p;
        if (best == rows.size()) return;
        rows[best].Id = id;
        open[best] = false;
        present.insert(id);
    };
    for (size_t i = 0; i < gStudents.size(); ++i) adopt(gStudents[i].Id, i);
    for (const auto& [id, base] : gChanges.students) adopt(id, rows.size());
}

// Students set in the store by hand (tests, a fresh roster) become this copy's own.
void GiveIds() {
    for (Student& student : gStudents)
        if (student.Id == 0) student.Id = NewIdentity();
    for (size_t i = 0; i < gSubjects.size(); ++i) {
        if (gSubjects[i].Id != 0) continue;
        int rank = 0;
        for (size_t j = 0; j < i; ++j) rank += gSubjects[j].Name == gSubjects[i].Name ? 1 : 0;
        gSubjects[i].Id = NameIdentity(IdKind::Subject, gSubjects[i].Name, rank);
    }
}

// What a missing students file gives: one unnamed student, current, at level K.
void MakeFreshRoster() {
    gnCurrentSubject = 0;
    gbShowByStudent = true;
    gsCurrentSubject = "Arithmetic";
    Student student;
    student.IsCurrent = true;
    student.Results = FreshResults();
    student.Id = NewIdentity();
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

// Who is who in what a save writes.
IdsContent IdsOf(const StudentsContent& content, const std::vector<NamedId>& subjects) {
    IdsContent ids;
    for (const Student& student : content.students) ids.students.push_back(NamedId{student.Id, student.Name});
    ids.subjects = subjects;
    return ids;
}

// The ids file after the tests file was written by this copy, the students as they were.
void WriteTestsIdsLocked(std::vector<std::string>& notes) {
    GiveIds();
    std::string damaged;
    const IdsContent onDisk = ReadIdsFile(true, &damaged);
    if (!damaged.empty()) notes.push_back(damaged);
    IdsContent ids = onDisk;
    ids.subjects = SubjectRefs(gSubjects);
    if (const SaveResult saved = WriteIdsFile(ids, onDisk); !saved) notes.push_back(saved.error);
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
    std::string damagedIds;
    const IdsContent ids = ReadIdsFile(true, &damagedIds);
    const std::vector<NamedId> subjects = SubjectRefs(gSubjects);
    const std::vector<NamedId> disk = withShapes ? subjects : DiskSubjects(ids);
    StudentsOnDisk onDisk = ReadStudentsOnDisk(disk.size(), ids);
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
    if (read) AdoptKnownIds(onDisk.content.students, ids);
    const Mine mine{gStudents, gbShowByStudent, gnCurrentSubject, subjects};
    MergeOutcome merged = MergeStudents(read ? &onDisk.content : nullptr, disk, mine, gChanges, withShapes);
    if (!install || !read || !(merged.file == onDisk.content)) {
        sync.saved = WriteStudentsContent(merged.file);
        if (!sync.saved) return sync;  // the changes wait for the next save
    }
    sync.saved.notes.insert(sync.saved.notes.begin(), merged.notes.begin(), merged.notes.end());
    if (!damagedIds.empty()) sync.saved.notes.push_back(damagedIds);
    // After the students file: a crash between the two leaves ids that are matched by name.
    if (const SaveResult idsSaved = WriteIdsFile(IdsOf(merged.file, merged.subjects), ids); !idsSaved)
        sync.saved.notes.push_back(idsSaved.error);
    TakeNewIds(gStudents, merged);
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
    TakeSubjectIds(content.subjects, ReadIdsFile(false, nullptr).subjects);
    const std::vector<NamedId> before = SubjectRefs(gSubjects);
    if (content == TestsContent{gSubjects, gnMaxQuestion, gSubjectQuestions, gSubjectLevels, gnLow1, gnHigh1,
                                gnLow2, gnHigh2, gsOperations, gbSwitch} &&
        SubjectRefs(content.subjects) == before)
        return false;

    const Identity current = gSubjects.empty() ? 0 : gSubjects[static_cast<size_t>(gnCurrentSubject)].Id;
    InstallTests(std::move(content));
    const std::vector<NamedId> after = SubjectRefs(gSubjects);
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
            const IdsContent ids = ReadIdsFile(false, nullptr);
            const std::vector<NamedId> disk = DiskSubjects(ids);
            StudentsOnDisk onDisk = ReadStudentsOnDisk(disk.size(), ids);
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
        if (gChanges.shapes.empty() || gStudents.empty() || !StampOf(gsStudentsFile)) WriteTestsIdsLocked(saved.notes);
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
                saved.notes.insert(saved.notes.end(), students.saved.notes.begin(),
                                   students.saved.notes.end());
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
        if (!gStudents.empty()) {
            both.students = SyncStudentsLocked(both.tests.ok, false, false).saved;
        } else if (both.tests) {
            WriteTestsIdsLocked(both.tests.notes);
        }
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
        const Identity student =
            gnCurrentStudent >= 0 && gnCurrentStudent < static_cast<int32_t>(gStudents.size())
                ? gStudents[static_cast<size_t>(gnCurrentStudent)].Id
                : 0;
        const NamedId subject = gSubjects.empty() ? NamedId{}
                                                  : SubjectRefs(gSubjects)[static_cast<size_t>(gnCurrentSubject)];
        sync.testsChanged = SyncTestsLocked();
        sync.subjectGone = FindSubject(SubjectRefs(gSubjects), subject.id) < 0;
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

std::optional<ResultsAt> FolderResultsNow() {
    if (gsDataPath.empty() || !gChanges.known) return std::nullopt;
    try {
        const DataLock lock(gsDataPath);
        if (!lock) return std::nullopt;
        const IdsContent ids = ReadIdsFile(false, nullptr);
        const std::vector<NamedId> disk = DiskSubjects(ids);
        StudentsOnDisk onDisk = ReadStudentsOnDisk(disk.size(), ids);
        if (onDisk.state != OnDisk::Read) return std::nullopt;
        AdoptKnownIds(onDisk.content.students, ids);
        const std::vector<NamedId> subjects = SubjectRefs(gSubjects);
        const Mine mine{gStudents, gbShowByStudent, gnCurrentSubject, subjects};
        const MergeOutcome merged = MergeStudents(&onDisk.content, disk, mine, gChanges, false);
        ResultsAt now;
        for (const NamedId& subject : merged.subjects) now.subjects.push_back(subject.id);
        for (const Student& student : merged.file.students) now.students.emplace(student.Id, student.Results);
        return now;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace lernova
