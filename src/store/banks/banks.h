// The built-in question banks as plain tables, and the one routine that writes a bank into
// the store. Each bank file holds its rows and its SetDefault* procedure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "store/store.h"

namespace lernova::banks {

// Where the built-in multiple-choice subjects stand in the subject list.
constexpr int kSpelling = 1;
constexpr int kGeography = 2;
constexpr int kHistory = 3;
constexpr int kMusic = 4;
constexpr int kScience = 5;

struct BankRow {
    int32_t level;
    int32_t index;
    const char* answer;
    const char* wrong1;
    const char* wrong2;
    const char* wrong3;
    const char* question;
};

using AddQuestionFn = void (*)(int32_t, int32_t, std::string_view, std::string_view, std::string_view,
                               std::string_view, std::string_view);

// True when the rows run level by level from 0 to 12 and, within a level, by index from 0,
// with `perLevel` questions at every level. The banks check themselves with it at compile time.
template <size_t N>
constexpr bool FillsEveryLevelInOrder(const BankRow (&rows)[N], int perLevel) {
    if (N != static_cast<size_t>(kLevelCount * perLevel)) return false;
    for (size_t i = 0; i < N; ++i) {
        const auto at = static_cast<int>(i);
        if (rows[i].level != at / perLevel || rows[i].index != at % perLevel) return false;
    }
    return true;
}

// Sets the subject's test time to 30 seconds and every level's LastQuestion to `lastQuestion`,
// then hands the rows to `add` in the order they are listed.
void FillBank(int subject, int32_t lastQuestion, std::span<const BankRow> rows, AddQuestionFn add);

}  // namespace lernova::banks
