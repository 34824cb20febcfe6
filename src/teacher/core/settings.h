// The teacher's settings file "Lernova_Settings.txt" in the data folder, shared by every
// computer that uses the folder: the teacher password's hash and the extra time of students.
//
// UTF-8 text, one entry a line; blank lines and lines starting with '#' are skipped:
//   Lernova settings 1
//   password $argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>
//   extra-time 50% id:3f2a9c0e12ab44d1 Anna Berg
//   extra-time 20s Ben
//   class-name Year 4 Blue
//   term-start 2026-09-07
//   school-contact Mrs Berg, office 12
//   read-aloud on id:3f2a9c0e12ab44d1 Anna Berg
//   read-aloud-youngest on
//   speech-rate slow
// The first line names the format. "password" is at most once; without it no password is
// set, so deleting that line is how a forgotten password is removed. "extra-time" is 25%,
// 50%, 100% or 1s to 999s, one space, then "id:" with the student's id (identity.h) and a
// space, then the student's name to the end of the line ('\' before '\', CR and LF in a name:
// "\\", "\r", "\n"). The extra time belongs to the id; the name is there for whoever reads
// the file. A line without an id (written before there were ids) belongs to the name.
// "class-name" (the class's name on reports, escaped as a name) and "term-start" (the first day
// of the term, YYYY-MM-DD) are at most once each, and so is "school-contact" (whom the general
// help names for help, escaped as a name).
// "read-aloud" is on or off, then "id:", the student's id and its name as for extra time:
// that student's own choice, which belongs to the id.
// "read-aloud-youngest on" reads to students of levels K and 1 without a choice of their own;
// "speech-rate" is slow or normal.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "store/store.h"
#include "teacher/core/extra_time.h"
#include "testing/core/speaker.h"

namespace lernova {

struct StudentExtraTime {
    std::string name;  // when it was set
    ExtraTime extra;
    friend bool operator==(const StudentExtraTime&, const StudentExtraTime&) = default;
};

struct StudentReadAloud {
    std::string name;  // when it was set
    bool on = false;
    friend bool operator==(const StudentReadAloud&, const StudentReadAloud&) = default;
};

struct TeacherSettings {
    std::string passwordHash;  // empty: no password
    std::map<Identity, StudentExtraTime> extraTime;
    ExtraTimeTable extraTimeByName;       // lines older than the ids
    std::string className;                // as typed for the reports; empty: none
    std::optional<int64_t> termFirstDay;  // days since 1970-01-01; none until the teacher sets it
    std::string schoolContact;  // empty: the help names no contact
    std::map<Identity, StudentReadAloud> readAloud;  // the students' own choices
    bool readAloudYoungest = false;
    SpeechRate speechRate = SpeechRate::Normal;

    bool HasPassword() const { return !passwordHash.empty(); }
    // The student's own, else (an older line) its name's.
    ExtraTime ExtraTimeOf(Identity id, const std::string& name) const;
    // Sets or, for None, removes the student's entry. An older line of its name is first given
    // to every student of `roster` of that name, so that the others keep theirs.
    void SetExtraTime(Identity id, const std::string& name, const ExtraTime& extra,
                      const std::vector<Student>& roster);
    // An older line's entry, by name; for reading the file.
    void SetExtraTimeByName(const std::string& name, const ExtraTime& extra);
    std::optional<bool> ReadAloudOf(Identity id) const;
    // Sets or, for none, removes the student's own choice.
    void SetReadAloud(Identity id, const std::string& name, std::optional<bool> choice);
    // Whether the student, at that level, has the questions read.
    bool ReadsAloudFor(Identity id, int32_t level) const;
};

// The first day of the term `today` lies in: the one the teacher gave, else the usual one.
int64_t TermFirstDay(int64_t today);

// The settings the program works with; read at start-up and again before each use that
// another computer may have changed.
inline TeacherSettings gTeacherSettings;

constexpr std::string_view kSettingsFileName = "Lernova_Settings.txt";
std::string SettingsFilePath();  // in gsDataPath

std::string FormatSettings(const TeacherSettings& settings);
// Throws FormatError, with a sentence for the user, for a file that is not in the format.
TeacherSettings ParseSettings(std::string_view text);

// Reads the file into gTeacherSettings: empty settings when it is missing; when it cannot be
// read it is set aside (LoadResult says where) and the settings are empty, so a damaged file
// never locks the class out. Never throws.
LoadResult LoadTeacherSettings();

struct SettingsUpdate {
    SaveResult saved;
    LoadResult loaded;  // reading the file first; Refused when a damaged one was set aside
};

// Under the data folder's lock, reads the file afresh, lets `change` edit it, and writes it
// back safely, so that what another computer wrote meanwhile is kept. On success gTeacherSettings is the new content;
// on a failed write it is what was read, and the file is as it was.
SettingsUpdate UpdateTeacherSettings(const std::function<void(TeacherSettings&)>& change);

// Empty settings, for tests.
void ResetTeacherSettings();

}  // namespace lernova
