// What a child who has questions read aloud hears.
#include <gtest/gtest.h>

#include "testing/core/speech_text.h"
#include "testing/core/test_run.h"

namespace lernova {
namespace {

TEST(SpeechText, NumbersAreSaidInWords) {
    // The word "and" comes before a remainder below one hundred, even when there are no hundreds,
    // as in 1005. Thousands are said as a number of their own: 12345 splits into 12 and 345.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "zero"},      {7, "seven"},         {13, "thirteen"},
        {20, "twenty"},   {21, "twenty-one"},   {99, "ninety-nine"},
        {100, "one hundred"}, {305, "three hundred and five"}, {900, "nine hundred"},
        {1000, "one thousand"}, {1005, "one thousand and five"}, {12345, "twelve thousand three hundred and forty-five"},
        {-3, "minus three"},
    };
    for (const auto& [number, words] : cases) EXPECT_EQ(NumberInWords(number), words) << number;
}

// Each question is spoken twice from the same fields: once with "what" in place of the boxed
// number, whichever of the three it is, and once with all numbers filled in. For 9 - 4 = 5 with
// the first number boxed, the question must not give away the nine.
TEST(SpeechText, ArithmeticReadsTheBlankBoxAsWhat) {
    struct Case {
        ArithmeticQuestion question;
        const char* spoken;
        const char* answer;
    };
    const Case cases[] = {
        {{"+", 7, 5, 12, kBoxAnswer}, "seven plus five equals what?", "seven plus five equals twelve."},
        {{"-", 9, 4, 5, kBoxNum1}, "what minus four equals five?", "nine minus four equals five."},
        {{"x", 7, 8, 56, kBoxNum2}, "seven times what equals fifty-six?", "seven times eight equals fifty-six."},
        {{"/", 30, 6, 5, kBoxAnswer}, "thirty divided by six equals what?", "thirty divided by six equals five."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpokenArithmetic(c.question), c.spoken);
        EXPECT_EQ(SpokenArithmeticAnswer(c.question), c.answer);
    }
}

TEST(SpeechText, MultipleChoiceReadsQuestionAndPlacesButSpellingOnlyItsClue) {
    const std::array<std::string, 4> capitals{"Paris", "Rome", "Madrid", "Berlin"};
    // The first argument decides what is read: 2 and 5 here give the question and the numbered
    // choices, 1 below only the clue.
    EXPECT_EQ(SpokenMultipleChoice(2, "What is the capital city of France?", capitals),
              "What is the capital city of France? One: Paris. Two: Rome. Three: Madrid. Four: Berlin.");
    // A choice that ends a sentence of its own is not given a second mark.
    EXPECT_EQ(SpokenMultipleChoice(5, "Which is true?", {"Yes.", "No!", "Maybe?", "6"}),
              "Which is true? One: Yes. Two: No! Three: Maybe? Four: 6.");

    const std::array<std::string, 4> spellings{"cat", "cet", "kat", "catt"};
    // "cat", "kat" and "catt" would sound alike, so no choice is spoken. The colon that led to
    // them becomes a full stop.
    EXPECT_EQ(SpokenMultipleChoice(1, "An animal that meows:", spellings), "An animal that meows.");
    // An empty clue must stay empty and not turn into a lone full stop.
    EXPECT_EQ(SpokenMultipleChoice(1, "", spellings), "");
}

TEST(SpeechText, VerdictAndScore) {
    // "Paris" gets a full stop, while a text that already ends with one, like the arithmetic
    // answer below, is passed on without a second.
    EXPECT_EQ(SpokenVerdict(true, "Paris"), "Right. Paris.");
    EXPECT_EQ(SpokenVerdict(false, "seven plus five equals twelve."), "Wrong. seven plus five equals twelve.");
    EXPECT_EQ(SpokenScore(5), "The test is over. Your score is five.");
    EXPECT_EQ(SpokenScore(-2), "The test is over. Your score is minus two.");
}

TEST(SpeechText, TheStudentsChoiceWinsOverTheDefaultForTheYoungest) {
    struct Case {
        // Three states: nullopt means no choice was made, which is not the same as a choice of
        // false.
        std::optional<bool> choice;
        bool defaultOn;
        int32_t level;
        bool reads;
    };
    // Without a choice, the default reads aloud at levels 0 and 1 but no longer at 2. A choice
    // overrides both default and level: true reads at level 7 with the default off, false is
    // silent at level 0 with it on.
    const Case cases[] = {
        {std::nullopt, true, 0, true},  {std::nullopt, true, 1, true},   {std::nullopt, true, 2, false},
        {std::nullopt, false, 0, false}, {true, false, 7, true},         {false, true, 0, false},
    };
    // The message dereferences the choice only after finding that it holds a value.
    for (const Case& c : cases)
        EXPECT_EQ(ReadsAloud(c.choice, c.defaultOn, c.level), c.reads)
            << "choice " << (c.choice ? (*c.choice ? "on" : "off") : "none") << ", default " << c.defaultOn
            << ", level " << c.level;
}

}  // namespace
}  // namespace lernova
