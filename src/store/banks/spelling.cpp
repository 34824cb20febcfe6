// The built-in spelling questions, one row a question: level, index, answer, three wrong answers, question.
#include "store/banks/banks.h"
#include "store/store.h"

namespace lernova {
namespace {

// clang-format off
constexpr banks::BankRow kRows[] = {
    { 0,  0, "cat", "cet", "kat", "catt", "An animal that meows"},
    { 1,  0, "talk", "tak", "tok", "tahk", "When you say something"},
    { 3,  1, "necessary", "necesary", "neccesary", "neccessary", ""},
};
// clang-format on

}  // namespace

void SetDefaultSpelling() {
    banks::FillBank(1, 11, kRows, AddSpellingQuestion);
}

}  // namespace lernova
