/*
 * Gives students and subjects 64-bit ids and keeps them, with their names, in a text file in the
 * data folder. ReadIdsFile parses that file, AlignIds matches the recorded ids to a current list
 * of names, and WriteIdsFile stores the result when it differs from what is on disk. Entries
 * without a usable record get an id computed from their name, so copies that never shared a file
 * still agree. Throughout, 0 means "no id": it is neither generated nor accepted from the file.
 */
#include "store/identity.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <random>
#include <unordered_set>

#include "store/binary_io.h"
#include "store/safe_write.h"
#include "store/store.h"
#include "store/text.h"

namespace lernova {

namespace {

// Compared exactly with the first line, so changing it makes existing files unreadable.
constexpr std::string_view kHeader = "Lernova ids 1";
// The trailing space belongs to the key: what follows it starts directly with the id.
constexpr std::string_view kStudentKey = "student ";
constexpr std::string_view kSubjectKey = "subject ";
// A class of thousands fits many times over; a larger file is not one of ours.
constexpr uint64_t kMaxFileBytes = 16 << 20;

// `rest` is the row after its key, such as "00000000000000ff Ann": the id at 0 to 15, a space at
// 16, the name from 17. The size is tested before rest[16] is read; an empty name passes.
NamedId ParseLine(std::string_view rest, size_t line) {
    const std::optional<Identity> id = ParseIdText(rest.substr(0, 16));
    if (!id || rest.size() < 17 || rest[16] != ' ')
        throw FormatError("Line " + std::to_string(line) + " does not start with an id of 16 hex digits.");
    return NamedId{*id, UnescapeLine(rest.substr(17), line)};
}

}  // namespace

// Fills the digits from the right, four bits at a time, so 255 gives "00000000000000ff". ParseLine
// relies on the fixed width.
std::string IdText(Identity id) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, id >>= 4) text[static_cast<size_t>(i)] = kDigits[id & 0xF];
    return text;
}

// Takes just the form IdText writes: capitals, signs and shorter texts are refused, and so is
// zero.
std::optional<Identity> ParseIdText(std::string_view text) {
    Identity id = 0;
    if (text.size() != 16) return std::nullopt;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    // The result needs no check: 16 hex digits have been verified and fill exactly 64 bits.
    std::from_chars(text.data(), text.data() + text.size(), id, 16);
    if (id == 0) return std::nullopt;
    return id;
}

std::string IdsFilePath() {
    // Joined without a separator, so gsDataPath has to end in one.
    return gsDataPath + std::string(kIdsFileName);
}

// Keeps the order of both lists, which AlignIds uses when names repeat.
std::string FormatIds(const IdsContent& ids) {
    std::string text = std::string(kHeader) + "\n";
    for (const NamedId& s : ids.students) text += std::string(kStudentKey) + IdText(s.id) + " " + EscapeLine(s.name) + "\n";
    for (const NamedId& s : ids.subjects) text += std::string(kSubjectKey) + IdText(s.id) + " " + EscapeLine(s.name) + "\n";
    return text;
}

// One bad row throws and discards everything read so far. Empty rows are skipped after the header
// but refused before it; student and subject rows may be mixed.
IdsContent ParseIds(std::string_view text) {
    IdsContent ids;
    bool headerSeen = false;
    size_t line = 0;
    while (!text.empty()) {
        ++line;
        const size_t eol = text.find('\n');
        std::string_view row = text.substr(0, eol);
        // A last line without a line break needs its own case: npos + 1 wraps to 0, nothing would
        // be removed and the loop would not end.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        if (!headerSeen) {
            if (row != kHeader) throw FormatError("Its first line is not \"" + std::string(kHeader) + "\".");
            headerSeen = true;
        } else if (row.starts_with(kStudentKey)) {
            ids.students.push_back(ParseLine(row.substr(kStudentKey.size()), line));
        } else if (row.starts_with(kSubjectKey)) {
            ids.subjects.push_back(ParseLine(row.substr(kSubjectKey.size()), line));
        } else if (!row.empty()) {
            throw FormatError("Line " + std::to_string(line) + " is neither a student nor a subject.");
        }
    }
    // Only an empty text gets here, since a first row either matches the header or throws.
    if (!headerSeen) throw FormatError("It is empty.");
    return ids;
}

Identity NewIdentity() {
    static std::mt19937_64 generator;
    static pid_t seededIn = 0;
    // Process id 0 never matches, so the first call seeds as well.
    if (seededIn != ::getpid()) {  // a forked process draws ids of its own
        seededIn = ::getpid();
        std::random_device device;
        // Two 32-bit draws make up one 64-bit seed.
        generator.seed((uint64_t{device()} << 32) ^ device());
    }
    Identity id = 0;
    while (id == 0) id = generator();
    return id;
}

// The same kind, name and rank give the same id; `rank` tells entries of equal name apart.
Identity NameIdentity(IdKind kind, std::string_view name, int rank) {
    // FNV-1a: the same on every computer and in every build.
    uint64_t hash = 0xcbf29ce484222325;
    const auto mix = [&](std::string_view bytes) {
        for (const char c : bytes) {
            // Without the cast, bytes above 127 would hash differently where char is signed.
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3;
        }
    };
    mix(kind == IdKind::Student ? "student" : "subject");
    // The length is given because a plain "\0" would make an empty view. The separators keep
    // "Ann1" with rank 0 apart from "Ann" with rank 10; both would otherwise hash "Ann10".
    mix(std::string_view("\0", 1));
    mix(name);
    mix(std::string_view("\0", 1));
    mix(std::to_string(rank));
    return hash == 0 ? 1 : hash;
}

// Returns one id for each name, in the order of `names`, none of them repeated. Unchanged lists
// match by position, others by equal name, and whatever is left at 0 is filled in at the end.
std::vector<Identity> AlignIds(const std::vector<NamedId>& recorded, const std::vector<std::string>& names,
                               IdKind kind) {
    std::vector<Identity> ids(names.size(), 0);
    bool same = recorded.size() == names.size();
    for (size_t i = 0; same && i < names.size(); ++i) same = recorded[i].name == names[i];
    std::unordered_set<Identity> used;
    if (same) {
        // An id recorded twice goes to its first entry; the second stays 0 for the last loop.
        for (size_t i = 0; i < names.size(); ++i)
            if (used.insert(recorded[i].id).second) ids[i] = recorded[i].id;
    } else {
        std::vector<bool> taken(recorded.size(), false);
        for (size_t i = 0; i < names.size(); ++i) {
            size_t best = recorded.size();
            for (size_t r = 0; r < recorded.size(); ++r) {
                if (taken[r] || recorded[r].name != names[i]) continue;
                // Subtracts the smaller from the larger, as size_t cannot go negative.
                const auto distance = [&](size_t at) { return at > i ? at - i : i - at; };
                // Among equal names the nearest record wins, and the earlier one on a tie: name 2
                // with records at 1 and 3 takes 1.
                if (best == recorded.size() || distance(r) < distance(best)) best = r;
            }
            if (best < recorded.size() && used.insert(recorded[best].id).second) {
                taken[best] = true;
                ids[i] = recorded[best].id;
            }
        }
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (ids[i] != 0) continue;
        // Counts equal names earlier in the list, so a third "Ann" gets rank 2 even if the first
        // two had records.
        int rank = 0;
        for (size_t j = 0; j < i; ++j) rank += names[j] == names[i] ? 1 : 0;
        Identity id = NameIdentity(kind, names[i], rank);
        // The computed id can be in use already: if the one made from "Ann" is now recorded for
        // "Beth", a new Ann draws a random id.
        if (used.contains(id)) id = NewIdentity();
        used.insert(id);
        ids[i] = id;
    }
    return ids;
}

// Overwrites the Id of every subject; earlier values are not consulted.
void TakeSubjectIds(std::vector<Subject>& subjects, const std::vector<NamedId>& recorded) {
    std::vector<std::string> names;
    for (const Subject& subject : subjects) names.push_back(subject.Name);
    const std::vector<Identity> ids = AlignIds(recorded, names, IdKind::Subject);
    for (size_t i = 0; i < subjects.size(); ++i) subjects[i].Id = ids[i];
}

// Anything but a successful read gives empty content, from which AlignIds falls back to names.
// `note` is written only for a refused file with `setAside` true.
IdsContent ReadIdsFile(bool setAside, std::string* note) {
    IdsContent ids;
    const FileReadResult read = ReadFileWith(IdsFilePath(), [&](ByteReader& in) {
        if (in.Remaining() > kMaxFileBytes) throw FormatError("It is far larger than a file of ids.");
        ids = ParseIds(in.Bytes(static_cast<size_t>(in.Remaining())));
    });
    if (read.status == FileRead::Read) return ids;
    if (read.status == FileRead::Refused && setAside) {
        std::string error;
        // An empty name means the file could not be moved; `error` then says why.
        const std::string keptAs = SetAside(IdsFilePath(), error);
        if (note) {
            *note = "The file " + std::string(kIdsFileName) + ", which tells the students and subjects apart, was damaged (" +
                    read.reason + ")" + (keptAs.empty() ? " and could not be put aside: " + error
                                                        : "; it was kept as " + keptAs + ".") +
                    " The students and subjects were told apart by their names.";
        }
    }
    return {};
}

// `onDisk` is the content the caller knows to be in the file; when equal, nothing is written and a
// default SaveResult is returned.
SaveResult WriteIdsFile(const IdsContent& ids, const IdsContent& onDisk) {
    if (ids == onDisk) return {};
    const std::string text = FormatIds(ids);
    return WriteFileSafely(IdsFilePath(), [&](ByteWriter& out) { out.Bytes() += text; });
}

}  // namespace lernova
