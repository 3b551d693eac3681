#pragma once
// The layout tables: for a word of n letters (3..14), records that place each letter, give
// it an intro path, speed and delay, and set the camera values of the word's intro.
// A record is comma-separated zero-padded decimal fields: 12 header fields, then 10 per
// letter (8 for the last one).
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace lexi {

class LevelDefLoc : public Component {
public:
    static constexpr int kMinLetters = 3;
    static constexpr int kMaxLetters = 14;

    // TabDef3 ... TabDef14: the records for words of n letters; empty outside 3..14.
    static const std::vector<std::string>& TabDef(int n);
};

// A field's number from its first three characters; a missing character reads as "0".
int str3int(std::string_view str);

// One letter's values decoded from a record.
struct LetterLayout {
    Vec3 pos;            // resting position inside the board root, after the narrowing
    int colorIdx = 0;    // colour group (tile colours do not depend on it)
    std::string pathStr;
    float speed = 0;     // units per second
    float delay = 0;     // seconds
};

struct DecodedLayout {
    int MjMastInitTargetIdx = 0;
    int MastStartZoomVal = 0;
    int MastEndZoomVal = 0;
    float MastRotVal = 0;
    std::vector<LetterLayout> letters;
};

// Decodes the first `count` letter groups of a record for `word`, narrowing the spacing
// around lower-case "i" and "l" (the shifts add up along the whole word).
DecodedLayout DecodeLayoutRecord(const std::string& record, std::string_view word, int count);

}  // namespace lexi
