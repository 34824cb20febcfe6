/*
 * Converts text between UTF-8 and Windows-1252 and packs it for storage, either behind a byte
 * count or on one escaped line. Both directions copy pure ASCII unchanged and otherwise go
 * character by character through one table for bytes 0x80 to 0x9F. Decoding never fails: malformed
 * UTF-8 becomes U+FFFD, which the code page lacks and which is therefore stored as "?". Unescaping
 * is stricter and throws on a sequence it does not know. The functions share no changing state.
 */
#include "store/text.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "store/binary_io.h"

namespace lernova {

namespace {

// Characters of bytes 0x80 to 0x9F. The undefined bytes keep the C1 control of the same
// number, so that they survive a read and a write.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Eight bytes at a time: nearly all text the program stores is plain ASCII.
bool IsAscii(std::string_view text) {
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    size_t i = 0;
    uint64_t seen = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        // Copied because the text may start at an address not aligned for a 64-bit read. The byte
        // order is irrelevant, as the mask is the same in every byte.
        std::memcpy(&word, text.data() + i, 8);
        seen |= word;
    }
    for (; i < text.size(); ++i) seen |= static_cast<unsigned char>(text[i]);
    return (seen & kHighBits) == 0;
}

// Stands in for a character without a byte but is also a character of its own, so a result of '?'
// alone does not prove a failure; Cp1252Holds asks about it separately.
constexpr char kNoByte = '?';

// Outside 0x80 to 0x9F a byte equals its character's number. Within it the table position plus
// 0x80 is the byte: U+20AC is at position 0 and gives 0x80.
char Cp1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
    return kNoByte;
}

void AppendCp1252(std::string& out, std::string_view utf8) {
    if (IsAscii(utf8)) {
        out.append(utf8);
        return;
    }
    for (size_t pos = 0; pos < utf8.size();) out.push_back(Cp1252Byte(NextCodePoint(utf8, pos)));
}

// Three bytes are enough here, since the characters come from the code page and the highest in its
// table is U+2122. U+20AC, for example, becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

// `pos` must be inside the text on entry, as the first byte is read without a test. At least that
// byte is consumed, so loops over a text make progress.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) return lead;

    int more = 0;
    // The range allowed for the next byte. Some leads narrow it for the byte right after them; the
    // loop widens it again for the rest.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms. Like a stray
    // continuation byte, they end in the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        value = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        value = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < more; ++i) {
        // The unsuitable byte is not consumed, so it begins the next character: E2 82 41 gives
        // U+FFFD and then "A".
        if (pos >= text.size() || byte(pos) < low || byte(pos) > high) return 0xFFFD;
        value = (value << 6) | (byte(pos++) & 0x3Fu);
        low = 0x80;
        high = 0xBF;
    }
    return value;
}

bool Cp1252Holds(char32_t c) {
    return c == U'?' || Cp1252Byte(c) != kNoByte;
}

std::string ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendCp1252(out, utf8);
    return out;
}

std::string FromCp1252(std::string_view cp1252) {
    if (IsAscii(cp1252)) return std::string(cp1252);
    std::string out;
    out.reserve(cp1252.size() * 2);
    for (const char c : cp1252) {
        const auto b = static_cast<unsigned char>(c);
        AppendUtf8(out, b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : char32_t{b});
    }
    return out;
}

void AppendCountedString(std::string& out, std::string_view utf8) {
    const size_t countAt = out.size();
    // Room for the count, which is known only after the conversion and filled in below, low byte
    // first: 300 characters give 2C 01.
    out.append(2, '\0');
    AppendCp1252(out, utf8);
    // One byte is one character here, so any cut falls between characters.
    if (out.size() - countAt - 2 > kMaxCountedBytes) out.resize(countAt + 2 + kMaxCountedBytes);
    const auto count = static_cast<uint16_t>(out.size() - countAt - 2);
    out[countAt] = static_cast<char>(count & 0xFF);
    out[countAt + 1] = static_cast<char>(count >> 8);
}

// The result has no CR or LF, so it fits on one line. Going byte by byte does not damage UTF-8,
// where bytes below 0x80 never occur inside a longer character.
std::string EscapeLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

std::string UnescapeLine(std::string_view text, size_t line) {
    const auto damaged = [&](const char* what) {
        throw FormatError("Line " + std::to_string(line) + " " + what);
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // `damaged` always throws, so the switch is not reached with an index at the end of the
        // text.
        if (++i == text.size()) damaged("ends a name with a lone '\\'.");
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                damaged("has an unknown '\\' sequence in a name.");
        }
    }
    return out;
}

}  // namespace lernova
