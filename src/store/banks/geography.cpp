// The built-in geography questions, one row a question: level, index, answer, three wrong answers, question.
#include "store/banks/banks.h"
#include "store/store.h"

namespace lernova {
namespace {

// clang-format off
constexpr banks::BankRow kRows[] = {
    { 3,  0, "Right", "Left", "Up", "Down", "On a map, which direction is East"},
};
// clang-format on

}  // namespace

void SetDefaultGeography() {
    banks::FillBank(2, 5, kRows, AddGeographyQuestion);
}

}  // namespace lernova
