/*
 * Draws one multiple-choice question and publishes it in the test-run state. Control runs from a
 * level draw to a question draw that consults gbQuestionUsed, then to a shuffle of the four
 * answers. The result is returned for display and also left in gsAnswer, gnAnswer and
 * gQuestionOnScreen. When nothing can be drawn, gQuestionOnScreen stays empty.
 */
#include "testing/core/multichoice.h"

#include <algorithm>

#include "store/store.h"
#include "testing/core/random.h"
#include "testing/core/test_run.h"

namespace lernova {
namespace {

constexpr int32_t kSpelling = 1;

// Highest index in use at a level of the subject; -1 when it has none. Kept inside the bank.
int32_t LastQuestionOf(int32_t subject, int32_t level) {
    const auto s = static_cast<size_t>(subject);
    const int32_t last = gSubjectLevels[s].LastQuestion[static_cast<size_t>(level)];
    return std::min(last, gSubjectQuestions[s].Questions.IndexCount() - 1);
}

// Falls back to the given level when the neighbour drawn has no question. At level 0 a draw of 0
// or 1 is added as it is; at the top level 0 or 1 less 1 gives the level below or the level
// itself; in between, 0 to 2 less 1 reaches one level either way.
int32_t ChooseLevel(int32_t subject, int32_t level) {
    if (!gSubjects[static_cast<size_t>(subject)].UseAdjacentLevels) return level;
    const int64_t choices = level == 0 || level == kLevelCount - 1 ? 2 : 3;
    int32_t offset = static_cast<int32_t>(DrawBelow(choices));
    if (level > 0) offset -= 1;
    const int32_t chosen = level + offset;
    return LastQuestionOf(subject, chosen) == -1 ? level : chosen;
}

}  // namespace

std::optional<MultipleChoiceQuestion> NextMultipleChoiceQuestion() {
    gQuestionOnScreen.reset();
    const int32_t s = gnCurrentSubject;
    const int32_t level = gnCurrentLevel;
    if (s < 1 || s > gnSubjectCount || s >= static_cast<int32_t>(gSubjects.size()) ||
        s >= static_cast<int32_t>(gSubjectLevels.size()) ||
        s >= static_cast<int32_t>(gSubjectQuestions.size()) || level < 0 || level >= kLevelCount)
        return std::nullopt;

    MixInTime();
    const int32_t m = ChooseLevel(s, level);
    const int32_t last = LastQuestionOf(s, m);
    if (last < 0) return std::nullopt;
    // Testing the highest index is enough, since the lower ones are then covered too. Reset drops
    // the marks of every subject and level.
    if (!gbQuestionUsed.Covers(s, m, last))
        gbQuestionUsed.Reset(gnSubjectCount + 1,
                             gSubjectQuestions[static_cast<size_t>(s)].Questions.IndexCount());

    const auto next = [last](int32_t q) { return q == last ? 0 : q + 1; };
    auto q = static_cast<int32_t>(DrawBelow(int64_t{last} + 1));
    bool allUsed = true;
    for (int32_t i = 0; i <= last && allUsed; ++i) allUsed = gbQuestionUsed(s, m, i);
    // Clearing the marks leaves the search below something to find; with all of them set it would
    // circle for ever.
    if (allUsed) {
        // A new cycle; its first question differs from the one just asked when they share an index.
        for (int32_t i = 0; i <= last; ++i) gbQuestionUsed(s, m, i) = false;
        if (q == mnLastQuestion) q = next(q);
    }
    while (gbQuestionUsed(s, m, q)) q = next(q);

    mnLastQuestion = q;
    gbQuestionUsed(s, m, q) = true;
    const Question& stored = gSubjectQuestions[static_cast<size_t>(s)].Questions(m, q);
    gsAnswer = stored.Answer;

    MixInTime();
    const auto row = static_cast<size_t>(DrawBelow(static_cast<int64_t>(gnSequence.size())));
    const std::string* texts[4] = {&stored.Answer, &stored.Wrong1, &stored.Wrong2, &stored.Wrong3};
    MultipleChoiceQuestion question;
    question.answer = -1;
    for (size_t j = 0; j < 4; ++j) {
        // A row 2, 0, 3, 1 shows Wrong2, Answer, Wrong3, Wrong1 and makes question.answer 1. A
        // number outside 0 to 3 is treated as 0.
        const int16_t which = gnSequence[row][j];
        const auto text = static_cast<size_t>(which >= 0 && which < 4 ? which : 0);
        question.captions[j] = *texts[text];
        if (text == 0 && question.answer < 0) question.answer = static_cast<int32_t>(j);
    }
    if (question.answer < 0) question.answer = 0;
    gnAnswer = question.answer;

    const char* suffix = "?";
    if (s == kSpelling) suffix = stored.Question.empty() ? "" : ":";
    question.line = stored.Question + suffix;
    question.level = m;
    question.index = q;
    gQuestionOnScreen = AskedQuestion{
        false, {}, 0, 0, 0, m, stored.Question.empty() ? stored.Answer : stored.Question, false, question.captions, -1};
    return question;
}

}  // namespace lernova
