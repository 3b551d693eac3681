/*
 * Finds a character's glyph string and measures it in one pass, without expanding it into a grid.
 * A width counts only once a '/' or '-' closes its run of columns.
 */
#include "layout/FontTable.h"

#include <algorithm>

namespace lexi {

std::string_view FontTable::Glyph(int code) {
    if (code < kFirstCode || code > kLastCode) return {};
    return TabDef[static_cast<size_t>(code - kFirstCode)];
}

GlyphMeasure MeasureGlyph(std::string_view glyph) {
    GlyphMeasure m;
    int column = 0, rows = 0, layer = 0;
    for (char ch : glyph) {
        if (ch == 'z') {
            // In "x/z" the slash has already set layer to 1, so L becomes 1; a lone "z" leaves
            // every measure at 0.
            m.L = std::max(m.L, layer);
            break;
        }
        switch (ch) {
            case 'x':
            case '#': ++m.dots; ++column; break;
            case '-':
                m.W = std::max(m.W, column);
                ++layer;
                column = 0;
                break;
            case '/':
                m.L = std::max(m.L, layer);
                m.H = std::max(m.H, rows + 1);
                m.W = std::max(m.W, column);
                // Every row after the first starts on layer 1 (the first starts on 0).
                layer = 1;
                ++rows;
                column = 0;
                break;
            default: ++column; break;
        }
    }
    return m;
}

}  // namespace lexi
