// The content of the 468 built-in questions, read back from the store after a rebuild.
#include <gtest/gtest.h>
#include <hunspell/hunspell.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "store/store.h"

namespace lernova {
namespace {

constexpr int kSpellingSubject = 1;
constexpr size_t kMaxQuestionLength = 72;
constexpr size_t kMaxAnswerLength = 28;
// Debian's American word lists: wamerican, and wamerican-huge with its rarer words and
// variants. Named by their own files: /usr/share/dict/words may point at either.
constexpr const char* kWordList = "/usr/share/dict/american-english";
constexpr const char* kLargeWordList = "/usr/share/dict/american-english-huge";

class Banks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ResetStore();
        BuildDefaultTests();
    }
    static void TearDownTestSuite() { ResetStore(); }

    static int QuestionsPerLevel(int subject) { return subject == kSpellingSubject ? 12 : 6; }
    static const Question& At(int subject, int level, int index) {
        return gSubjectQuestions.at(subject).Questions(level, index);
    }
    // Calls check(subject, level, index, question) for every built-in question.
    template <typename Check>
    static void ForEachQuestion(Check check) {
        for (int s = 1; s < kBuiltInSubjectCount; ++s)
            for (int level = 0; level < kLevelCount; ++level)
                for (int index = 0; index < QuestionsPerLevel(s); ++index) {
                    SCOPED_TRACE(gSubjects[s].Name + " level " + LevelCaption(level) + " index " +
                                 std::to_string(index) + ": " + At(s, level, index).Answer);
                    check(s, level, index, At(s, level, index));
                }
    }
};

TEST_F(Banks, EveryLevelIsFullAndNothingLiesAboveIt) {
    int total = 0;
    for (int s = 1; s < kBuiltInSubjectCount; ++s)
        for (int level = 0; level < kLevelCount; ++level) {
            EXPECT_EQ(gSubjectLevels[s].LastQuestion[level], QuestionsPerLevel(s) - 1);
            for (int index = 0; index <= gnMaxQuestion; ++index) {
                const bool inUse = index < QuestionsPerLevel(s);
                EXPECT_EQ(At(s, level, index).Answer.empty(), !inUse)
                    << gSubjects[s].Name << " level " << level << " index " << index;
                total += inUse && !At(s, level, index).Answer.empty();
            }
        }
    EXPECT_EQ(total, 468);
}

struct PinnedRow {
    int subject;
    int level;
    int index;
    Question expected;
};

class PinnedRows : public Banks, public ::testing::WithParamInterface<PinnedRow> {};

TEST_P(PinnedRows, StandWordForWordInTheirSlot) {
    const PinnedRow& row = GetParam();
    EXPECT_EQ(At(row.subject, row.level, row.index), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PinnedRows,
    ::testing::Values(
        PinnedRow{1, 0, 0, {"An animal that meows", "cat", "cet", "kat", "catt"}},
        PinnedRow{1, 1, 0, {"When you say something", "talk", "tak", "tok", "tahk"}},
        PinnedRow{1, 3, 1, {"", "necessary", "necesary", "neccesary", "neccessary"}},
        PinnedRow{2, 3, 0, {"On a map, which direction is East", "Right", "Left", "Up", "Down"}},
        PinnedRow{3, 7, 1, {"What month is Flag Day", "June", "September", "May", "July"}},
        PinnedRow{4, 3, 1, {"Which instrument is a Woodwind", "Clarinet", "Trumpet", "Harp", "Piano"}},
        PinnedRow{5, 2, 0, {"How many legs does an insect have", "6", "4", "8", "3"}}));

bool IsPlainAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

TEST_F(Banks, ChoicesAreFourDistinctShortPlainTexts) {
    ForEachQuestion([](int, int, int, const Question& q) {
        const std::set<std::string> choices{q.Answer, q.Wrong1, q.Wrong2, q.Wrong3};
        EXPECT_EQ(choices.size(), 4u);
        for (const std::string& choice : choices) {
            EXPECT_FALSE(choice.empty());
            EXPECT_LE(choice.size(), kMaxAnswerLength) << choice;
            EXPECT_TRUE(IsPlainAscii(choice)) << choice;
            EXPECT_EQ(Trimmed(choice), choice) << "blank at an end of '" << choice << "'";
        }
        EXPECT_LE(q.Question.size(), kMaxQuestionLength) << q.Question;
        EXPECT_TRUE(IsPlainAscii(q.Question)) << q.Question;
        EXPECT_EQ(Trimmed(q.Question), q.Question);
    });
}

TEST_F(Banks, QuestionTextFollowsTheSubjectsRules) {
    ForEachQuestion([](int s, int level, int, const Question& q) {
        if (s == kSpellingSubject) {
            // Clues for the youngest; from level 2 the four spellings stand alone.
            EXPECT_EQ(q.Question.empty(), level >= 2) << "'" << q.Question << "'";
        } else {
            ASSERT_FALSE(q.Question.empty());
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(q.Question.front()))) << q.Question;
            // The program adds the question mark itself.
            EXPECT_EQ(q.Question.find('?'), std::string::npos) << q.Question;
            // A closing bracket or quote may end it ("... staff (stave)?"); sentence marks may not.
            EXPECT_EQ(std::string_view(".,;:!").find(q.Question.back()), std::string_view::npos) << q.Question;
        }
    });
}

TEST_F(Banks, NoSubjectAsksTheSameThingTwice) {
    for (int s = 1; s < kBuiltInSubjectCount; ++s) {
        std::set<std::string> seen;
        for (int level = 0; level < kLevelCount; ++level)
            for (int index = 0; index < QuestionsPerLevel(s); ++index) {
                const Question& q = At(s, level, index);
                // A spelling question without a clue is its word.
                const std::string key = q.Question.empty() ? q.Answer : q.Question;
                EXPECT_TRUE(seen.insert(key).second) << gSubjects[s].Name << ": '" << key << "' twice";
            }
    }
}

TEST_F(Banks, SpellingWordsGetLongerWithTheLevel) {
    // Mean word length over bands of levels: the youngest, the early, the middle and the last years.
    const int bands[][2] = {{0, 1}, {2, 4}, {5, 8}, {9, 12}};
    double previous = 0;
    for (const auto& band : bands) {
        double letters = 0;
        int words = 0;
        for (int level = band[0]; level <= band[1]; ++level)
            for (int index = 0; index < 12; ++index, ++words)
                letters += static_cast<double>(At(kSpellingSubject, level, index).Answer.size());
        const double mean = letters / words;
        EXPECT_GT(mean, previous) << "levels " << band[0] << " to " << band[1];
        previous = mean;
    }
    for (int index = 0; index < 12; ++index)
        EXPECT_LE(At(kSpellingSubject, 0, index).Answer.size(), 4u) << At(kSpellingSubject, 0, index).Answer;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct WordList {
    std::unordered_set<std::string> anyCase;    // every entry, in lower case
    std::unordered_set<std::string> lowerCase;  // the entries written in lower case: no names
};

WordList ReadWordList(const char* path) {
    WordList list;
    std::ifstream file(path);
    for (std::string word; std::getline(file, word);) {
        std::string lower = Lower(word);
        if (lower == word) list.lowerCase.insert(word);
        list.anyCase.insert(std::move(lower));
    }
    return list;
}

// Levels K and 1 show a clue, so a misspelling only has to be no common word there; from level
// 2 the spellings stand alone, and one that the large list knows (a variant, a rare or archaic
// word) could be a right answer marked wrong.
TEST_F(Banks, NoMisspellingIsAWordOfTheLevelsWordList) {
    const WordList common = ReadWordList(kWordList);
    const WordList large = ReadWordList(kLargeWordList);
    ASSERT_GT(common.lowerCase.size(), 50000u) << kWordList << " is missing or short: install wamerican";
    ASSERT_GT(large.lowerCase.size(), 200000u)
        << kLargeWordList << " is missing or short: install wamerican-huge";

    for (int level = 0; level < kLevelCount; ++level) {
        const bool hasClue = level < 2;
        const WordList& words = hasClue ? common : large;
        const char* listName = hasClue ? "wamerican" : "wamerican-huge";
        for (int index = 0; index < 12; ++index) {
            const Question& q = At(kSpellingSubject, level, index);
            SCOPED_TRACE("level " + LevelCaption(level) + " index " + std::to_string(index));
            EXPECT_TRUE(words.anyCase.count(Lower(q.Answer)))
                << "'" << q.Answer << "' is not in " << listName;
            for (const std::string& wrong : {q.Wrong1, q.Wrong2, q.Wrong3})
                EXPECT_FALSE(words.lowerCase.count(Lower(wrong)))
                    << "misspelling '" << wrong << "' of '" << q.Answer << "' is a word of " << listName;
        }
    }
}

// Beside the word list: a spelling that a dictionary of any English-speaking country takes
// could be a child's right answer marked wrong.
TEST_F(Banks, NoMisspellingFromLevel2IsTakenByAnEnglishDictionary) {
    struct Closer {
        void operator()(Hunhandle* h) const { Hunspell_destroy(h); }
    };
    for (const char* locale : {"en_US", "en_GB", "en_CA", "en_AU"}) {
        const std::string base = std::string("/usr/share/hunspell/") + locale;
        ASSERT_TRUE(std::ifstream(base + ".dic").good())
            << base << ".dic is missing: install hunspell-" << Lower(locale).replace(2, 1, "-");
        const std::unique_ptr<Hunhandle, Closer> dictionary(
            Hunspell_create((base + ".aff").c_str(), (base + ".dic").c_str()));
        ASSERT_TRUE(dictionary);
        ASSERT_TRUE(Hunspell_spell(dictionary.get(), "necessary")) << locale << " does not load";
        for (int level = 2; level < kLevelCount; ++level)
            for (int index = 0; index < 12; ++index) {
                const Question& q = At(kSpellingSubject, level, index);
                for (const std::string& wrong : {q.Wrong1, q.Wrong2, q.Wrong3})
                    EXPECT_FALSE(Hunspell_spell(dictionary.get(), wrong.c_str()))
                        << locale << " takes '" << wrong << "', given as a misspelling of '" << q.Answer
                        << "' at level " << LevelCaption(level);
            }
    }
}

std::set<std::string> WordsOf(const std::string& text) {
    static const std::regex word("[a-z]{3,}");
    const std::string lower = Lower(text);
    std::set<std::string> words;
    for (auto it = std::sregex_iterator(lower.begin(), lower.end(), word); it != std::sregex_iterator(); ++it)
        words.insert(it->str());
    return words;
}

// "Which warm current flows from the Gulf..." with "Gulf Stream" the only choice naming a gulf:
// the answer is found by matching words, not by knowing.
TEST_F(Banks, NoAnswerIsTheOnlyChoiceSharingAWordWithItsQuestion) {
    ForEachQuestion([](int s, int, int, const Question& q) {
        if (s == kSpellingSubject) return;
        const std::set<std::string> asked = WordsOf(q.Question);
        for (const std::string& word : WordsOf(q.Answer)) {
            if (!asked.count(word)) continue;
            const bool inAWrongChoice = WordsOf(q.Wrong1).count(word) || WordsOf(q.Wrong2).count(word) ||
                                        WordsOf(q.Wrong3).count(word);
            EXPECT_TRUE(inAWrongChoice) << "'" << word << "' is in the question and in the answer only";
        }
    });
}

}  // namespace
}  // namespace lernova
