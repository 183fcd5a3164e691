#pragma once

#include <QRawFont>
#include <string>
#include <vector>

namespace platform_internal {

// A TrueType font program of the glyphs `glyphs` lists of `font`, glyph i
// of the program being glyphs[i] of the font. The outlines come from the font whatever its own
// format, cubic curves made quadratic, so that a font of any kind can be embedded where a reader
// takes TrueType. Empty when the font gives no outlines.
std::string TrueTypeSubset(const QRawFont& font, const std::vector<quint32>& glyphs);

}  // namespace platform_internal
