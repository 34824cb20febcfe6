/*
 * Turns the text of the test-time box into seconds and decides whether the user is told about a
 * difference. LeadingNumber reads the text, ReadTestTime checks and rounds the number, and
 * TestTimeNote compares what was typed with the normalised text that came back.
 */
#include "editor/core/test_time.h"

#include <cmath>

namespace lernova {

// Builds the digits before and after the point separately and joins them at the end. Blanks are
// skipped between digits too, so "1 2.5x" gives 12 + 0.5 = 12.5.
double LeadingNumber(std::string_view text) {
    bool negative = false;
    bool signSeen = false;
    bool pointSeen = false;
    bool digitSeen = false;
    double whole = 0;
    double fraction = 0;
    double scale = 1;
    for (const char c : text) {
        if (c == ' ' || c == '\t') continue;
        if ((c == '+' || c == '-') && !signSeen && !digitSeen && !pointSeen) {
            signSeen = true;
            negative = c == '-';
        } else if (c == '.' && !pointSeen) {
            pointSeen = true;
        } else if (c >= '0' && c <= '9') {
            digitSeen = true;
            if (pointSeen) {
                scale /= 10;
                fraction += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else {
            break;
        }
        // A sign stays a sign only before the number itself.
        if (digitSeen || pointSeen) signSeen = true;
    }
    const double value = whole + fraction;
    return negative ? -value : value;
}

namespace {

// A half goes up only from an odd number: 7.5 gives 8, while 6.5 stays at 6.
double RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double rest = value - below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) return below + 1;
    return below;
}

}  // namespace

TestTime ReadTestTime(std::string_view text) {
    const double value = LeadingNumber(text);
    // The limits are applied before rounding, so 4.9 falls back to the default time instead of
    // becoming 5.
    if (value < kMinTestTime || value > kMaxTestTime)
        return {kFallbackTestTime, std::to_string(kFallbackTestTime)};
    const auto seconds = static_cast<int32_t>(RoundHalfEven(value));
    return {seconds, std::to_string(seconds)};
}

std::string TestTimeNote(std::string_view typed, const TestTime& stored, bool keyRefused) {
    // "12.5" is stored as "12" and so brings the note; a refused key brings it even when the texts
    // agree.
    if (typed == stored.text && !keyRefused) return {};
    return std::to_string(stored.seconds) + " seconds stored: a test lasts " + std::to_string(kMinTestTime) +
           " to " + std::to_string(kMaxTestTime) + " seconds.";
}

}  // namespace lernova
