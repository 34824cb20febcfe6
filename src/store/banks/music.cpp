// The built-in music questions, one row a question: level, index, answer, three wrong answers, question.
#include "store/banks/banks.h"
#include "store/store.h"

namespace lernova {
namespace {

// clang-format off
constexpr banks::BankRow kRows[] = {
    { 3,  1, "Clarinet", "Trumpet", "Harp", "Piano", "Which instrument is a Woodwind"},
};
// clang-format on

}  // namespace

void SetDefaultMusic() {
    banks::FillBank(4, 5, kRows, AddMusicQuestion);
}

}  // namespace lernova
