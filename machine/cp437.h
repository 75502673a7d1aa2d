// Code page 437, the PC's character set: the mapping of its 256 codes to
// Unicode and back.  The font generator uses it to pick glyphs out of
// Unicode-indexed fonts; the console host uses it to turn screens into UTF-8
// and typed characters into screen codes.  Plain table look-ups, no state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace machine {

// The Unicode character that code shows.  Codes 1-31 and 127 are the PC's
// graphic symbols (smiley, card suits, arrows, house), not control codes.
// Code 0 shows as a blank and maps to U+0020; code 255 is U+00A0.
char32_t Cp437ToUnicode(uint8_t code);

// The CP437 code showing that character, or -1 when there is none.  Every
// character below U+0080 maps to its own code (controls included), so that
// typed ASCII passes through unchanged; the graphic symbols of codes 1-31
// and 127 map back to those codes as well.
int UnicodeToCp437(char32_t character);

// The CP437 characters of a UTF-8 text; nullopt when it is not valid UTF-8
// or holds a character that CP437 lacks.
std::optional<std::string> Cp437FromUtf8(std::string_view text);

}  // namespace machine
