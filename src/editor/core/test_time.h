// The test-time box of the editor: what a typed text stores.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/test_time.h"

namespace lernova {

// The number a text starts with: blanks are skipped, reading stops at the first character
// that cannot continue a decimal number (optional sign, digits, one decimal point); a text
// without such a number gives 0.
double LeadingNumber(std::string_view text);

struct TestTime {
    int32_t seconds;   // always kMinTestTime..kMaxTestTime
    std::string text;  // what the box shows afterwards: the stored seconds
};

// A leading number outside 5..999 becomes 30; one inside is rounded to a whole number
// (halves to the even neighbour), also when the text goes on with other characters.
TestTime ReadTestTime(std::string_view text);

// What the note beside the box says after `typed` was stored as `stored`: empty when the box
// keeps what was typed and no key was refused at its limit, else the time stored and the range.
std::string TestTimeNote(std::string_view typed, const TestTime& stored, bool keyRefused);

}  // namespace lernova
