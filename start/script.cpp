// Parsing key scripts (see script.h).  One command a line; a line whose first
// non-blank character is "#" is a comment, and after the arguments of a
// command (or after a quoted text) a "#" begins a trailing comment.  An
// unquoted text is the rest of the line, "#" included, trailing blanks cut.
#include "start/script.h"

#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

#include "start/keys.h"

namespace start {
namespace {

// Turns a script's text into a flat list of steps, reading it once from top to bottom. ParseScript
// cuts out and counts the lines, and ParseLine picks the command by its first word and appends the
// steps. Helpers split the arguments into words, read numbers, unquote texts and expand repeated
// keys; most report trouble as a message, where an empty string means success. The first message
// stops the parse, so a caller gets either the whole list or none of it.
constexpr int kMaxRepeat = 100000;
// Mouse motion of one command, in mickeys either way: far more than the
// screen, and small enough that the pointer arithmetic cannot overflow.
constexpr int kMaxMickeys = 10000;

std::string_view TrimLeft(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Cuts "\r" too, so that a script with CR LF line ends parses like one with plain LF.
std::string_view TrimRight(std::string_view text) {
  size_t last = text.find_last_not_of(" \t\r");
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// Splits blank-separated words, stopping at a word that begins with "#".
std::vector<std::string_view> Words(std::string_view text) {
  // The words are views into the caller's text and hold only while that text lives. " Down*3 Up #
  // twice" gives "Down*3" and "Up", while "a#b" stays one word.
  std::vector<std::string_view> words;
  while (true) {
    text = TrimLeft(text);
    if (text.empty() || text[0] == '#') break;
    size_t end = text.find_first_of(" \t");
    words.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end);
  }
  return words;
}

bool ParseNumber(std::string_view text, int& value) {
  // std::from_chars takes a leading "-" but no "+", so the plus is dropped first.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end must be reached, or "3x" would pass as 3. A number too large for int sets the error.
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The text argument of type / expect: a "quoted" text (\" and \\ inside) or
// the rest of the line.  Returns "" in `why` on success.
std::string TextArgument(std::string_view rest, std::string& text) {
  rest = TrimRight(TrimLeft(rest));
  if (rest.empty()) return "a text is missing";
  if (rest[0] != '"') {
    text = std::string(rest);
    return "";
  }
  text.clear();
  size_t i = 1;
  for (; i < rest.size() && rest[i] != '"'; ++i) {
    if (rest[i] == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) ++i;
    text.push_back(rest[i]);
  }
  // The loop stops on the closing quote or at the end of the text; the latter means there was
  // none.
  if (i >= rest.size()) return "the quoted text has no closing \"";
  std::string_view after = TrimLeft(rest.substr(i + 1));
  if (!after.empty() && after[0] != '#') return "unexpected text after the closing \"";
  if (text.empty()) return "the text is empty";
  return "";
}

// Key names with optional repeat counts ("Down*3") -> keys.
std::string KeyWords(const std::vector<std::string_view>& words, std::vector<machine::KeyPress>& keys) {
  if (words.empty()) return "a key name is missing";
  for (std::string_view word : words) {
    int count = 1;
    std::string_view name = word;
    if (size_t star = word.find('*'); star != std::string_view::npos) {
      name = word.substr(0, star);
      // "Down*3" gives the name "Down" and the count 3; "Down*" fails because the number is empty.
      if (!ParseNumber(word.substr(star + 1), count) || count < 1 || count > kMaxRepeat)
        return fmt::format("bad repeat count in \"{}\" (1-{})", word, kMaxRepeat);
    }
    auto key = KeyForName(name);
    if (!key) return fmt::format("unknown key name \"{}\"", name);
    keys.insert(keys.end(), count, *key);
  }
  return "";
}

// One command line -> steps; "" on success, else what is wrong.
std::string ParseLine(std::string_view line, int number, std::vector<ScriptStep>& steps) {
  std::string_view body = TrimLeft(line);
  size_t end = body.find_first_of(" \t");
  std::string_view command = body.substr(0, end);
  // The rest is kept raw, not split, because the blanks inside a text argument count.
  std::string_view rest = end == std::string_view::npos ? std::string_view() : body.substr(end);
  ScriptStep step;
  step.line = number;

  if (command == "key" || command == "ahead") {
    std::vector<machine::KeyPress> keys;
    // The keys are gathered first, so a bad word late in the command leaves no steps from the
    // earlier ones.
    if (std::string why = KeyWords(Words(rest), keys); !why.empty()) return why;
    step.kind = command == "key" ? StepKind::kKey : StepKind::kAhead;
    for (const machine::KeyPress& key : keys) {
      step.key = key;
      steps.push_back(step);
    }
    return "";
  }
  if (command == "type" || command == "ahead-type") {
    std::string text;
    if (std::string why = TextArgument(rest, text); !why.empty()) return why;
    // CP437 has one byte per character, so each byte below is one key; a UTF-8 character can take
    // several.
    auto characters = Cp437FromUtf8(text);
    if (!characters) return "the text holds a character that the PC cannot type";
    step.kind = command == "type" ? StepKind::kKey : StepKind::kAhead;
    for (char c : *characters) {
      // The cast keeps codes above 127 from turning negative where char is signed.
      step.key = KeyForCharacter(static_cast<unsigned char>(c));
      steps.push_back(step);
    }
    return "";
  }
  if (command == "expect" || command == "expect-not") {
    if (std::string why = TextArgument(rest, step.text); !why.empty()) return why;
    // The conversion is only a check: the step keeps the UTF-8 text.
    if (!Cp437FromUtf8(step.text)) return "the text holds a character that the screen cannot show";
    step.kind = command == "expect" ? StepKind::kExpect : StepKind::kExpectNot;
    steps.push_back(step);
    return "";
  }
  std::vector<std::string_view> words = Words(rest);
  if (command == "mouse") {
    if (words.size() == 3 && words[0] == "move") {
      if (!ParseNumber(words[1], step.dx) || !ParseNumber(words[2], step.dy) || std::abs(step.dx) > kMaxMickeys ||
          std::abs(step.dy) > kMaxMickeys)
        return fmt::format("mouse move needs two whole numbers DX DY from -{0} to {0}", kMaxMickeys);
      step.kind = StepKind::kMouseMove;
    } else if (words.size() == 2 && words[0] == "click") {
      // Bit 0 is left and bit 1 right, so both is 3; 0 marks an unknown word.
      step.buttons = words[1] == "left" ? 1 : words[1] == "right" ? 2 : words[1] == "both" ? 3 : 0;
      if (step.buttons == 0) return "mouse click needs left, right or both";
      step.kind = StepKind::kMouseClick;
    } else {
      return "expected mouse move DX DY or mouse click left|right|both";
    }
    steps.push_back(step);
    return "";
  }
  if (command == "snap") {
    if (words.size() != 1) return "snap needs one name";
    if (words[0].find('/') != std::string_view::npos || words[0] == "." || words[0] == "..")
      return "a snapshot name is a plain file name";
    step.kind = StepKind::kSnap;
    step.text = std::string(words[0]);
    steps.push_back(step);
    return "";
  }
  if (command == "end") {
    if (words.size() > 1) return "end takes at most one exit code";
    // Without an argument the code stays -1, which accepts any exit code; a written -1 is refused.
    if (words.size() == 1 && (!ParseNumber(words[0], step.code) || step.code < 0 || step.code > 255))
      return "the exit code must be a number 0-255";
    step.kind = StepKind::kEnd;
    steps.push_back(step);
    return "";
  }
  return fmt::format("unknown command \"{}\"", command);
}

}  // namespace

bool IsKeyGiving(StepKind kind) {
  // kAhead is left out although it carries a key.
  return kind == StepKind::kKey || kind == StepKind::kMouseMove || kind == StepKind::kMouseClick;
}

bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, ScriptError& error) {
  steps.clear();
  int number = 0;
  while (!text.empty()) {
    size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // A last line without a newline takes all that remains, which ends the loop.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    // Counted before blank and comment lines are skipped, so that reported numbers match the
    // script.
    ++number;
    std::string_view body = TrimRight(TrimLeft(line));
    if (body.empty() || body[0] == '#') continue;
    if (std::string why = ParseLine(body, number, steps); !why.empty()) {
      error = {number, why};
      // Drops the steps of the good lines before the bad one.
      steps.clear();
      return false;
    }
  }
  return true;
}

}  // namespace start
