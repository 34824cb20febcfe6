/*
 * Keeps finished tests as lines of a CSV file, reads them back as records and copies a range of
 * days into a new file. AppendHistory adds one HistoryLine at a time; ReadHistory loads the bytes,
 * ParseHistory keeps them, and ScanHistory splits them into lines that RecordFromFields turns into
 * records. Records read this way hold offsets into those bytes, so Questions and ExportHistory
 * need the same HistoryFile the record came from. HistoryColumns, HistoryLine and RecordFromFields
 * share one column order and must change together; new columns can only go at the end, because
 * older lines stop early.
 */
#include "teacher/core/history.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <new>
#include <system_error>

#include "store/safe_write.h"
#include "store/identity.h"
#include "teacher/core/csv.h"

namespace lernova {

namespace {

constexpr size_t kColumnCount = 11;  // a line older than the ids ends here
constexpr size_t kIdColumns = 2;
// After the ids: the seconds the test ran, and the answers chosen (kept in the file only).
constexpr size_t kLaterColumns = 2;

std::string OsReason(int error) {
    return std::generic_category().message(error);
}

// Pads to two digits for the date and time fields: 5 gives "05", 12 stays "12".
std::string Two(int value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// One line of text: the file keeps one record a line.
std::string OneLine(std::string_view text) {
    // Each break character becomes one blank, so CR LF leaves two and the length stays the same.
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// Takes an optional '+', which from_chars itself refuses, and then demands that the number fills
// the whole text: "12 " or "12a" fails, and so does a value beyond 32 bits.
bool ReadInt(std::string_view text, int32_t& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Reads exactly `count` digits, with no sign or blank allowed. The bounds check makes it usable on
// text of unknown length; `value` may hold a partial number when it returns false.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The inverse of the level column: K is level 0 and the others are their own number. A written "0"
// is refused, since level 0 has only the letter form.
bool ReadLevel(std::string_view text, int32_t& level) {
    if (text == "K" || text == "k") {
        level = 0;
        return true;
    }
    return ReadInt(text, level) && level >= 1 && level < kLevelCount;
}

// Compares without regard to case for ASCII letters only, independent of the locale; enough for
// the fixed words of the ending column.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The fields of one history line into `r`; false when they are not a record. `bytes`: the
// file's bytes when the spans lie in them, so that the questions column is only pointed at.
bool RecordFromFields(const std::vector<CsvSpan>& fields, std::string_view bytes, HistoryRecord& r) {
    // Eleven fields are the least a record can have; whatever follows is optional and checked
    // below.
    if (fields.size() < kColumnCount) return false;
    // ScanHistory reuses one record for all lines, so the optional columns must go back to their
    // "not said" values here, or a short line would inherit them from the line before.
    r.studentId = r.subjectId = 0;
    r.secondsRun = -1;
    Identity* ids[kIdColumns] = {&r.studentId, &r.subjectId};
    // Walks the optional columns by index: 11 and 12 are the ids, 13 the seconds run, 14 the
    // answers. A filled cell from 15 on means the line is not one of ours.
    for (size_t i = kColumnCount; i < fields.size(); ++i) {
        if (fields[i].raw.empty()) continue;  // a spreadsheet may pad with empty cells
        if (i >= kColumnCount + kIdColumns + kLaterColumns) return false;
        if (i == kColumnCount + kIdColumns) {
            if (!ReadInt(fields[i].raw, r.secondsRun) || r.secondsRun < 0) return false;
            continue;
        }
        if (i > kColumnCount + kIdColumns) continue;  // the answers: nothing here reads them
        const std::optional<Identity> id = ParseIdText(fields[i].raw);
        if (!id) return false;
        *ids[i - kColumnCount] = *id;
    }
    // The number, time and ending columns are read from the raw text: quotes in it fail them.
    const auto when = ParseIsoTime(fields[0].raw);
    if (!when) return false;
    r.time = when->time;
    r.utcOffset = when->utcOffset;
    if (!ReadLevel(fields[4].raw, r.level) || !ReadInt(fields[5].raw, r.seconds) ||
        !ReadInt(fields[6].raw, r.right) || !ReadInt(fields[7].raw, r.wrong) ||
        !ReadInt(fields[8].raw, r.score))
        return false;
    if (SameText(fields[9].raw, "completed")) {
        r.ending = TestEnding::Completed;
    } else if (SameText(fields[9].raw, "stopped")) {
        r.ending = TestEnding::Stopped;
    } else {
        return false;
    }
    // Texts come back without the apostrophe that kept a spreadsheet from taking them as formulas.
    const auto text = [](const CsvSpan& field, std::string& into) {
        // UnguardCsvText yields the end part of the text, so the difference in size is what has to
        // go from the front: with one guarding apostrophe, 6 characters against 5 erase 1.
        field.CopyTo(into);
        into.erase(0, into.size() - UnguardCsvText(into).size());
    };
    text(fields[1], r.computer);
    text(fields[2], r.student);
    text(fields[3], r.subject);
    CsvSpan questions = fields[10];
    questions.raw = UnguardCsvText(questions.raw);  // doubled quotes never start a guarded text
    // Without `bytes` the spans lie in temporary copies, so the column is copied out. An empty
    // column goes the same way, because a length of 0 tells HistoryFile::Questions to use
    // `questions`.
    if (bytes.empty() || questions.raw.empty()) {
        questions.CopyTo(r.questions);
        r.questionsOffset = r.questionsLength = 0;
        r.questionsDoubled = false;
    } else {
        r.questions.clear();
        // Stored as a distance from the start of `bytes`, not as a pointer, so it stays right when
        // the string holding the bytes is moved. Valid only because the span lies inside `bytes`.
        r.questionsOffset = static_cast<size_t>(questions.raw.data() - bytes.data());
        r.questionsLength = questions.raw.size();
        r.questionsDoubled = questions.doubled;
    }
    return true;
}

// The fields libcsv read, as spans.
void SpansOf(const std::vector<std::string>& fields, std::vector<CsvSpan>& spans) {
    spans.clear();
    for (const std::string& field : fields) spans.push_back({field, false});
}

// The next physical line from `pos`: its text without the line end, and where the next begins.
struct Line {
    std::string_view text;
    size_t next = 0;
    bool ended = false;  // a line end follows
};

// At the end of the bytes `next` is their size, which ends a caller's loop. One CR before the LF
// is dropped too, so files with either kind of line end read alike.
Line NextLine(std::string_view bytes, size_t pos) {
    const size_t lf = bytes.find('\n', pos);
    Line line;
    if (lf == std::string_view::npos) {
        line.text = bytes.substr(pos);
        line.next = bytes.size();
    } else {
        line.text = bytes.substr(pos, lf - pos);
        line.next = lf + 1;
        line.ended = true;
    }
    if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
    return line;
}

// Large memory that is about to be filled, taken in huge pages where the system gives them:
// a history of 50 MB otherwise costs over ten thousand page faults, more than its parsing.
void AdviseHugePages(void* data, size_t size) {
    constexpr size_t kHuge = size_t{2} << 20;
    if (size < 2 * kHuge) return;
    const auto start = reinterpret_cast<uintptr_t>(data);
    // madvise needs an aligned start, and only whole huge pages inside the block count, so the
    // start is rounded up and the end down. A block of 4 MB starting at 3 MB gives 4 to 6 MB, one
    // page; the size check above ensures there is at least one.
    const uintptr_t from = (start + kHuge - 1) / kHuge * kHuge;
    const uintptr_t to = (start + size) / kHuge * kHuge;
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);  // a hint only
}

// A quoted field may span lines in a file a spreadsheet wrote back; a cut line must not
// swallow the lines after it, so a join is taken only when it reads as a record.
constexpr int kMostJoinedLines = 20;

}  // namespace

std::string HistoryFilePath() {
    return gsDataPath + std::string(kHistoryFileName);
}

// Two known ids decide alone, so a student who was renamed keeps the older results and a namesake
// does not get them. If either id is 0, the names must match exactly, case included.
bool OfStudent(const HistoryRecord& r, Identity id, std::string_view name) {
    return r.studentId != 0 && id != 0 ? r.studentId == id : r.student == name;
}

bool OfSubject(const HistoryRecord& r, Identity id, std::string_view name) {
    return r.subjectId != 0 && id != 0 ? r.subjectId == id : r.subject == name;
}

// ScanHistory knows a header row by the first of these names. If that name changes, the headers of
// existing files no longer match and are counted as damaged lines.
const std::vector<std::string>& HistoryColumns() {
    static const std::vector<std::string> columns = {"Date and time", "Computer", "Student",  "Subject",
                                                     "Level",         "Seconds",  "Right",    "Wrong",
                                                     "Score",         "Ended",    "Questions",
                                                     "Student id",    "Subject id", "Seconds run",
                                                     "Answers chosen"};
    return columns;
}

std::string HistoryFileStart() {
    return std::string(kUtf8Bom) + CsvLine(HistoryColumns());
}

// Unknown values (id 0, seconds run -1) are written as empty cells, which RecordFromFields skips,
// so they come back as the same defaults. The questions are taken from `r.questions`, so this is
// for records made here; one read from a file mostly has that field empty, and ExportHistory
// copies its bytes instead.
std::string HistoryLine(const HistoryRecord& r) {
    // Quoted at semicolons and tabs too: Calc's text import splits at them unless told otherwise.
    return CsvLine({FormatIsoTime(r.time, r.utcOffset), OneLine(r.computer), OneLine(r.student),
                    OneLine(r.subject), LevelCaption(r.level), std::to_string(r.seconds),
                    std::to_string(r.right), std::to_string(r.wrong), std::to_string(r.score),
                    r.ending == TestEnding::Completed ? "completed" : "stopped", OneLine(r.questions),
                    r.studentId ? IdText(r.studentId) : std::string(), r.subjectId ? IdText(r.subjectId) : std::string(),
                    r.secondsRun >= 0 ? std::to_string(r.secondsRun) : std::string(), OneLine(r.answers)},
                   ',', CsvQuote::AnySeparator);
}

// Counts in years that start in March, so that a leap day is the last day of its year and does not
// shift the months before it. For 1970-01-01: y 1969, era 4, yoe 369, mp 10, doy 306, doe 135080,
// and 4 * 146097 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int year, int month, int day) {
    // Howard Hinnant's days_from_civil.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted first to round down; that
    // keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    // (153 * mp + 2) / 5 is the number of days before the month, counted from March: 0 for March,
    // 31 for April, 61 for May.
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 Gregorian years, and 719468 the days from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, by the same March years. Day 0 gives era 4 and doe 135080, then
// yoe 369, doy 306 and mp 10, which is 1970-01-01.
CivilDate CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365: one per 1460 days, but not one per 36524.
    // The last term keeps the final day of the 400 years in year 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const auto day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March year before, so they get the year added back.
    return {static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

std::string FormatIsoTime(int64_t time, int32_t utcOffset) {
    const int64_t local = time + utcOffset;
    // Rounds down for times before 1970: local -1 gives day -1 and, below, second 86399, so
    // 23:59:59 on 1969-12-31 and not a negative time.
    const int64_t days = (local >= 0 ? local : local - 86399) / 86400;
    const int64_t secs = local - days * 86400;
    const CivilDate date = CivilFromDays(days);
    // Four digits for the year, as ISO 8601 and the reader want them.
    std::string year = std::to_string(date.year);
    if (date.year >= 0 && year.size() < 4) year.insert(0, 4 - year.size(), '0');
    std::string text = year + "-" + Two(date.month) + "-" + Two(date.day) + "T" +
                       Two(static_cast<int>(secs / 3600)) + ":" + Two(static_cast<int>(secs / 60 % 60)) +
                       ":" + Two(static_cast<int>(secs % 60));
    // The sign is written apart, so that -12600 becomes "-03:30" and not a minus in both parts.
    const int32_t magnitude = utcOffset < 0 ? -utcOffset : utcOffset;
    text += utcOffset < 0 ? "-" : "+";
    text += Two(magnitude / 3600) + ":" + Two(magnitude / 60 % 60);
    return text;
}

std::optional<IsoTime> ParseIsoTime(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The order matters: the length of 16, which is "2026-12-18T19:27", is checked before any
    // single character is looked at.
    if (!ReadDigits(text, 0, 4, year) || text.size() < 16 || text[4] != '-' ||
        !ReadDigits(text, 5, 2, month) || text[7] != '-' || !ReadDigits(text, 8, 2, day) ||
        (text[10] != 'T' && text[10] != ' ') || !ReadDigits(text, 11, 2, hour) || text[13] != ':' ||
        !ReadDigits(text, 14, 2, minute))
        return std::nullopt;
    // `at` is where the offset would start: 16 without seconds, 19 with them.
    size_t at = 16;
    if (at < text.size() && text[at] == ':') {
        if (!ReadDigits(text, at + 1, 2, second)) return std::nullopt;
        at += 3;
    }
    // Second 60 is let in for leap seconds; the sum below carries it into the next minute.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    IsoTime result;
    if (at == text.size() || text.substr(at) == "Z") {
        result.utcOffset = 0;
    } else {
        int offsetHours = 0, offsetMinutes = 0;
        const char sign = text[at];
        // The offset must end the text: for "2026-12-18T19:27:31+01:00", `at` is 19 and the size
        // 25. The size is compared before the characters after the sign are read.
        if ((sign != '+' && sign != '-') || text.size() != at + 6 ||
            !ReadDigits(text, at + 1, 2, offsetHours) || text[at + 3] != ':' ||
            !ReadDigits(text, at + 4, 2, offsetMinutes) || offsetHours > 18 || offsetMinutes > 59)
            return std::nullopt;
        result.utcOffset = (offsetHours * 3600 + offsetMinutes * 60) * (sign == '-' ? -1 : 1);
    }
    // The fields are wall-clock time, so the offset is subtracted to get UTC: 19:27:31 at +01:00
    // is 18:27:31 UTC. FormatIsoTime adds it back.
    result.time =
        DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - result.utcOffset;
    return result;
}

// Asks for the offset in force at `time`, not now, so daylight saving is that of the test's own
// date. Falls back to 0, UTC, when the time cannot be converted.
int32_t LocalUtcOffset(int64_t time) {
    const auto t = static_cast<std::time_t>(time);
    std::tm local{};
    if (!::localtime_r(&t, &local)) return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

// Holds no blank as long as `op` has none, which JoinArithmeticItems relies on, as it separates
// the items with one: 9, "-", 4, 5, wrong gives "9-4=5!".
std::string ArithmeticItem(std::string_view op, int32_t num1, int32_t num2, int32_t answer, bool right) {
    std::string item = std::to_string(num1);
    item += op;
    item += std::to_string(num2) + "=" + std::to_string(answer);
    if (!right) item += '!';
    return item;
}

// Here the '!' follows the level and not the text, so a question that itself ends in '!' is not
// taken for a wrong answer: "3!: Who wrote Hamlet?".
std::string ChoiceItem(int32_t level, std::string_view text, bool right) {
    std::string item = LevelCaption(level);
    if (!right) item += '!';
    item += ": ";
    item += OneLine(text);
    return item;
}

namespace {

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
    }
    return out;
}

// Reads the unsigned number at `pos`, moving past it.
bool ReadNumberAt(std::string_view text, size_t& pos, int32_t& value) {
    const size_t start = pos;
    int64_t v = 0;
    // Stops after nine digits, so that the value always fits in 32 bits. A tenth digit stays
    // unread, and the caller then finds it where an operator, '=' or the end should be and drops
    // the item.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 9)
        v = v * 10 + (text[pos++] - '0');
    value = static_cast<int32_t>(v);
    return pos > start;
}

}  // namespace

std::string JoinArithmeticItems(const std::vector<std::string>& items) {
    return Join(items, " ");
}

std::string JoinChoiceItems(const std::vector<std::string>& items) {
    return Join(items, " | ");
}

// Splits at blanks and reads each item strictly from left to right. "9-4=5!" gives num1 9, op '-',
// num2 4, answer 5 and right false. Any departure skips that item alone, so the text of a
// multiple-choice column passes through without harm.
void ForEachArithmeticFact(std::string_view questions,
                           const std::function<void(const ArithmeticFact&)>& each) {
    size_t pos = 0;
    while (pos < questions.size()) {
        const size_t end = std::min(questions.find(' ', pos), questions.size());
        const std::string_view item = questions.substr(pos, end - pos);
        // Steps over the blank; after the last item this lies past the end and stops the loop.
        pos = end + 1;
        ArithmeticFact fact;
        size_t at = 0;
        if (!ReadNumberAt(item, at, fact.num1) || at >= item.size()) continue;
        fact.op = item[at++];
        if (fact.op != '+' && fact.op != '-' && fact.op != 'x' && fact.op != '/') continue;
        if (!ReadNumberAt(item, at, fact.num2) || at >= item.size() || item[at++] != '=') continue;
        if (!ReadNumberAt(item, at, fact.answer)) continue;
        if (at < item.size() && item[at] == '!') {
            fact.right = false;
            ++at;
        }
        // Anything left over, such as a second '!', makes the whole item invalid.
        if (at != item.size()) continue;
        each(fact);
    }
}

SaveResult AppendHistory(const std::string& path, const HistoryRecord& record) {
    const auto failed = [&](const std::string& why) {
        return SaveResult{false, "Could not add the test to \"" + path + "\": " + why + "."};
    };
    // Without O_CREAT first: in a sticky folder the system may refuse O_CREAT on another
    // account's file even when it exists (fs.protected_regular). A file made here is shared
    // like the folder, so that every account of a class appends to it.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // Only a missing file leads to creating one; any other error is reported below. O_EXCL makes
    // the creation fail if the name was taken between the two opens, so that ShareLikeFolder is
    // applied only to a file made here.
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) ShareLikeFolder(fd, std::filesystem::path(path).parent_path().string());
    }
    // ELOOP is what O_NOFOLLOW gives when the path itself is a symbolic link.
    if (fd < 0 && errno == ELOOP) return failed("it is a link, and the history is never written through one");
    if (fd < 0) return failed(OsReason(errno));
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        return failed(OsReason(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return failed("it is not an ordinary file");
    }
    // Covers a file just created and one that exists but is empty; both need the mark and the
    // header before the first record.
    if (info.st_size == 0) {
        bytes = HistoryFileStart();
    } else {
        // Starts as a line end, so that no extra one is added when the last byte cannot be read.
        char last = '\n';
        // `fd` is open for writing only, so looking at the last byte takes a second descriptor.
        const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (reader >= 0) {
            if (::pread(reader, &last, 1, info.st_size - 1) != 1) last = '\n';
            ::close(reader);
        }
        if (last != '\n') bytes = "\r\n";  // close a line an earlier crash cut
    }
    bytes += HistoryLine(record);
    ssize_t written = 0;
    // Repeats only when a signal came before anything was written; going on after a partial write
    // would break the rule of a single write per line.
    do {
        written = ::write(fd, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    // Kept now, since fsync and close below may replace errno.
    const int writeError = errno;
    if (written >= 0 && static_cast<size_t>(written) == bytes.size()) ::fsync(fd);
    const int closed = ::close(fd);
    if (written < 0) return failed(OsReason(writeError));
    // A short write leaves a cut line in the file. The next append finds no line end there and
    // closes it, and ScanHistory then skips that line alone.
    if (static_cast<size_t>(written) != bytes.size()) return failed("the disk is full");
    if (closed != 0) return failed(OsReason(errno));
    return SaveResult{};
}

// Goes line by line and tries the cheapest way first: SplitRegularCsv on the file's own bytes,
// then libcsv for irregular lines, then joining lines when a quote is still open. `each` may move
// the strings out of the record, as ParseHistory does, since RecordFromFields fills them anew for
// the next line.
HistoryScan ScanHistory(std::string_view all, const std::function<void(HistoryRecord&)>& each) {
    HistoryScan file;
    size_t pos = all.substr(0, kUtf8Bom.size()) == kUtf8Bom ? kUtf8Bom.size() : 0;
    size_t lineNumber = 0;
    CsvRecordReader reader;
    std::vector<CsvSpan> spans;
    std::vector<std::string> fields;
    std::string joined;
    HistoryRecord record;
    const auto skip = [&](size_t line) {
        // The count covers all damaged lines, while the line number is kept for the first only;
        // numbers start at 1, so 0 can mean none.
        ++file.skipped;
        if (file.firstSkippedLine == 0) file.firstSkippedLine = line;
    };
    const auto isHeader = [&](const std::vector<CsvSpan>& f) {
        return !f.empty() && !f[0].doubled && f[0].raw == HistoryColumns()[0];
    };

    while (pos < all.size()) {
        const Line line = NextLine(all, pos);
        ++lineNumber;
        const size_t start = pos;
        pos = line.next;
        if (line.text.empty()) continue;
        // Not parsed even if it looks whole: a cut "12" could be the start of "120", and nothing
        // would show it.
        if (!line.ended) {  // the last line was cut by a crash or is being written now
            skip(lineNumber);
            break;
        }
        // Every line this program writes splits here, its quotes closed, into spans of the
        // file's bytes; libcsv's fields are copies, so the file is then not passed on.
        std::string_view spansIn = all;
        if (!SplitRegularCsv(line.text, ',', spans)) {
            if (!CsvQuotesClosed(line.text)) {
                joined.assign(line.text);
                size_t next = line.next;
                bool taken = false;
                // Tries the line with at most 19 after it. The first join that closes the quotes
                // is the only one parsed, whatever comes of it.
                for (int more = 1; more < kMostJoinedLines && next < all.size(); ++more) {
                    const Line following = NextLine(all, next);
                    if (!following.ended) break;
                    joined += "\r\n";
                    joined += following.text;
                    next = following.next;
                    if (!CsvQuotesClosed(joined)) continue;
                    if (reader.Read(joined, fields)) {
                        SpansOf(fields, spans);
                        // The fields come from `joined`, not from the file, so no bytes are passed
                        // and the questions are copied.
                        if (RecordFromFields(spans, {}, record)) {
                            // The record's own bytes, as they lie in the file, without the last line end.
                            record.offset = start;
                            // Taken from the file's positions and not from `joined`, whose line
                            // ends are always CR LF and may differ from the file's in size.
                            record.length = next - start;
                            while (record.length > 0 && (all[start + record.length - 1] == '\n' ||
                                                         all[start + record.length - 1] == '\r'))
                                --record.length;
                            each(record);
                            // Counts the joined lines too, so that later damaged lines are
                            // reported by their real number.
                            lineNumber += static_cast<size_t>(more);
                            pos = next;
                            taken = true;
                        }
                    }
                    break;
                }
                // `pos` still points to the line after this one, so the lines tried in the join
                // are now read on their own and only this one is lost.
                if (!taken) skip(lineNumber);  // an open quote: cut inside a field
                continue;
            }
            if (!reader.ReadIrregular(line.text, fields)) {
                skip(lineNumber);
                continue;
            }
            SpansOf(fields, spans);
            // The spans now point into `fields`; measuring them against the file would give
            // meaningless offsets.
            spansIn = {};
        }
        // Checked on every line, not just the first, since joined files have a header in the
        // middle.
        if (isHeader(spans)) continue;
        if (!RecordFromFields(spans, spansIn, record)) {
            skip(lineNumber);
            continue;
        }
        record.offset = start;
        record.length = line.text.size();
        each(record);
    }
    return file;
}

HistoryFile ParseHistory(std::string bytes) {
    HistoryFile file;
    // The bytes move into the result before the scan, because the records' offsets refer to them
    // there.
    file.bytes = std::move(bytes);
    const std::string_view all(file.bytes);
    size_t lines = 0;
    // Each record needs at least one ended line, so the number of LFs is an upper bound and the
    // vector never has to grow and move its records.
    for (size_t at = all.find('\n'); at != std::string_view::npos; at = all.find('\n', at + 1)) ++lines;
    file.records.reserve(lines);
    // Must come after the reserve, when the memory exists, and before the first record is written,
    // when its pages are not yet taken.
    AdviseHugePages(file.records.data(), file.records.capacity() * sizeof(HistoryRecord));
    const HistoryScan scan = ScanHistory(all, [&](HistoryRecord& r) { file.records.push_back(std::move(r)); });
    file.skipped = scan.skipped;
    file.firstSkippedLine = scan.firstSkippedLine;
    return file;
}

// The view points into `r`, into `bytes` or into `scratch`, depending on the record, so it holds
// only while all three live unchanged; a second call with the same `scratch` may overwrite it. `r`
// must come from this file or have been made here.
std::string_view HistoryFile::Questions(const HistoryRecord& r, std::string& scratch) const {
    if (r.questionsLength == 0) return r.questions;
    const CsvSpan column{std::string_view(bytes).substr(r.questionsOffset, r.questionsLength),
                         r.questionsDoubled};
    if (!column.doubled) return column.raw;
    column.CopyTo(scratch);
    return scratch;
}

std::string HistoryFile::Questions(const HistoryRecord& r) const {
    std::string scratch;
    return std::string(Questions(r, scratch));
}

HistoryBytes ReadHistoryBytes(const std::string& path) {
    HistoryBytes file;
    // O_NONBLOCK so that a pipe put in the file's place cannot hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            file.missing = true;
        } else {
            file.error = "The file could not be opened (" + OsReason(errno) + ").";
        }
        return file;
    }
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        file.error = "The file could not be read (" + OsReason(errno) + ").";
    } else if (!S_ISREG(info.st_mode)) {
        file.error = "It is not a file.";
    } else {
        try {
            // One byte more than the file holds, so that the read that finds its end needs
            // no bigger buffer (that would copy the whole file).
            bytes.reserve(static_cast<size_t>(info.st_size) + 1);
            // Between the reserve and the resize on purpose: the resize writes zeros and so
            // touches every page.
            AdviseHugePages(bytes.data(), bytes.capacity());
            bytes.resize(static_cast<size_t>(info.st_size) + 1);
            size_t have = 0;
            for (;;) {
                if (have == bytes.size()) bytes.resize(have + 65536);  // it grew since fstat
                const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) {
                    file.error = "The file could not be read (" + OsReason(errno) + ").";
                    break;
                }
                // Only a read of 0 bytes is the end; a short read just goes round again.
                if (got == 0) break;
                have += static_cast<size_t>(got);
            }
            // Cuts off the unused rest, at least the one spare byte, which would otherwise be
            // parsed as part of the last line.
            bytes.resize(have);
        } catch (const std::bad_alloc&) {
            file.error = "There is not enough memory to read the file.";
        }
    }
    ::close(fd);
    // A read that failed part way hands over no bytes, so half a history is never taken for a
    // whole one.
    if (file.error.empty()) file.bytes = std::move(bytes);
    return file;
}

HistoryFile ReadHistory(const std::string& path) {
    HistoryBytes read = ReadHistoryBytes(path);
    // A missing file is not an error: `missing` is set and `error` stays empty, so callers can
    // tell a new class from a file that failed to read.
    if (read.missing || !read.error.empty()) {
        HistoryFile file;
        file.missing = read.missing;
        file.error = std::move(read.error);
        return file;
    }
    return ParseHistory(std::move(read.bytes));
}

// Copies each line's own bytes instead of writing the record anew, so that the answers and the
// questions, which a read record does not hold itself, come through unchanged. Damaged lines have
// no record and are left behind.
HistoryExport ExportHistory(const HistoryFile& history, const std::string& path, int64_t firstDay,
                            int64_t lastDay) {
    HistoryExport result;
    result.saved = WriteFileSafely(path, [&](ByteWriter& out) {
        std::string& bytes = out.Bytes();
        bytes += HistoryFileStart();
        for (const HistoryRecord& r : history.records) {
            // The day on the clock of the computer that gave the test: 23:30 UTC at +01:00 counts
            // for the next day.
            const int64_t day = LocalDay(r);
            if (day < firstDay || day > lastDay) continue;
            bytes.append(history.bytes, r.offset, r.length);
            // The record's length leaves out its line end, so every copied line gets CR LF here,
            // whatever it had before.
            bytes += "\r\n";
            ++result.lines;
        }
    });
    return result;
}

}  // namespace lernova
