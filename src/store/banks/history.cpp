// The built-in history questions, one row a question: level, index, answer, three wrong answers, question.
#include "store/banks/banks.h"
#include "store/store.h"

namespace lernova {
namespace {

// clang-format off
constexpr banks::BankRow kRows[] = {
    { 7,  1, "June", "September", "May", "July", "What month is Flag Day"},
};
// clang-format on

}  // namespace

void SetDefaultHistory() {
    banks::FillBank(3, 5, kRows, AddHistoryQuestion);
}

}  // namespace lernova
