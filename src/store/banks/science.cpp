// The built-in science questions, one row a question: level, index, answer, three wrong answers, question.
#include "store/banks/banks.h"
#include "store/store.h"

namespace lernova {
namespace {

// clang-format off
constexpr banks::BankRow kRows[] = {
    { 2,  0, "6", "4", "8", "3", "How many legs does an insect have"},
};
// clang-format on

}  // namespace

void SetDefaultScience() {
    banks::FillBank(5, 5, kRows, AddScienceQuestion);
}

}  // namespace lernova
