/*
 * Turns questions, verdicts and scores into English sentences for a voice to read. Numbers go
 * through NumberInWords, which splits them into groups of three digits and hands each group to
 * BelowThousand; free text goes through Sentence for its closing mark. The functions build strings
 * from their arguments alone and keep no state, so they can be called in any order.
 */
#include "testing/core/speech_text.h"

#include <string_view>

#include "testing/core/test_run.h"

namespace lernova {

namespace {

constexpr int32_t kSpellingSubject = 1;

constexpr std::string_view kOnes[] = {"zero",    "one",     "two",       "three",    "four",
                                      "five",    "six",     "seven",     "eight",    "nine",
                                      "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                      "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// Indexed by the tens digit. The first two entries are blank because numbers below 20 are taken
// whole from kOnes.
constexpr std::string_view kTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// 1 to 999.
std::string BelowThousand(int64_t n) {
    // For 342, the hundreds give "three hundred", the rest 42 adds " and ", then "forty" and
    // "-two". A round 300 returns before the "and".
    std::string words;
    if (n >= 100) {
        words = std::string(kOnes[n / 100]) + " hundred";
        n %= 100;
        if (n == 0) return words;
        words += " and ";
    }
    if (n < 20) return words + std::string(kOnes[n]);
    words += kTens[n / 10];
    if (n % 10 != 0) words += "-" + std::string(kOnes[n % 10]);
    return words;
}

std::string OperationInWords(const std::string& op) {
    if (op == "+") return "plus";
    if (op == "-") return "minus";
    if (op == "x") return "times";
    if (op == "/") return "divided by";
    return op;
}

// Adds a full stop unless the text already ends a sentence; an empty text stays empty.
std::string Sentence(std::string text) {
    if (!text.empty() && text.back() != '.' && text.back() != '?' && text.back() != '!') text += '.';
    return text;
}

}  // namespace

std::string NumberInWords(int64_t number) {
    // Callers here pass int32_t values widened to 64 bits, so even the lowest of them can be
    // negated.
    if (number < 0) return "minus " + NumberInWords(-number);
    if (number < 20) return std::string(kOnes[number]);
    std::string words;
    constexpr std::pair<int64_t, std::string_view> kScales[] = {{1'000'000'000, "billion"}, {1'000'000, "million"}, {1'000, "thousand"}};
    // Scales must run from largest to smallest, as each pass leaves only the remainder to the
    // next. 21305 gives "twenty-one thousand", then 305 follows after a plain space; 1005 leaves
    // 5, below 100, and reads "one thousand and five". A group must stay below 1000 for
    // BelowThousand, so the number must stay below a trillion.
    for (const auto& [scale, name] : kScales) {
        if (number < scale) continue;
        words += BelowThousand(number / scale) + " " + std::string(name);
        number %= scale;
        if (number == 0) return words;
        words += number < 100 ? " and " : " ";
    }
    return words + BelowThousand(number);
}

std::string SpokenArithmetic(const ArithmeticQuestion& question) {
    const auto word = [&](int32_t box, int32_t value) {
        return box == question.blankBox ? std::string("what") : NumberInWords(value);
    };
    return word(kBoxNum1, question.num1) + " " + OperationInWords(question.op) + " " + word(kBoxNum2, question.num2) +
           " equals " + word(kBoxAnswer, question.answer) + "?";
}

std::string SpokenArithmeticAnswer(const ArithmeticQuestion& question) {
    return NumberInWords(question.num1) + " " + OperationInWords(question.op) + " " + NumberInWords(question.num2) +
           " equals " + NumberInWords(question.answer) + ".";
}

std::string SpokenMultipleChoice(int32_t subject, const std::string& question,
                                 const std::array<std::string, 4>& choices) {
    if (subject == kSpellingSubject) {
        std::string clue = question;
        // Left in place, the colon would get a full stop after it, since Sentence does not count
        // it as an ending.
        if (!clue.empty() && clue.back() == ':') clue.pop_back();  // the clue's mark on screen
        return clue.empty() ? std::string() : Sentence(clue);
    }
    std::string spoken = Sentence(question);
    constexpr std::string_view kPlaces[] = {"One", "Two", "Three", "Four"};
    for (size_t i = 0; i < choices.size(); ++i)
        spoken += " " + std::string(kPlaces[i]) + ": " + Sentence(choices[i]);
    return spoken;
}

std::string SpokenVerdict(bool right, const std::string& rightAnswer) {
    return std::string(right ? "Right." : "Wrong.") + " " + Sentence(rightAnswer);
}

std::string SpokenScore(int32_t score) {
    return "The test is over. Your score is " + NumberInWords(score) + ".";
}

bool ReadsAloud(std::optional<bool> studentChoice, bool defaultForYoungest, int32_t level) {
    // A student's explicit "no" also wins over the class default, so it silences even level 0.
    if (studentChoice) return *studentChoice;
    return defaultForYoungest && level <= 1;
}

}  // namespace lernova
