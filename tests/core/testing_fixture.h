// A hand-built store and a seeded generator for the test-taking core.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "store/store.h"
#include "testing/core/random.h"
#include "testing/core/test_run.h"

namespace lernova {

class TestingCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        ResetTestRun();
        SeedRandom(20240601);
        SetRandomClock([] { return uint64_t{36000}; });  // one clock tick for the whole test
        FillSequenceInOrder();
        gnMaxQuestion = 11;
        AddSubject("Arithmetic");
        ClearLevels(0);
        AddStudent();
        gnCurrentStudent = 0;
        gnDuration = 30;
    }
    void TearDown() override {
        SetRandomClock({});
        ResetTestRun();
        ResetStore();
    }

    // The 24 orders of the four texts, in lexicographic order.
    static void FillSequenceInOrder() {
        std::array<int16_t, 4> order{0, 1, 2, 3};
        for (auto& row : gnSequence) {
            row = order;
            std::next_permutation(order.begin(), order.end());
        }
    }

    static void ClearLevels(int subject) {
        gSubjectLevels[static_cast<size_t>(subject)].LastQuestion.fill(-1);
    }

    // A multiple-choice subject with no questions yet.
    static int AddEmptySubject(const std::string& name, bool adjacent = false) {
        const int subject = AddSubject(name);
        ClearLevels(subject);
        gSubjects[static_cast<size_t>(subject)].UseAdjacentLevels = adjacent;
        return subject;
    }

    // A question whose texts name its place: "L<level> Q<index>" answered "A<level>.<index>".
    static int AddNamedQuestion(int subject, int level) {
        const int index = AddQuestion(subject, level);
        const std::string tag = std::to_string(level) + "." + std::to_string(index);
        gSubjectQuestions[static_cast<size_t>(subject)].Questions(level, index) =
            Question{"L" + std::to_string(level) + " Q" + std::to_string(index), "A" + tag, "W1-" + tag,
                     "W2-" + tag, "W3-" + tag};
        return index;
    }

    static void SetRanges(int level, int op, int32_t low1, int32_t high1, int32_t low2, int32_t high2) {
        const auto l = static_cast<size_t>(level);
        const auto o = static_cast<size_t>(op);
        gnLow1[l][o] = low1;
        gnHigh1[l][o] = high1;
        gnLow2[l][o] = low2;
        gnHigh2[l][o] = high2;
    }
};

}  // namespace lernova
