#pragma once
// The dot-matrix font the words are spelled in: one glyph per character code 32 to 125.
// A glyph is read left to right: "x" or "#" a dot, "/" closes a row (rows top first),
// "-" starts a deeper segment of the row, "z" ends the glyph, anything else an empty column.
#include <array>
#include <string_view>

#include "platform/Component.h"

namespace lexi {

class FontTable : public Component {
public:
    static constexpr int kFirstCode = 32;
    static constexpr int kLastCode = 125;

    // Entry i is the glyph of character code 32 + i.
    static constexpr std::array<std::string_view, 94> TabDef = {
        "...../...../...../...../...../...../...../z",          // 32 space
        "x/x/x/x/././x/z",                                      // 33 !
        "x.x/x.x/x.x/.../.../.../.../z",                        // 34 "
        ".x.x./.x.x./xxxxx/.x.x./xxxxx/.x.x./.x.x./z",          // 35 #
        "..x../.xxx./x.x../.xxx./..x.x/xxxx./..x../z",          // 36 $
        "xx.../xx..x/...x./..x../.x.../x..xx/...xx/z",          // 37 %
        ".xx../x..x./x.x../.x.../x.x../x..x./.xx.x/z",          // 38 &
        "xx/.x/x./../../../../z",                               // 39 '
        "...x./..x../.x.../.x.../.x.../..x../...x./z",          // 40 (
        "x../.x./..x/..x/..x.x./x../z",                         // 41 )
        "...../..x../x.x.x/.xxx./x.x.x/..x../...../z",          // 42 *
        "...../..x../..x../xxxxx/..x../..x../...../z",          // 43 +
        "../../../../xx/.x/x./z",                               // 44 ,
        "...../...../...../xxxxx/...../...../...../z",          // 45 -
        "../../../../../xx/xx/z",                               // 46 .
        "...../....x/...x./..x../.x.../x..../...../z",          // 47 /
        ".xxx./x...x/x...x/x...x/x...x/x...x/.xxx./z",          // 48 0
        ".x./xx./.x./.x./.x./.x./xxx/z",                        // 49 1
        ".xxx./x...x/....x/...x./..x../.x.../xxxxx/z",          // 50 2
        "xxxxx/...x./..x../...x./....x/x...x/.xxx./z",          // 51 3
        "...x./..xx./.x.x./x..x./xxxxx/...x./...x./z",          // 52 4
        "xxxxx/x..../xxxx./....x/....x/x...x/.xxx./z",          // 53 5
        "..xx../.x.../x..../xxxx./x...x/x...x/.xxx./z",         // 54 6
        "xxxxx/....x/...x./..x../.x.../.x.../.x.../z",          // 55 7
        ".xxx./x...x/x...x/.xxx./x...x/x...x/.xxx./z",          // 56 8
        ".xxx./x...x/x...x/.xxxx/....x/...x./.xx../z",          // 57 9
        "../xx/xx/../xx/xx/../z",                               // 58 :
        "../xx/xx/../xx/.x/x./z",                               // 59 ;
        "...x/..x./.x../x.../.x../..x./...x/z",                 // 60 <
        "...../...../xxxxx/...../xxxxx/...../...../z",          // 61 =
        "x.../.x../..x./...x/..x./.x../x.../z",                 // 62 >
        ".xxx./x...x/....x/...x./..x../...../..x../z",          // 63 ?
        ".xxx./x...x/....x/.xx.x/x.x.x/x.x.x/.xxx./z",          // 64 @
        ".xxx./x...x/x...x/xxxxx/x...x/x...x/x...x/z",          // 65 A
        "xxxx./x...x/x...x/xxxx./x...x/x...x/xxxx./z",          // 66 B
        ".xxx./x...x/x..../x..../x..../x...x/.xxx./z",          // 67 C
        "xxxx./x...x/x...x/x...x./x...x/x...x/xxxx./z",         // 68 D
        "xxxxx/x..../x..../xxxx./x..../x..../xxxxx/z",          // 69 E
        "xxxxx/x..../x..../xxxxx/x..../x..../x..../z",          // 70 F
        ".xxx./x...x/x..../x.xxx/x...x/x...x/.xxx./z",          // 71 G
        "x...x/x...x/x...x/xxxxx/x...x/x...x/x...x/z",          // 72 H
        "xxx/.x./.x./.x./.x./.x./xxx/z",                        // 73 I
        "....x/....x/....x/....x/....x/x...x/.xxx./z",          // 74 J
        "x...x/x..x./x.x../xx.../x.x../x..x./x...x/z",          // 75 K
        "x..../x..../x..../x..../x..../x..../xxxxx/z",          // 76 L
        "x...x/xx.xx/x.x.x/x.x.x/x...x/x...x/x...x/z",          // 77 M
        "x...x/x...x/xx..x/x.x.x/x..xx/x...x/x...x/z",          // 78 N
        ".xxx./x...x/x...x/x...x/x...x/x...x/.xxx./z",          // 79 O
        "xxxx./x...x/x...x/xxxx./x..../x..../x..../z",          // 80 P
        ".xxx./x...x/x...x/x...x/x.x.x/x..x./.xx.x/z",          // 81 Q
        "xxxx./x...x/x...x/xxxx./x.x../x..x./x...x/z",          // 82 R
        ".xxx./x...x/x..../.xxx./....x/x...x/.xxx./z",          // 83 S
        "xxxxx/..x../..x../..x../..x../..x../..x../z",          // 84 T
        "x...x/x...x/x...x/x...x/x...x/x...x/.xxx./z",          // 85 U
        "x...x/x...x/x...x/x...x/x...x/.x.x./..x../z",          // 86 V
        "x...x/x...x/x...x/x...x/x.x.x/x.x.x/.x.x./z",          // 87 W
        "x...x/x...x/.x.x./..x../.x.x./x...x/x...x/z",          // 88 X
        "x...x/x...x/.x.x./..x../..x../..x../..x../z",          // 89 Y
        "xxxxx/....x/...x./..x../.x.../x..../xxxxx/z",          // 90 Z
        "xxx/x../x../x../x../x../xxx/z",                        // 91 [
        "x...x/.x.x./xxxxx/..x../xxxxx/..x../..x../z",          // 92 backslash
        "xxx/..x/..x/..x/..x/..x/xxx/z",                        // 93 ]
        "..x../.x.x./x...x/...../...../...../...../z",          // 94 ^
        "...../...../...../...../...../...../xxxxx/z",          // 95 _
        "x../.x./..x/.../.../.../.../z",                        // 96 `
        "...../...../.xxx./....x/.xxxx/x...x/.xxxx/z",          // 97 a
        "x..../x..../x..../x.xx./xx..x/x...x/xxxx./z",          // 98 b
        "...../...../.xxx./x..../x..../x...x/.xxx./z",          // 99 c
        "....x/....x/....x/.xx.x/x..xx/x...x/.xxxx/z",          // 100 d
        "...../...../.xxx./x...x/xxxxx/x..../.xxx./z",          // 101 e
        "..xx./.x..x/.x.../xxx../.x.../.x.../.x.../z",          // 102 f
        "...../.xxxx/x...x/x...x/.xxxx/....x/.xxx./z",          // 103 g
        "x..../x..../x..../x.xx./xx..x/x...x/x...x/z",          // 104 h
        "./x/./x/x/x/x/z",                                      // 105 i
        "..x./..../..xx/...x/...x/x..x/.xx./z",                 // 106 j
        "x.../x.../x..x/x.x./xx../x.x./x..x/z",                 // 107 k
        "xx./.x./.x./.x./.x./.x./xxx/z",                        // 108 l
        "...../...../xx.x./x.x.x/x.x.x/x...x/x...x/z",          // 109 m
        "...../...../x.xx./xx..x/x...x/x...x/x...x/z",          // 110 n
        "...../...../.xxx./x...x/x...x/x...x/.xxx./z",          // 111 o
        "...../...../xxxx./x...x/xxxx./x..../x..../z",          // 112 p
        "...../...../.xx.x/x..xx/.xxxx/....x/....x/z",          // 113 q
        "...../...../x.xx./xx..x/x..../x..../x..../z",          // 114 r
        "...../...../.xxx./x..../.xxx./....x/xxxx./z",          // 115 s
        ".x.../.x.../xxx../.x.../.x.../.x..x/..xx./z",          // 116 t
        "...../...../x...x/x...x/x...x/x..xx/.xx.x/z",          // 117 u
        "...../...../x...x/x...x/x...x/.x.x./..x../z",          // 118 v
        "...../...../x...x/x...x/x...x/x.x.x/.x.x./z",          // 119 w
        "...../...../x...x/.x.x./..x../.x.x./x...x/z",          // 120 x
        "...../...../x...x/x...x/.xxxx/....x/.xxx./z",          // 121 y
        "...../...../xxxxx/...x./..x../.x.../xxxxx/z",          // 122 z
        "z",                                                    // 123 {
        "z",                                                    // 124 |
        "z",                                                    // 125 }
    };

    // The glyph of a character code; empty outside 32..125.
    static std::string_view Glyph(int code);
};

// Measures of a glyph as the layout reads them: H rows, W columns (the longest row or row
// segment), L layers (1 for a glyph with rows and no "-", 0 without rows) and its dots.
struct GlyphMeasure {
    int H = 0;
    int W = 0;
    int L = 0;
    int dots = 0;
};

GlyphMeasure MeasureGlyph(std::string_view glyph);

// Calls dot(column, row, layer) for every dot of the glyph, layer counted from 1.
template <class DotFn>
void ForEachGlyphDot(std::string_view glyph, DotFn&& dot) {
    int row = 0, column = 0, layer = 1;
    for (char ch : glyph) {
        if (ch == 'z') break;
        switch (ch) {
            case 'x':
            case '#': dot(column, row, layer); ++column; break;
            case '-': column = 0; ++layer; break;
            case '/': column = 0; layer = 1; ++row; break;
            default: ++column; break;
        }
    }
}

}  // namespace lexi
