#pragma once
// The shortest text that reads back as the same float, in the form std::to_chars(first, last,
// float) gives it: fixed or scientific, whichever is shorter, fixed on a tie. The browser's
// standard library has no floating-point to_chars; this is what it uses instead, and a test
// holds it to the desktop library's answers.
#include <cstddef>

namespace lexi {

// Writes into [first, last); returns the end of the text, or null when it does not fit.
char* ShortestFloatChars(char* first, char* last, float value);

}  // namespace lexi
