/*
 * Keeps the teacher's settings as text in the data folder and as gTeacherSettings in memory.
 * ParseSettings and FormatSettings are a pair: what one writes the other must read, so a new
 * setting needs a branch in both. Loading goes through ReadSettingsFile, which gives empty
 * settings unless the whole file was read. Changes to be kept go through UpdateTeacherSettings,
 * which takes the folder's lock, reads the file again, applies the change and writes it back. The
 * setters on TeacherSettings change only the object they are called on, not the file.
 */
#include "teacher/core/settings.h"

#include <charconv>
#include <cstdio>

#include "store/folder_lock.h"
#include "store/identity.h"
#include "store/safe_write.h"
#include "store/text.h"
#include "teacher/core/history.h"
#include "teacher/core/password.h"
#include "teacher/core/progress.h"
#include "testing/core/speech_text.h"

namespace lernova {

namespace {

constexpr std::string_view kHeader = "Lernova settings 1";
constexpr std::string_view kPasswordKey = "password";
constexpr std::string_view kExtraTimeKey = "extra-time";
constexpr std::string_view kClassNameKey = "class-name";
constexpr std::string_view kTermStartKey = "term-start";
constexpr std::string_view kContactKey = "school-contact";
constexpr std::string_view kReadAloudKey = "read-aloud";
constexpr std::string_view kReadAloudYoungestKey = "read-aloud-youngest";
constexpr std::string_view kSpeechRateKey = "speech-rate";
constexpr std::string_view kIdMark = "id:";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Far more than a class needs; a larger file is not one of ours.
constexpr uint64_t kMaxFileBytes = 1 << 20;

[[noreturn]] void Damaged(size_t line, const std::string& what) {
    throw FormatError("Line " + std::to_string(line) + " " + what);
}

std::string FormatExtraTime(const ExtraTime& extra) {
    if (extra.kind == ExtraTime::Kind::Percent) return std::to_string(extra.amount) + "%";
    return std::to_string(extra.amount) + "s";
}

// The number is read up to the first character that is not a digit, and the rest must be exactly
// the unit: "50%" splits into 50 and "%". With an unknown or absent unit, or a number too large
// for 32 bits, `extra` keeps its default and the check at the end decides.
ExtraTime ParseExtraTime(std::string_view text, size_t line) {
    int32_t amount = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    const std::string_view unit(end, static_cast<size_t>(text.data() + text.size() - end));
    ExtraTime extra;
    if (error == std::errc{} && end != text.data()) {
        if (unit == "%") extra = ExtraTime::Percent(amount);
        if (unit == "s") extra = ExtraTime::Seconds(amount);
    }
    if (extra.IsNone() || !ValidExtraTime(extra))
        Damaged(line, "gives an extra time other than 25%, 50%, 100% or 1s to 999s.");
    return extra;
}

std::string FormatDay(int64_t day) {
    const CivilDate date = CivilFromDays(day);
    // Ten characters and the closing zero for a four-digit year; snprintf cuts off anything longer
    // than the buffer.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// Checks the shape first, then the calendar. The length test comes before text[4] and text[7] are
// looked at, so a short text is not read past its end.
int64_t ParseDay(std::string_view text, size_t line) {
    int year = 0, month = 0, day = 0;
    // The part must be used up to its end, so "1x" is refused. A minus sign would pass here, as
    // from_chars accepts one; the comparison with the calendar further down catches it.
    const auto number = [&](std::string_view part, int& into) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), into);
        return error == std::errc{} && end == part.data() + part.size();
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !number(text.substr(0, 4), year) ||
        !number(text.substr(5, 2), month) || !number(text.substr(8, 2), day))
        Damaged(line, "gives a date that is not written YYYY-MM-DD.");
    // The date is turned into a day count and back. 2026-02-30 cannot come back unchanged, since
    // no day has that date, and so it is refused.
    const int64_t days = DaysFromCivil(year, month, day);
    const CivilDate back = CivilFromDays(days);
    if (back.year != year || back.month != month || back.day != day) Damaged(line, "gives a day no calendar has.");
    return days;
}

}  // namespace

// An entry under the id wins over an older line under the name, even when both exist.
ExtraTime TeacherSettings::ExtraTimeOf(Identity id, const std::string& name) const {
    if (const auto own = extraTime.find(id); own != extraTime.end()) return own->second.extra;
    const auto older = extraTimeByName.find(Trimmed(name));
    return older == extraTimeByName.end() ? ExtraTime::None() : older->second;
}

void TeacherSettings::SetExtraTime(Identity id, const std::string& name, const ExtraTime& extra,
                                   const std::vector<Student>& roster) {
    const std::string trimmed = Trimmed(name);
    // Must run before the student's own entry is set. With an older line of 20s for "Ben" and two
    // students of that name, both first get 20s under their ids; setting one of them to none then
    // removes only that one's entry, and the other keeps 20s.
    if (const auto older = extraTimeByName.find(trimmed); older != extraTimeByName.end()) {
        for (const Student& student : roster)
            if (Trimmed(student.Name) == trimmed && student.Id != 0)
                extraTime.try_emplace(student.Id, StudentExtraTime{trimmed, older->second});
        // If the older line stayed, ExtraTimeOf would fall back to it after the id's entry is
        // removed, and the student would have the old extra time again.
        extraTimeByName.erase(older);
    }
    // A value outside the allowed ones is treated as none and removes the entry, so it is not
    // stored.
    if (extra.IsNone() || !ValidExtraTime(extra)) {
        extraTime.erase(id);
    } else {
        extraTime[id] = StudentExtraTime{trimmed, extra};
    }
}

void TeacherSettings::SetExtraTimeByName(const std::string& name, const ExtraTime& extra) {
    if (extra.IsNone() || !ValidExtraTime(extra)) {
        extraTimeByName.erase(name);
    } else {
        extraTimeByName[name] = extra;
    }
}

int64_t TermFirstDay(int64_t today) {
    return gTeacherSettings.termFirstDay.value_or(UsualTermFirstDay(today));
}

// No entry and an entry of "off" are different answers: nullopt leaves the decision to the level,
// false is the student's own no.
std::optional<bool> TeacherSettings::ReadAloudOf(Identity id) const {
    const auto found = readAloud.find(id);
    if (found == readAloud.end()) return std::nullopt;
    return found->second.on;
}

void TeacherSettings::SetReadAloud(Identity id, const std::string& name, std::optional<bool> choice) {
    if (choice) {
        readAloud[id] = StudentReadAloud{Trimmed(name), *choice};
    } else {
        readAloud.erase(id);
    }
}

bool TeacherSettings::ReadsAloudFor(Identity id, int32_t level) const {
    return ReadsAloud(ReadAloudOf(id), readAloudYoungest, level);
}

std::string SettingsFilePath() {
    return gsDataPath + std::string(kSettingsFileName);
}

// Settings at their defaults get no line, and the maps are walked in key order, so equal settings
// give equal text. The text is built from the settings alone: comment lines typed into the file by
// hand are not carried over when it is written again.
std::string FormatSettings(const TeacherSettings& settings) {
    std::string text(kHeader);
    text +=
        "\n# The teacher's settings of Lernova. To remove a forgotten teacher password, delete the\n"
        "# line that starts with \"password\"; everything else stays as it is.\n";
    if (settings.HasPassword()) text += std::string(kPasswordKey) + " " + settings.passwordHash + "\n";
    for (const auto& [id, entry] : settings.extraTime) {
        // ParseExtraTime throws on a none or invalid amount, and one such line would make the
        // whole file unreadable, so these entries are left out, as are those with id 0.
        if (entry.extra.IsNone() || !ValidExtraTime(entry.extra) || id == 0) continue;
        text += std::string(kExtraTimeKey) + " " + FormatExtraTime(entry.extra) + " " + std::string(kIdMark) +
                IdText(id) + " " + EscapeLine(entry.name) + "\n";
    }
    for (const auto& [name, extra] : settings.extraTimeByName) {
        if (extra.IsNone() || !ValidExtraTime(extra)) continue;
        text += std::string(kExtraTimeKey) + " " + FormatExtraTime(extra) + " " + EscapeLine(name) + "\n";
    }
    if (!settings.className.empty()) text += std::string(kClassNameKey) + " " + EscapeLine(settings.className) + "\n";
    if (settings.termFirstDay) text += std::string(kTermStartKey) + " " + FormatDay(*settings.termFirstDay) + "\n";
    if (!settings.schoolContact.empty())
        text += std::string(kContactKey) + " " + EscapeLine(settings.schoolContact) + "\n";
    for (const auto& [id, choice] : settings.readAloud) {
        if (id == 0) continue;
        text += std::string(kReadAloudKey) + (choice.on ? " on " : " off ") + std::string(kIdMark) + IdText(id) + " " +
                EscapeLine(choice.name) + "\n";
    }
    if (settings.readAloudYoungest) text += std::string(kReadAloudYoungestKey) + " on\n";
    if (settings.speechRate == SpeechRate::Slow) text += std::string(kSpeechRateKey) + " slow\n";
    return text;
}

// All or nothing: the first bad line throws, and the settings gathered so far are lost with it.
// Line numbers in the messages start at 1 and count blank lines and comments, so they match what a
// text editor shows.
TeacherSettings ParseSettings(std::string_view text) {
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    TeacherSettings settings;
    bool headerSeen = false;
    // A flag of its own, because a class name may be given as empty and the text alone would not
    // show that a line was seen.
    bool classNameSeen = false;
    size_t lineNumber = 0;
    while (!text.empty()) {
        // The last line may lack its line break: find then gives npos, substr takes all that is
        // left, and the text is emptied, which ends the loop.
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);  // saved by a Windows editor
        if (!headerSeen) {
            // The header must be the very first line; a blank line or a comment above it is
            // refused, because this test comes before those are skipped.
            if (line != kHeader)
                throw FormatError("It does not start with \"" + std::string(kHeader) + "\".");
            headerSeen = true;
            continue;
        }
        if (line.empty() || line.starts_with('#')) continue;
        const size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? "" : line.substr(space + 1);
        if (key == kPasswordKey) {
            if (settings.HasPassword()) Damaged(lineNumber, "gives a second password.");
            if (!PlausibleHash(rest))
                Damaged(lineNumber, "does not hold a password hash this program can check.");
            settings.passwordHash = std::string(rest);
        } else if (key == kExtraTimeKey) {
            const size_t nameAt = rest.find(' ');
            if (nameAt == std::string_view::npos) Damaged(lineNumber, "gives an extra time without a name.");
            const ExtraTime extra = ParseExtraTime(rest.substr(0, nameAt), lineNumber);
            std::string_view name = rest.substr(nameAt + 1);
            // Splits the two forms of the line. With the mark "id:" of 3 characters, the id fills
            // places 3 to 18, the space is at 19 and the name starts at 20. The size is tested
            // before place 19 is looked at. A second line with the same id replaces the first.
            if (name.starts_with(kIdMark)) {
                const std::optional<Identity> id = ParseIdText(name.substr(kIdMark.size(), 16));
                if (!id || name.size() < kIdMark.size() + 17 || name[kIdMark.size() + 16] != ' ')
                    Damaged(lineNumber, "gives an extra time with an id that is not 16 hex digits.");
                settings.extraTime[*id] = StudentExtraTime{UnescapeLine(name.substr(kIdMark.size() + 17), lineNumber), extra};
            } else {
                settings.SetExtraTimeByName(UnescapeLine(name, lineNumber), extra);
            }
        } else if (key == kClassNameKey) {
            if (classNameSeen) Damaged(lineNumber, "gives a second class name.");
            classNameSeen = true;
            settings.className = UnescapeLine(rest, lineNumber);
        } else if (key == kTermStartKey) {
            if (settings.termFirstDay) Damaged(lineNumber, "gives a second start of the term.");
            settings.termFirstDay = ParseDay(rest, lineNumber);
        } else if (key == kContactKey) {
            if (!settings.schoolContact.empty()) Damaged(lineNumber, "gives a second school contact.");
            settings.schoolContact = UnescapeLine(rest, lineNumber);
        } else if (key == kReadAloudKey) {
            const size_t nameAt = rest.find(' ');
            const std::string_view choice = rest.substr(0, nameAt);
            const std::string_view student = nameAt == std::string_view::npos ? "" : rest.substr(nameAt + 1);
            // The size test here guarantees that place 19 exists. Without an id the condition
            // below stops at !id, before it looks for the space there.
            const std::optional<Identity> id = student.starts_with(kIdMark) && student.size() > kIdMark.size() + 16
                                                   ? ParseIdText(student.substr(kIdMark.size(), 16))
                                                   : std::nullopt;
            if ((choice != "on" && choice != "off") || !id || student[kIdMark.size() + 16] != ' ')
                Damaged(lineNumber, "gives a reading aloud other than on or off with a student's id and name.");
            settings.readAloud[*id] =
                StudentReadAloud{UnescapeLine(student.substr(kIdMark.size() + 17), lineNumber), choice == "on"};
        } else if (key == kReadAloudYoungestKey) {
            if (rest != "on" && rest != "off") Damaged(lineNumber, "gives a reading aloud other than on or off.");
            settings.readAloudYoungest = rest == "on";
        } else if (key == kSpeechRateKey) {
            if (rest != "slow" && rest != "normal") Damaged(lineNumber, "gives a speech rate other than slow or normal.");
            settings.speechRate = rest == "slow" ? SpeechRate::Slow : SpeechRate::Normal;
        } else {
            // Skipping an unknown line instead would lose it at the next UpdateTeacherSettings,
            // which writes only the settings known here.
            Damaged(lineNumber, "is not a setting this program knows.");
        }
    }
    // Reached when there was no line at all: no bytes, or only the byte-order mark.
    if (!headerSeen) throw FormatError("It is empty.");
    return settings;
}

namespace {

// Reads the file without touching gTeacherSettings.
LoadResult ReadSettingsFile(TeacherSettings& into) {
    // Parsed into a local first, so that a parse that throws leaves nothing half filled in `into`.
    TeacherSettings read;
    LoadResult result = ReadOrSetAside(SettingsFilePath(), [&](ByteReader& in) {
        // Checked before the content is taken and parsed, so an oversized file costs no more than
        // the look at its size.
        if (in.Remaining() > kMaxFileBytes) throw FormatError("It is far larger than a settings file.");
        read = ParseSettings(in.Bytes(static_cast<size_t>(in.Remaining())));
    });
    into = result.outcome == LoadOutcome::Loaded ? std::move(read) : TeacherSettings{};
    return result;
}

}  // namespace

LoadResult LoadTeacherSettings() {
    return ReadSettingsFile(gTeacherSettings);
}

SettingsUpdate UpdateTeacherSettings(const std::function<void(TeacherSettings&)>& change) {
    SettingsUpdate update;
    // Under the folder's lock, so that two copies changing settings at once keep both changes.
    const DataLock lock(gsDataPath);
    // Without the lock nothing is read or changed: `change` is not called, gTeacherSettings stays
    // as it was, and the reason is in `saved`. Once taken, the lock is held until the function
    // returns, covering both the read and the write.
    if (!lock) {
        update.saved = SaveResult{false, lock.Error()};
        return update;
    }
    TeacherSettings settings;
    update.loaded = ReadSettingsFile(settings);
    // Memory takes over what the file holds before the change is made, so after a failed write the
    // two still agree. The change goes to the local copy, which replaces gTeacherSettings only
    // once it is saved.
    gTeacherSettings = settings;
    change(settings);
    const std::string text = FormatSettings(settings);
    update.saved = WriteFileSafely(SettingsFilePath(), [&](ByteWriter& out) { out.Bytes() += text; });
    if (update.saved) gTeacherSettings = std::move(settings);
    return update;
}

void ResetTeacherSettings() {
    gTeacherSettings = {};
}

}  // namespace lernova
