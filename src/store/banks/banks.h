// The built-in question banks as plain tables, and the one routine that writes a bank into
// the store. Each bank file holds its rows and its SetDefault* procedure.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace lernova::banks {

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

// Sets the subject's test time to 30 seconds and every level's LastQuestion to `lastQuestion`,
// then hands the rows to `add` in the order they are listed.
void FillBank(int subject, int32_t lastQuestion, std::span<const BankRow> rows, AddQuestionFn add);

}  // namespace lernova::banks
