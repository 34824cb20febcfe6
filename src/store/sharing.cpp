#include "store/sharing.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace lernova {

namespace {

std::string Quoted(const std::string& name) {
    if (name.empty()) return "an unnamed student";
    return "\"" + FirstChars(name, 40) + "\"";
}

std::string SubjectQuoted(const SubjectKey& key) {
    return "\"" + FirstChars(key.name, 40) + "\"";
}

uint32_t CurrentId(const std::vector<Student>& students) {
    for (const Student& student : students)
        if (student.IsCurrent) return student.Id;
    return 0;
}

// Finds each student this copy knew in `file`: at its old place under its old name, or
// failing that the nearest student of that name not found already.
std::unordered_map<uint32_t, int> FindKnownStudents(const std::vector<Student>& file, const ChangeLog& log) {
    std::vector<std::pair<int, uint32_t>> byPlace;
    for (const auto& [id, base] : log.students)
        if (base.position >= 0) byPlace.emplace_back(base.position, id);
    std::sort(byPlace.begin(), byPlace.end());

    std::unordered_map<uint32_t, int> where;
    std::vector<bool> taken(file.size(), false);
    for (const auto& [position, id] : byPlace) {
        const auto p = static_cast<size_t>(position);
        if (p < file.size() && file[p].Name == log.students.at(id).fileName) {
            where[id] = position;
            taken[p] = true;
        }
    }
    for (const auto& [position, id] : byPlace) {
        if (where.count(id) != 0) continue;
        const std::string& name = log.students.at(id).fileName;
        int best = -1;
        for (size_t p = 0; p < file.size(); ++p) {
            if (taken[p] || file[p].Name != name) continue;
            const int distance = std::abs(static_cast<int>(p) - position);
            if (best < 0 || distance < std::abs(best - position)) best = static_cast<int>(p);
        }
        if (best >= 0) {
            where[id] = best;
            taken[static_cast<size_t>(best)] = true;
        }
    }
    return where;
}

}  // namespace

uint32_t NewStudentId() {
    return gChanges.nextId++;
}

SubjectKey KeyOfSubject(const std::vector<std::string>& names, int index) {
    if (index < 0 || index >= static_cast<int>(names.size())) return {};
    SubjectKey key{names[static_cast<size_t>(index)], 0};
    for (int i = 0; i < index; ++i)
        if (names[static_cast<size_t>(i)] == key.name) ++key.rank;
    return key;
}

int FindSubject(const std::vector<std::string>& names, const SubjectKey& key) {
    int rank = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != key.name) continue;
        if (rank++ == key.rank) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> SubjectNames(const std::vector<Subject>& subjects) {
    std::vector<std::string> names;
    names.reserve(subjects.size());
    for (const Subject& subject : subjects) names.push_back(subject.Name);
    return names;
}

std::vector<int> PlacesIn(const std::vector<std::string>& target, const std::vector<std::string>& source) {
    std::vector<int> places(source.size());
    for (size_t i = 0; i < source.size(); ++i)
        places[i] = FindSubject(target, KeyOfSubject(source, static_cast<int>(i)));
    return places;
}

std::vector<StudentResult> Remapped(const std::vector<StudentResult>& results,
                                    const std::vector<int>& places) {
    std::vector<StudentResult> remapped(places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        const int from = places[i];
        if (from >= 0 && static_cast<size_t>(from) < results.size())
            remapped[i] = results[static_cast<size_t>(from)];
    }
    return remapped;
}

void NoteScore(const Student& student, int subject, int level, int16_t score) {
    ChangeEvent event;
    event.kind = ChangeEvent::Kind::Score;
    event.student = student.Id;
    event.subject = KeyOfSubject(SubjectNames(gSubjects), subject);
    event.level = level;
    event.score = score;
    gChanges.events.push_back(std::move(event));
}

void NoteReset(const Student* student) {
    ChangeEvent event;
    event.kind = student ? ChangeEvent::Kind::ResetStudent : ChangeEvent::Kind::ResetAll;
    event.student = student ? student->Id : 0;
    gChanges.events.push_back(std::move(event));
}

void NoteSubjectAdded(int index) {
    gChanges.shapes.push_back(ShapeChange{true, index});
}

void NoteSubjectDeleted(int index) {
    gChanges.shapes.push_back(ShapeChange{false, index});
}

MergeOutcome MergeStudents(const StudentsContent* file, const std::vector<std::string>& diskSubjects,
                           const Mine& mine, const ChangeLog& log, bool withShapes) {
    MergeOutcome out;
    if (file) out.file = *file;
    std::vector<Student>& rows = out.file.students;
    const bool merging = file != nullptr && log.known;

    // The added and deleted subjects first: they move the results of every student.
    if (withShapes && file) {
        for (const ShapeChange& shape : log.shapes) {
            const auto at = static_cast<size_t>(shape.index);
            for (Student& row : rows) {
                if (shape.added) {
                    ZeroResultAt(row, at);
                } else if (at < row.Results.size()) {
                    row.Results.erase(row.Results.begin() + static_cast<std::ptrdiff_t>(at));
                }
            }
        }
    }
    out.subjects = withShapes ? mine.subjects : diskSubjects;
    const size_t subjectCount = out.subjects.size();
    for (Student& row : rows)
        if (row.Results.size() < subjectCount) row.Results.resize(subjectCount);

    const std::vector<int> toFile = PlacesIn(out.subjects, mine.subjects);

    const std::unordered_map<uint32_t, int> where =
        merging ? FindKnownStudents(rows, log) : std::unordered_map<uint32_t, int>{};
    const auto known = [&](uint32_t id) { return merging && log.students.count(id) != 0; };
    const auto placeOf = [&](uint32_t id) {
        const auto it = where.find(id);
        return it == where.end() ? -1 : it->second;
    };
    std::unordered_map<uint32_t, const Student*> mineById;
    for (const Student& student : mine.students) mineById[student.Id] = &student;
    const auto nameOf = [&](uint32_t id) {
        const auto it = mineById.find(id);
        if (it != mineById.end()) return it->second->Name;
        const auto base = log.students.find(id);
        return base != log.students.end() ? base->second.name : std::string();
    };

    // What was done here to students deleted elsewhere, one note for each of them.
    std::vector<std::pair<uint32_t, std::vector<std::string>>> lost;
    const auto dropped = [&](uint32_t id, std::string what) {
        for (auto& [who, items] : lost)
            if (who == id) {
                if (std::find(items.begin(), items.end(), what) == items.end()) items.push_back(std::move(what));
                return;
            }
        lost.emplace_back(id, std::vector<std::string>{std::move(what)});
    };

    // Names and levels given here since the last read.
    for (const Student& student : mine.students) {
        if (!known(student.Id)) continue;
        const StudentBase& base = log.students.at(student.Id);
        const bool renamed = student.Name != base.name;
        const bool levelled = student.Level != base.level;
        if (!renamed && !levelled) continue;
        const int p = placeOf(student.Id);
        if (p < 0) {
            if (renamed) dropped(student.Id, "the new name " + Quoted(student.Name));
            if (levelled) dropped(student.Id, "the new level " + LevelCaption(student.Level));
            continue;
        }
        Student& row = rows[static_cast<size_t>(p)];
        if (renamed) row.Name = student.Name;
        if (levelled) row.Level = student.Level;
    }

    // Tests and resets, in the order they happened.
    for (const ChangeEvent& event : log.events) {
        if (event.kind == ChangeEvent::Kind::ResetAll) {
            for (Student& row : rows) ZeroResults(row);
            continue;
        }
        if (!known(event.student)) continue;  // added here: its scores travel with it
        const int p = placeOf(event.student);
        if (event.kind == ChangeEvent::Kind::ResetStudent) {
            if (p < 0) {
                dropped(event.student, "the reset of the scores");
            } else {
                ZeroResults(rows[static_cast<size_t>(p)]);
            }
            continue;
        }
        const std::string score = "the score " + std::to_string(event.score) + " in " +
                                  SubjectQuoted(event.subject) + " at level " + LevelCaption(event.level);
        const int d = FindSubject(out.subjects, event.subject);
        if (p < 0) {
            dropped(event.student, score);
        } else if (d < 0) {
            std::string what = score;
            what[0] = 'T';
            out.notes.push_back(what + " of " + Quoted(nameOf(event.student)) +
                                " was not kept: the subject was deleted on another computer.");
        } else {
            StudentResult& result = rows[static_cast<size_t>(p)].Results[static_cast<size_t>(d)];
            const auto level = static_cast<size_t>(event.level);
            result.LastScore[level] = event.score;  // the newest test
            result.HighScore[level] = std::max(result.HighScore[level], event.score);
        }
    }

    for (const auto& [id, items] : lost) {
        std::string note = Quoted(nameOf(id)) + " was deleted on another computer, so this was not kept: ";
        for (size_t i = 0; i < items.size(); ++i) note += (i ? "; " : "") + items[i];
        out.notes.push_back(note + ".");
    }

    // Students deleted here.
    std::vector<bool> removed(rows.size(), false);
    if (merging) {
        for (const auto& [id, base] : log.students) {
            if (mineById.count(id) != 0) continue;
            if (const int p = placeOf(id); p >= 0) removed[static_cast<size_t>(p)] = true;
        }
    }

    // Students added here, at the end, with what was done to them since.
    std::vector<int> addedAt(mine.students.size(), -1);
    for (size_t i = 0; i < mine.students.size(); ++i) {
        const Student& student = mine.students[i];
        if (known(student.Id)) continue;
        Student row;
        row.Name = student.Name;
        row.Level = student.Level;
        row.Id = student.Id;
        row.Results.resize(subjectCount);
        for (size_t m = 0; m < student.Results.size(); ++m) {
            if (m < toFile.size()) {
                if (toFile[m] >= 0) row.Results[static_cast<size_t>(toFile[m])] = student.Results[m];
            } else if (m >= subjectCount) {
                // Results of subjects neither side knows: kept where they were.
                row.Results.resize(std::max(row.Results.size(), m + 1));
                row.Results[m] = student.Results[m];
            }
        }
        addedAt[i] = static_cast<int>(rows.size());
        rows.push_back(std::move(row));
        removed.push_back(false);
    }

    // A class keeps at least one student, even when two copies deleted the last ones.
    if (std::find(removed.begin(), removed.end(), false) == removed.end()) removed.assign(removed.size(), false);

    const auto placeOfStudent = [&](size_t i) {
        const Student& student = mine.students[i];
        return known(student.Id) ? placeOf(student.Id) : addedAt[i];
    };

    // The current student, when it changed here.
    const uint32_t current = CurrentId(mine.students);
    if (current != 0 && (!merging || current != log.currentStudent)) {
        for (size_t i = 0; i < mine.students.size(); ++i) {
            if (mine.students[i].Id != current) continue;
            if (const int p = placeOfStudent(i); p >= 0 && !removed[static_cast<size_t>(p)]) {
                for (Student& row : rows) row.IsCurrent = false;
                rows[static_cast<size_t>(p)].IsCurrent = true;
            }
        }
    }

    // The view and the current subject, when they changed here.
    if (!merging || mine.showByStudent != log.showByStudent) out.file.showByStudent = mine.showByStudent;
    const SubjectKey currentSubject = KeyOfSubject(mine.subjects, mine.currentSubject);
    if (!merging || withShapes || !(currentSubject == log.currentSubject)) {
        if (const int d = FindSubject(out.subjects, currentSubject); d >= 0) out.file.currentSubject = d;
    }
    if (out.file.currentSubject < 0 || out.file.currentSubject >= static_cast<int32_t>(subjectCount))
        out.file.currentSubject = 0;

    // Close the gaps of the deleted students.
    std::vector<int> newPlace(rows.size(), -1);
    std::vector<Student> kept;
    kept.reserve(rows.size());
    for (size_t p = 0; p < rows.size(); ++p) {
        if (removed[p]) continue;
        newPlace[p] = static_cast<int>(kept.size());
        kept.push_back(std::move(rows[p]));
    }
    rows = std::move(kept);
    out.placeOfMine.resize(mine.students.size());
    for (size_t i = 0; i < mine.students.size(); ++i) {
        const int p = placeOfStudent(i);
        out.placeOfMine[i] = p >= 0 ? newPlace[static_cast<size_t>(p)] : -1;
    }
    return out;
}

void Rebase(ChangeLog& log, const Mine& mine, const MergeOutcome& outcome, bool withShapes) {
    std::unordered_map<uint32_t, StudentBase> next;
    for (size_t i = 0; i < mine.students.size(); ++i) {
        const Student& student = mine.students[i];
        const int p = outcome.placeOfMine[i];
        const std::string& fileName =
            p >= 0 ? outcome.file.students[static_cast<size_t>(p)].Name : student.Name;
        next[student.Id] = StudentBase{p, fileName, student.Name, student.Level};
    }
    log.students = std::move(next);
    log.events.clear();
    if (withShapes) log.shapes.clear();
    log.known = true;
    log.showByStudent = mine.showByStudent;
    log.currentSubject = KeyOfSubject(mine.subjects, mine.currentSubject);
    log.currentStudent = CurrentId(mine.students);
}

void InstallMerged(const MergeOutcome& outcome, bool takeSettings) {
    const std::vector<std::string> subjects = SubjectNames(gSubjects);
    const std::vector<Student>& rows = outcome.file.students;
    const uint32_t myCurrent =
        gnCurrentStudent >= 0 && gnCurrentStudent < static_cast<int32_t>(gStudents.size())
            ? gStudents[static_cast<size_t>(gnCurrentStudent)].Id
            : 0;

    std::vector<uint32_t> ids(rows.size(), 0);
    for (size_t i = 0; i < outcome.placeOfMine.size() && i < gStudents.size(); ++i)
        if (const int p = outcome.placeOfMine[i]; p >= 0) ids[static_cast<size_t>(p)] = gStudents[i].Id;

    const bool sameSubjects = outcome.subjects == subjects;
    const std::vector<int> fromFile = PlacesIn(outcome.subjects, subjects);

    std::vector<Student> next;
    next.reserve(rows.size());
    int mine = -1;
    for (size_t p = 0; p < rows.size(); ++p) {
        Student student = rows[p];
        student.Id = ids[p] != 0 ? ids[p] : NewStudentId();
        if (student.Id == myCurrent) mine = static_cast<int>(p);
        if (sameSubjects) {
            if (student.Results.size() < subjects.size()) student.Results.resize(subjects.size());
        } else {
            student.Results = Remapped(rows[p].Results, fromFile);
        }
        next.push_back(std::move(student));
    }

    gChanges.students.clear();
    for (size_t p = 0; p < next.size(); ++p)
        gChanges.students[next[p].Id] = StudentBase{static_cast<int>(p), next[p].Name, next[p].Name, next[p].Level};
    gChanges.currentStudent = CurrentId(next);
    gChanges.events.clear();
    gChanges.known = true;

    gStudents = std::move(next);
    if (!takeSettings && mine >= 0) {
        // This copy goes on with its own student; the file's mark is another copy's.
        for (Student& student : gStudents) student.IsCurrent = false;
        gStudents[static_cast<size_t>(mine)].IsCurrent = true;
        gnCurrentStudent = mine;
    } else {
        gnCurrentStudent = 0;
        for (size_t p = 0; p < gStudents.size(); ++p)
            if (gStudents[p].IsCurrent) {
                gnCurrentStudent = static_cast<int32_t>(p);
                break;
            }
    }
    if (!gStudents.empty()) gsCurrentStudent = Trimmed(gStudents[static_cast<size_t>(gnCurrentStudent)].Name);

    if (takeSettings) {
        gbShowByStudent = outcome.file.showByStudent;
        const int m = FindSubject(subjects, KeyOfSubject(outcome.subjects, outcome.file.currentSubject));
        gnCurrentSubject = m >= 0 ? m : 0;
    }
    gnCurrentSubject = std::clamp(gnCurrentSubject, 0, std::max(0, static_cast<int>(subjects.size()) - 1));
    gsCurrentSubject = subjects.empty() ? std::string() : subjects[static_cast<size_t>(gnCurrentSubject)];
    gChanges.showByStudent = gbShowByStudent;
    gChanges.currentSubject = KeyOfSubject(subjects, gnCurrentSubject);
}

}  // namespace lernova
