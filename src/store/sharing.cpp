/*
 * Joins the class held in memory with a file that other copies write too. The Note functions
 * append tests, resets and subject moves to gChanges; MergeStudents replays such a log on the rows
 * read from the file and adds what differs between the students here and the log's baseline.
 * Afterwards TakeNewIds and Rebase carry the outcome back to the students and baseline already
 * held, while InstallMerged replaces gStudents with the merged rows. Results are stored by subject
 * position, so PlacesIn translates positions through ids wherever two subject lists may differ.
 */
#include "store/sharing.h"

#include <algorithm>

namespace lernova {

namespace {

// Name for a note to the user, cut to 40 characters; an empty name gets words in place of a pair
// of empty quotes.
std::string Quoted(const std::string& name) {
    if (name.empty()) return "an unnamed student";
    return "\"" + FirstChars(name, 40) + "\"";
}

std::string SubjectQuoted(const NamedId& subject) {
    return "\"" + FirstChars(subject.name, 40) + "\"";
}

// Id of the first student marked as current, or 0 when none is marked; callers treat 0 as no
// current student.
Identity CurrentId(const std::vector<Student>& students) {
    for (const Student& student : students)
        if (student.IsCurrent) return student.Id;
    return 0;
}

// Every score of `row` back to 0, but for what differs from `before` (the results when the
// reset was clicked): that was stored afterwards by another copy and stays, its high score
// as far as it is known to be of those later tests.
void ResetRow(Student& row, const std::vector<NamedId>& subjects, const std::optional<ResultsAt>& before) {
    // Without a snapshot there is nothing to compare with, so the whole row goes to 0.
    if (!before) {
        ZeroResults(row);
        return;
    }
    const auto then = before->students.find(row.Id);
    if (then == before->students.end()) return;  // added after the click
    // The names stay empty because PlacesIn compares ids only.
    std::vector<NamedId> subjectsThen;
    for (const Identity id : before->subjects) subjectsThen.push_back(NamedId{id, {}});
    // For each subject of the row now, its position at the click, or -1 if it did not exist then.
    const std::vector<int> places = PlacesIn(subjectsThen, subjects);
    for (size_t d = 0; d < row.Results.size(); ++d) {
        StudentResult& result = row.Results[d];
        if (d >= places.size()) {  // a subject this copy does not know
            result = StudentResult{};
            continue;
        }
        const int from = places[d];
        if (from < 0 || static_cast<size_t>(from) >= then->second.size()) continue;  // added after the click
        const StudentResult& clicked = then->second[static_cast<size_t>(from)];
        for (size_t level = 0; level < kLevelCount; ++level) {
            const int16_t last = result.LastScore[level];
            // Both values as at the click: nothing was stored since, so both go. If only the last
            // score moved, the old high score is dropped and the later test becomes the high
            // score: 50/80 (last/high) at the click and 60/80 now gives 60/60. If the high score
            // differs too, as in 90/90, it came after the click and both stay.
            if (last == clicked.LastScore[level] && result.HighScore[level] == clicked.HighScore[level]) {
                result.LastScore[level] = 0;
                result.HighScore[level] = 0;
            } else if (result.HighScore[level] == clicked.HighScore[level]) {
                // The high score never goes below 0, even where the last score is negative.
                result.HighScore[level] = std::max<int16_t>(0, last);
            }
        }
    }
}

}  // namespace

std::vector<std::string> SubjectNames(const std::vector<Subject>& subjects) {
    std::vector<std::string> names;
    names.reserve(subjects.size());
    for (const Subject& subject : subjects) names.push_back(subject.Name);
    return names;
}

std::vector<NamedId> SubjectRefs(const std::vector<Subject>& subjects) {
    std::vector<NamedId> refs;
    refs.reserve(subjects.size());
    for (const Subject& subject : subjects) refs.push_back(NamedId{subject.Id, subject.Name});
    return refs;
}

// Position of the subject with this id, or -1 when the list lacks it; callers test for the -1
// before they index.
int FindSubject(const std::vector<NamedId>& subjects, Identity id) {
    for (size_t i = 0; i < subjects.size(); ++i)
        if (subjects[i].id == id) return static_cast<int>(i);
    return -1;
}

// For each entry of `source`, its position in `target`, or -1. Target ids 7, 9, 4 and source ids
// 4, 5 give 2, -1. Should an id occur twice in `target`, the first position counts, as emplace
// does not overwrite.
std::vector<int> PlacesIn(const std::vector<NamedId>& target, const std::vector<NamedId>& source) {
    std::unordered_map<Identity, int> at;
    for (size_t i = 0; i < target.size(); ++i) at.emplace(target[i].id, static_cast<int>(i));
    std::vector<int> places(source.size(), -1);
    for (size_t i = 0; i < source.size(); ++i)
        if (const auto found = at.find(source[i].id); found != at.end()) places[i] = found->second;
    return places;
}

// Puts results into a new subject order, where `places` gives the old position for each new one.
// Places 2, -1 applied to results a, b, c give c and an empty result. The length is that of
// `places`, so results no place points to are left out, and a position past the end of a short
// list gives an empty result too.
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

// Logs one test for the next merge. The subject goes in by id and name, not by position: positions
// may move before the replay, and the name is still needed for a note if the subject is gone by
// then. An index outside gSubjects throws through at().
void NoteScore(const Student& student, int subject, int level, int16_t score) {
    ChangeEvent event;
    event.kind = ChangeEvent::Kind::Score;
    event.student = student.Id;
    const Subject& of = gSubjects.at(static_cast<size_t>(subject));
    event.subject = NamedId{of.Id, of.Name};
    event.level = level;
    event.score = score;
    gChanges.events.push_back(std::move(event));
}

// Logs a reset of one student, or of the whole class when `student` is null. The results are
// captured at this moment, because ResetRow compares with them at the replay to spare tests stored
// later.
void NoteReset(const Student* student) {
    ChangeEvent event;
    event.kind = student ? ChangeEvent::Kind::ResetStudent : ChangeEvent::Kind::ResetAll;
    event.student = student ? student->Id : 0;
    event.before = FolderResultsNow();
    gChanges.events.push_back(std::move(event));
}

// The index is the position at the time of the change, so the order of the entries in shapes
// matters to the replay in MergeStudents.
void NoteSubjectAdded(int index) {
    gChanges.shapes.push_back(ShapeChange{true, index});
}

void NoteSubjectDeleted(int index) {
    gChanges.shapes.push_back(ShapeChange{false, index});
}

// Builds the new file content from the file's rows and the changes made here. The steps depend on
// their order: subjects are aligned before scores are placed, events are replayed before the
// students added here are appended, and deleted rows are only marked until the end so that the
// positions in `where` stay valid. A null `file` starts from no rows, and every student here is
// then appended.
MergeOutcome MergeStudents(const StudentsContent* file, const std::vector<NamedId>& diskSubjects,
                           const Mine& mine, const ChangeLog& log, bool withShapes) {
    MergeOutcome out;
    if (file) out.file = *file;
    std::vector<Student>& rows = out.file.students;
    // Without both a file and a baseline, changes cannot be told apart from old data; `known` is
    // then false for every student.
    const bool merging = file != nullptr && log.known;

    // The added and deleted subjects first: they move the results of every student.
    if (withShapes && file) {
        // Each index refers to the list as the earlier changes left it, so they run in the logged
        // order. Deleting index 1 twice removes the subjects that were at 1 and 2.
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
    // With the shapes replayed, the rows follow the subject list here; otherwise they still follow
    // the one on disk.
    out.subjects = withShapes ? mine.subjects : diskSubjects;
    const size_t subjectCount = out.subjects.size();
    // Rows are only lengthened: later steps index up to subjectCount, and results beyond it are
    // kept.
    for (Student& row : rows)
        if (row.Results.size() < subjectCount) row.Results.resize(subjectCount);

    // Position of each subject here in the merged list, used for the results of students added
    // here.
    const std::vector<int> toFile = PlacesIn(out.subjects, mine.subjects);

    std::unordered_map<Identity, int> where;
    if (merging)
        for (size_t p = 0; p < rows.size(); ++p) where.emplace(rows[p].Id, static_cast<int>(p));
    const auto placeOf = [&](Identity id) {
        const auto it = where.find(id);
        return it == where.end() ? -1 : it->second;
    };
    std::unordered_map<Identity, const Student*> mineById;
    for (const Student& student : mine.students) mineById[student.Id] = &student;

    // An unnamed student is a place for a new one: named here while another copy gave it
    // another name, it is a student of its own (three computers at a lab's first start).
    std::unordered_map<Identity, Identity> forked;
    if (merging) {
        // Only a student without a name in both baselines can fork. If it became "Ann" here and
        // "Ben" in the file, Ann gets a new id and is appended below while Ben keeps his row; the
        // same name on both sides stays one student.
        for (const Student& student : mine.students) {
            const auto base = log.students.find(student.Id);
            if (base == log.students.end() || !base->second.fileName.empty() || !base->second.name.empty() ||
                student.Name.empty())
                continue;
            const int p = placeOf(student.Id);
            if (p >= 0 && !rows[static_cast<size_t>(p)].Name.empty() && rows[static_cast<size_t>(p)].Name != student.Name)
                forked[student.Id] = NewIdentity();
        }
    }
    for (const auto& [was, now] : forked) out.newIds.emplace_back(was, now);
    // True for a student both sides shared at the last read. Those are merged change by change;
    // the others, forked ones included, are appended whole.
    const auto known = [&](Identity id) {
        return merging && log.students.count(id) != 0 && forked.count(id) == 0;
    };
    // A student deleted here too is no longer in `mine`, so its name comes from the baseline.
    const auto nameOf = [&](Identity id) {
        const auto it = mineById.find(id);
        if (it != mineById.end()) return it->second->Name;
        const auto base = log.students.find(id);
        return base != log.students.end() ? base->second.name : std::string();
    };

    // What was done here to students deleted elsewhere, one note for each of them.
    std::vector<std::pair<Identity, std::vector<std::string>>> lost;
    // Collects items per student in the order they occur and leaves out repeats, so two identical
    // lost scores give one item.
    const auto dropped = [&](Identity id, std::string what) {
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
        // Compared with the name held here at the last read, not with the file's. A name changed
        // only elsewhere therefore survives, and where both sides renamed, the name from here
        // wins.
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
        // Rows added elsewhere after the click are passed over in ResetRow. Students added here
        // are not in `rows` yet and keep the results they have in memory.
        if (event.kind == ChangeEvent::Kind::ResetAll) {
            for (Student& row : rows) ResetRow(row, out.subjects, event.before);
            continue;
        }
        if (!known(event.student)) continue;  // added here: its scores travel with it
        const int p = placeOf(event.student);
        if (event.kind == ChangeEvent::Kind::ResetStudent) {
            if (p < 0) {
                dropped(event.student, "the reset of the scores");
            } else {
                ResetRow(rows[static_cast<size_t>(p)], out.subjects, event.before);
            }
            continue;
        }
        const std::string score = "the score " + std::to_string(event.score) + " in " +
                                  SubjectQuoted(event.subject) + " at level " + LevelCaption(event.level);
        const int d = FindSubject(out.subjects, event.subject.id);
        // The missing student is checked first, so a test whose student and subject are both gone
        // is reported once, under the student.
        if (p < 0) {
            dropped(event.student, score);
        } else if (d < 0) {
            std::string what = score;
            // Turns "the score" into "The score", as here it opens the sentence.
            what[0] = 'T';
            out.notes.push_back(what + " of " + Quoted(nameOf(event.student)) +
                                " was not kept: the subject was deleted on another computer.");
        } else {
            StudentResult& result = rows[static_cast<size_t>(p)].Results[static_cast<size_t>(d)];
            const auto level = static_cast<size_t>(event.level);
            // A test of 70 replayed on 60/90 (last/high) gives 70/90: the high score of another
            // copy is never lowered.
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
        // In the baseline but no longer here means deleted here. A row of the file that the
        // baseline lacks was added by another copy and stays. A forked student is still in
        // mineById, so the other copy's row under the old id is not removed.
        for (const auto& [id, base] : log.students) {
            if (mineById.count(id) != 0) continue;
            if (const int p = placeOf(id); p >= 0) removed[static_cast<size_t>(p)] = true;
        }
    }

    // Students added here, at the end, with what was done to them since.
    for (const Student& student : mine.students) {
        if (known(student.Id)) continue;
        Student row;
        row.Name = student.Name;
        row.Level = student.Level;
        const auto fork = forked.find(student.Id);
        row.Id = fork != forked.end() ? fork->second : student.Id;
        row.Results.resize(subjectCount);
        for (size_t m = 0; m < student.Results.size(); ++m) {
            // Within toFile the subject is known here, and a -1 drops the result along with its
            // deleted subject. Past toFile but below subjectCount the place belongs to a subject
            // of the merged list, so a nameless result must not land there.
            if (m < toFile.size()) {
                if (toFile[m] >= 0) row.Results[static_cast<size_t>(toFile[m])] = student.Results[m];
            } else if (m >= subjectCount) {
                // Results of subjects neither side knows: kept where they were.
                row.Results.resize(std::max(row.Results.size(), m + 1));
                row.Results[m] = student.Results[m];
            }
        }
        rows.push_back(std::move(row));
        // `removed` runs parallel to `rows` and has to grow with it.
        removed.push_back(false);
    }

    // A class keeps at least one student, even when two copies deleted the last ones.
    if (std::find(removed.begin(), removed.end(), false) == removed.end()) removed.assign(removed.size(), false);

    // The current student, when it changed here.
    Identity current = CurrentId(mine.students);
    // A forked student has its row under the new id. That id also differs from the logged one, so
    // the mark moves to the new row.
    if (const auto fork = forked.find(current); fork != forked.end()) current = fork->second;
    if (current != 0 && (!merging || current != log.currentStudent)) {
        for (size_t p = 0; p < rows.size(); ++p) {
            if (rows[p].Id != current || removed[p]) continue;
            // The old marks are cleared only once the row is found, so a current student that is
            // gone leaves the file's mark alone.
            for (Student& row : rows) row.IsCurrent = false;
            rows[p].IsCurrent = true;
            break;
        }
    }

    // The view and the current subject, when they changed here.
    if (!merging || mine.showByStudent != log.showByStudent) out.file.showByStudent = mine.showByStudent;
    const Identity currentSubject =
        mine.currentSubject >= 0 && mine.currentSubject < static_cast<int>(mine.subjects.size())
            ? mine.subjects[static_cast<size_t>(mine.currentSubject)].id
            : 0;
    // The index is set again after a change of shapes even if the same subject is current, since
    // its position may have moved. A subject missing from the merged list leaves the file's index,
    // which is checked just below.
    if (!merging || withShapes || currentSubject != log.currentSubject) {
        if (const int d = FindSubject(out.subjects, currentSubject); d >= 0) out.file.currentSubject = d;
    }
    if (out.file.currentSubject < 0 || out.file.currentSubject >= static_cast<int32_t>(subjectCount))
        out.file.currentSubject = 0;

    // Close the gaps of the deleted students.
    std::vector<Student> kept;
    kept.reserve(rows.size());
    for (size_t p = 0; p < rows.size(); ++p)
        if (!removed[p]) kept.push_back(std::move(rows[p]));
    rows = std::move(kept);
    return out;
}

// Gives forked students in memory the ids their rows received in the merge. Without it the next
// merge would match them with the other copy's student under the old id.
void TakeNewIds(std::vector<Student>& students, const MergeOutcome& outcome) {
    for (const auto& [was, now] : outcome.newIds)
        for (Student& student : students)
            if (student.Id == was) student.Id = now;
}

// Makes the present state the baseline for the next merge. The ids in `mine` must already be the
// new ones from TakeNewIds, or a forked student would find the other copy's row.
void Rebase(ChangeLog& log, const Mine& mine, const MergeOutcome& outcome, bool withShapes) {
    std::unordered_map<Identity, const std::string*> fileNames;
    for (const Student& row : outcome.file.students) fileNames.emplace(row.Id, &row.Name);
    std::unordered_map<Identity, StudentBase> next;
    for (const Student& student : mine.students) {
        const auto inFile = fileNames.find(student.Id);
        next[student.Id] =
            StudentBase{inFile != fileNames.end() ? *inFile->second : student.Name, student.Name, student.Level};
    }
    log.students = std::move(next);
    log.events.clear();
    // Shapes that were not replayed stay in the log for a later merge.
    if (withShapes) log.shapes.clear();
    log.known = true;
    log.showByStudent = mine.showByStudent;
    log.currentSubject = mine.currentSubject >= 0 && mine.currentSubject < static_cast<int>(mine.subjects.size())
                             ? mine.subjects[static_cast<size_t>(mine.currentSubject)].id
                             : 0;
    log.currentStudent = CurrentId(mine.students);
}

// Replaces gStudents with the merged rows, arranged for the subjects in gSubjects, which stay as
// they are. Changes made here must already be in `outcome`, because the logged events are cleared.
// With `takeSettings` the current student, view and subject come from the file; otherwise this
// copy keeps its own where it can.
void InstallMerged(const MergeOutcome& outcome, bool takeSettings) {
    const std::vector<NamedId> subjects = SubjectRefs(gSubjects);
    const std::vector<Student>& rows = outcome.file.students;
    const Identity myCurrent =
        gnCurrentStudent >= 0 && gnCurrentStudent < static_cast<int32_t>(gStudents.size())
            ? gStudents[static_cast<size_t>(gnCurrentStudent)].Id
            : 0;

    const auto idsOf = [](const std::vector<NamedId>& refs) {
        std::vector<Identity> ids;
        for (const NamedId& ref : refs) ids.push_back(ref.id);
        return ids;
    };
    // Same ids in the same order: results can stay in place, including extra ones past the last
    // subject, which Remapped would cut off.
    const bool sameSubjects = idsOf(outcome.subjects) == idsOf(subjects);
    const std::vector<int> fromFile = PlacesIn(outcome.subjects, subjects);

    std::vector<Student> next;
    next.reserve(rows.size());
    int mine = -1;
    for (size_t p = 0; p < rows.size(); ++p) {
        Student student = rows[p];
        // The baseline is keyed by id, so rows left at 0 would share one entry.
        if (student.Id == 0) student.Id = NewIdentity();
        if (student.Id == myCurrent) mine = static_cast<int>(p);
        if (sameSubjects) {
            if (student.Results.size() < subjects.size()) student.Results.resize(subjects.size());
        } else {
            student.Results = Remapped(rows[p].Results, fromFile);
        }
        next.push_back(std::move(student));
    }

    // The baseline is built from `next` before it is moved into gStudents, and file name and name
    // here start out equal.
    gChanges.students.clear();
    for (const Student& student : next)
        gChanges.students[student.Id] = StudentBase{student.Name, student.Name, student.Level};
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
        // Also reached when this copy's student is gone from the file. Without a marked row the
        // first student is taken.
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
        const int d = outcome.file.currentSubject;
        // The file's index counts in the merged subject list and is translated through the id.
        // Index 2 there may be 0 here; a subject unknown here falls back to the first.
        const int m = d >= 0 && d < static_cast<int>(outcome.subjects.size())
                          ? FindSubject(subjects, outcome.subjects[static_cast<size_t>(d)].id)
                          : -1;
        gnCurrentSubject = m >= 0 ? m : 0;
    }
    // The inner max keeps the upper bound at 0 without subjects; clamp needs a bound not below the
    // lower one.
    gnCurrentSubject = std::clamp(gnCurrentSubject, 0, std::max(0, static_cast<int>(subjects.size()) - 1));
    gsCurrentSubject = subjects.empty() ? std::string() : subjects[static_cast<size_t>(gnCurrentSubject)].name;
    // Logged after the settings are final, so that the next merge does not take them for changes
    // made here.
    gChanges.showByStudent = gbShowByStudent;
    gChanges.currentSubject = subjects.empty() ? 0 : subjects[static_cast<size_t>(gnCurrentSubject)].id;
}

}  // namespace lernova
