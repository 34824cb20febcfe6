/*
 * Checks the conversion between UTF-8 and Windows-1252 text and the binary reader and writer built
 * around it. The conversion tests run first: a full pass over the byte values, then tables of
 * named cases for both directions and for text that cannot be written. The later tests write
 * values through a ByteWriter or AppendCountedString, compare the exact bytes, and in several
 * cases read them back through a ByteReader in the order they were written. The last tests repeat
 * this with a callback as source or destination instead of a string in memory.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "store/binary_io.h"
#include "store/text.h"

namespace lernova {
namespace {

TEST(Cp1252, EveryByteSurvivesAReadAndAWrite) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string utf8 = FromCp1252(all);
    // Byte equality shows that no two bytes decode to the same text; a shared character could be
    // written back as only one of them.
    EXPECT_EQ(ToCp1252(utf8), all);
    EXPECT_EQ(FromCp1252(ToCp1252(utf8)), utf8);
}

struct Mapping {
    const char* name;
    std::string utf8;
    std::string cp1252;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Mapping.
// Failures then show the row's name instead of a dump of the struct.
void PrintTo(const Mapping& row, std::ostream* out) {
    *out << row.name;
}

class Cp1252Mapping : public ::testing::TestWithParam<Mapping> {};

// Both ways: what the file's byte means and which byte a character gets.
TEST_P(Cp1252Mapping, MapsBothWays) {
    EXPECT_EQ(ToCp1252(GetParam().utf8), GetParam().cp1252);
    EXPECT_EQ(FromCp1252(GetParam().cp1252), GetParam().utf8);
}

// A hex escape takes every hex digit after it, so "\x80" and "5" are separate literals; joined,
// they would form one escape too large for a char.
INSTANTIATE_TEST_SUITE_P(Characters, Cp1252Mapping,
                         ::testing::Values(Mapping{"Ascii", "Cat & dog", "Cat & dog"},
                                           Mapping{"Euro", "\u20AC5",
                                                   "\x80"
                                                   "5"},
                                           Mapping{"Quotes", "\u201CHi\u201D", "\x93Hi\x94"},
                                           Mapping{"YWithDiaeresis", "\u0178", "\x9F"},
                                           Mapping{"Latin1", "caf\u00E9 \u00FF", "caf\xE9 \xFF"},
                                           Mapping{"NoBreakSpace", "\u00A0", "\xA0"},
                                           Mapping{"UndefinedByteKeepsItsControl", "\u0081\u009D",
                                                   "\x81\x9D"}),
                         [](const auto& row) { return std::string(row.param.name); });

// These rows are checked in one direction only, because a written "?" reads back as a plain
// question mark.
struct Unwritable {
    const char* name;
    std::string utf8;
    std::string written;
};

void PrintTo(const Unwritable& row, std::ostream* out) {
    *out << row.name;
}

class Cp1252Unwritable : public ::testing::TestWithParam<Unwritable> {};

// A character the code page lacks, and each malformed sequence, becomes one "?".
TEST_P(Cp1252Unwritable, BecomesQuestionMarks) {
    EXPECT_EQ(ToCp1252(GetParam().utf8), GetParam().written);
}

// The count of "?" depends on where a sequence stops being valid. E2 82 is a proper beginning cut
// short, so it gives one. C0, ED A0 and F4 90 fail at once, so each of their bytes is replaced
// separately: ED A0 80 gives three. After F0 9F 98 the "A" is not swallowed.
INSTANTIATE_TEST_SUITE_P(Text, Cp1252Unwritable,
                         ::testing::Values(Unwritable{"Greek", "\u03A9mega", "?mega"},
                                           Unwritable{"Han", "\u4E2D\u6587", "??"},
                                           Unwritable{"Emoji", "a\U0001F600b", "a?b"},
                                           Unwritable{"C1ControlWithAWindowsCharacter", "\u0080", "?"},
                                           Unwritable{"TruncatedAtEnd", "ab\xE2\x82", "ab?"},
                                           Unwritable{"TruncatedBeforeAscii",
                                                      "\xF0\x9F\x98"
                                                      "A",
                                                      "?A"},
                                           Unwritable{"LoneContinuation", "\x80x", "?x"},
                                           Unwritable{"BadLead",
                                                      "a\xFF"
                                                      "b",
                                                      "a?b"},
                                           Unwritable{"Overlong", "\xC0\xAF", "??"},
                                           Unwritable{"Surrogate", "\xED\xA0\x80", "???"},
                                           Unwritable{"BeyondUnicode", "\xF4\x90\x80\x80", "????"}),
                         [](const auto& row) { return std::string(row.param.name); });

// What a box whose text is stored may take: exactly the characters a file round-trips.
// The one character of a UTF-8 text of one to three bytes.
char32_t OnlyCharacter(const std::string& utf8) {
    // The step through unsigned char stops a byte such as 0xE9 from being sign-extended where char
    // is signed.
    const auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    if (utf8.size() == 1) return byte(0);
    if (utf8.size() == 2) return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    // For the euro sign, E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC. Empty or four-byte text
    // must not get here, as the length is not checked.
    return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
}

// What a box whose text is stored may take: exactly the characters a file round-trips.
TEST(Cp1252, HoldsExactlyTheCharactersOfItsBytes) {
    for (int b = 0; b < 256; ++b) {
        const char32_t c = OnlyCharacter(FromCp1252(std::string(1, static_cast<char>(b))));
        EXPECT_TRUE(Cp1252Holds(c)) << "byte " << b;
    }
    // U+0080 is refused because byte 0x80 stands for the euro sign. The surrogate is given as a
    // number since a character literal cannot name one.
    for (const char32_t c : {U'\u0141', U'\u0142', U'\u0414', U'\u03A9', U'\u0080', U'\u0100', U'\u20AD',
                             U'\u4E2D', U'\U0001F600', char32_t{0xD800}, U'\uFFFD'}) {
        EXPECT_FALSE(Cp1252Holds(c)) << "U+" << std::hex << static_cast<uint32_t>(c);
    }
}

TEST(CountedString, CountThenBytes) {
    std::string out;
    AppendCountedString(out, "");
    AppendCountedString(out, "Hi\u00E9");
    EXPECT_EQ(out, std::string("\x00\x00\x03\x00Hi\xE9", 7));
}

TEST(CountedString, TooLongTextIsCutBetweenCharacters) {
    // 70,000 two-byte characters: the cut must not split one.
    std::string text;
    for (int i = 0; i < 70000; ++i) text += "\u00E9";
    std::string out;
    AppendCountedString(out, text);
    ASSERT_EQ(out.size(), 2 + kMaxCountedBytes);
    EXPECT_EQ(out.substr(0, 2), "\xFF\xFF");

    ByteReader in(out);
    const std::string back = in.Text();
    // Each stored byte becomes two bytes of UTF-8 again, hence twice the limit.
    EXPECT_EQ(back.size(), 2 * kMaxCountedBytes);
    EXPECT_EQ(back, text.substr(0, 2 * kMaxCountedBytes));
    EXPECT_TRUE(in.AtEnd());

    // Exactly the limit is kept whole; a three-byte character at the edge goes as one.
    std::string edge(kMaxCountedBytes - 1, 'a');
    // The first euro sign takes the last free byte and the second no longer fits. Measured in
    // UTF-8, even the first would be over the limit.
    edge += "\u20AC\u20AC";
    out.clear();
    AppendCountedString(out, edge);
    EXPECT_EQ(out.substr(2), std::string(kMaxCountedBytes - 1, 'a') + "\x80");
}

TEST(Binary, LittleEndianWhateverTheHost) {
    ByteWriter out;
    out.I32(-2);
    out.U32(0x01020304);
    out.I16(-300);
    out.U16(0xABCD);
    out.Bool(true);
    out.Bool(false);
    // -300 is 0xFED4, stored as D4 FE. A boolean takes two bytes, with true written as FF FF.
    EXPECT_EQ(out.Bytes(),
              std::string("\xFE\xFF\xFF\xFF\x04\x03\x02\x01\xD4\xFE\xCD\xAB\xFF\xFF\x00\x00", 16));

    ByteReader in(out.Bytes());
    EXPECT_EQ(in.I32(), -2);
    EXPECT_EQ(in.U32(), 0x01020304u);
    EXPECT_EQ(in.I16(), -300);
    EXPECT_EQ(in.U16(), 0xABCD);
    EXPECT_TRUE(in.Bool());
    EXPECT_FALSE(in.Bool());
    EXPECT_TRUE(in.AtEnd());
}

TEST(Binary, AnyNonZeroBooleanIsTrue) {
    // The second value has only its high byte set, so a reader that looked at the low byte alone
    // would call it false.
    const std::string bytes("\x01\x00\x00\x80", 4);
    ByteReader in(bytes);
    EXPECT_TRUE(in.Bool());
    EXPECT_TRUE(in.Bool());
}

TEST(Binary, ReadingPastTheEndNamesWhatWasBeingRead) {
    // The count promises five bytes but three follow.
    const std::string bytes(
        "\x05\x00"
        "abc",
        5);
    ByteReader in(bytes);
    in.Reading("all of its students");
    try {
        in.Text();
        FAIL() << "a string longer than the rest of the file was read";
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "The file ends before all of its students could be read.");
    }
}

// A source that hands out one byte at a time: every value straddles a refill.
TEST(Binary, StreamedReadsMatchReadsFromMemory) {
    ByteWriter out;
    out.I32(123456789);
    out.Text("long enough to cross many refills \u00E9");
    out.I16(-7);
    out.Text("");
    const std::string bytes = out.Bytes();

    size_t at = 0;
    // The source returns how many bytes it delivered, and zero once there are none left. The total
    // size is passed separately, which lets Remaining() answer before anything is read.
    ByteReader in(bytes.size(), [&](char* into, size_t most) {
        if (at == bytes.size() || most == 0) return size_t{0};
        *into = bytes[at++];
        return size_t{1};
    });
    EXPECT_EQ(in.Remaining(), bytes.size());
    EXPECT_EQ(in.I32(), 123456789);
    EXPECT_EQ(in.Text(), "long enough to cross many refills \u00E9");
    // Two bytes for the I16 and two for the count of the empty string.
    EXPECT_EQ(in.Remaining(), 2u + 2u);
    EXPECT_EQ(in.I16(), -7);
    EXPECT_EQ(in.Text(), "");
    EXPECT_TRUE(in.AtEnd());
    EXPECT_THROW(in.U16(), FormatError);
}

TEST(Binary, StreamingWriterHandsOnEveryByteInOrder) {
    std::string received;
    size_t chunks = 0;
    // With 1,200,000 bytes written, more than one chunk must arrive, which shows that the writer
    // does not hold everything until the end.
    ByteWriter out([&](std::string_view chunk) {
        received.append(chunk);
        ++chunks;
    });
    std::string expected;
    for (int i = 0; i < 300000; ++i) {
        out.I32(i);
        ByteWriter one;
        one.I32(i);
        expected += one.Bytes();
    }
    // Finish must come before the comparison, so that the final bytes have been handed on too.
    out.Finish();
    EXPECT_GT(chunks, 1u);
    EXPECT_EQ(received, expected);
}

}  // namespace
}  // namespace lernova
