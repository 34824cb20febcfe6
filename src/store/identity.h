// Who is who across copies: a student and a subject each keep one id from creation to
// deletion, the same in every copy, so that renames, deletions, resets and scores meet the
// right one whatever its name or place. The two data files have no room for ids, so the ids
// live in a file of their own beside them, "Lernova_Ids.txt", written under the data lock
// with the file it belongs to:
//   Lernova ids 1
//   student 3f2a9c0e12ab44d1 Ann
//   student 9b00c1d2e3f40516 Sam
//   subject 6c1d0e2f3a4b5c6d Arithmetic
// UTF-8 text. The student lines follow the students file's order, the subject lines the tests
// file's (or the built-in subjects' when there is none); each holds the id (16 hex digits) and
// the name the student or subject had then ('\' before '\', CR and LF: "\\", "\r", "\n"). A
// data file written without its ids (a crash between the two writes, a program that knows
// nothing of them) is matched to them by name; what no line names gets an id made from its
// name and rank, which every copy makes alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace lernova {

struct NamedId {
    Identity id = 0;
    std::string name;
    bool operator==(const NamedId&) const = default;
};

struct IdsContent {
    std::vector<NamedId> students;
    std::vector<NamedId> subjects;
    bool operator==(const IdsContent&) const = default;
};

constexpr std::string_view kIdsFileName = "Lernova_Ids.txt";
std::string IdsFilePath();  // in gsDataPath

std::string FormatIds(const IdsContent& ids);
// Throws FormatError, with a sentence for the user, for text that is not in the format.
IdsContent ParseIds(std::string_view text);

// 16 hex digits, as the program's files write an id; and back (none for anything else or 0).
std::string IdText(Identity id);
std::optional<Identity> ParseIdText(std::string_view text);

// A new id no other copy will make.
Identity NewIdentity();
// The id of the `rank`-th student (or subject) of that name, for one no ids file names: the
// same in every copy.
enum class IdKind { Student, Subject };
Identity NameIdentity(IdKind kind, std::string_view name, int rank);

// The ids of `names` (a data file's students or subjects, in order) from the lines that were
// written for it: taken in order when the names are those of the lines, otherwise each name
// takes the nearest unused line of that name, and a name without one its NameIdentity. No id
// is given twice.
std::vector<Identity> AlignIds(const std::vector<NamedId>& recorded, const std::vector<std::string>& names,
                               IdKind kind);

// Gives `subjects` (as a tests file lists them) their ids from the lines written for them.
void TakeSubjectIds(std::vector<Subject>& subjects, const std::vector<NamedId>& recorded);

// The folder's ids file: empty when it is missing or cannot be read. A damaged one is set
// aside when `setAside` (under the data lock), and `note` then tells the user.
IdsContent ReadIdsFile(bool setAside, std::string* note);
// Writes it through WriteFileSafely when it differs from `onDisk`. The caller holds the data lock.
SaveResult WriteIdsFile(const IdsContent& ids, const IdsContent& onDisk);

}  // namespace lernova
