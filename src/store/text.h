// Text as it travels between memory (UTF-8) and the data files (Windows-1252, one byte a
// character, behind a 16-bit byte count).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lernova {

// The most bytes a counted string can hold.
constexpr size_t kMaxCountedBytes = 0xFFFF;

// UTF-8 to Windows-1252. A character the code page cannot hold, and every malformed UTF-8
// sequence, becomes "?". The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) are reached from U+0081 etc., so that whatever was read can be written back.
std::string ToCp1252(std::string_view utf8);

// Whether the data files can hold character `c`: one of Windows-1252's 256 (the five
// undefined bytes included, as above). Boxes whose text is stored refuse the others.
bool Cp1252Holds(char32_t c);

// Windows-1252 to UTF-8; every byte has a character, so nothing is lost.
std::string FromCp1252(std::string_view cp1252);

// Decodes one UTF-8 character at `pos` and moves past it. A malformed sequence yields
// U+FFFD after its longest well-formed start, so each bad sequence counts as one character.
char32_t NextCodePoint(std::string_view utf8, size_t& pos);

// Appends text to `out` as a counted string: the 16-bit little-endian count, then the bytes.
// Text too long for the count is cut after the last character that fits.
void AppendCountedString(std::string& out, std::string_view utf8);

// A name on one line of the program's text files: '\' before '\', CR and LF ("\\", "\r",
// "\n"). Unescaping throws FormatError naming line `line` for a sequence it does not know.
std::string EscapeLine(std::string_view text);
std::string UnescapeLine(std::string_view text, size_t line);

}  // namespace lernova
