// Small text services every layer shares: upper-casing as DOS does it (ASCII
// letters only, so CP437 bytes above 127 stay as they are) and the removal of
// the blanks that pad fixed-width fields.
#pragma once

#include <string>
#include <string_view>

namespace machine {

// The text with a-z made A-Z; every other byte unchanged.
inline std::string UpperText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// The text without its trailing blanks.
inline std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The text without its leading and trailing blanks.
inline std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return TrimmedRight(text);
}

}  // namespace machine
