// Build-time compiler of the readable form and help sources.
//
//   kestra_sourcec forms OUTPUT SOURCE_DIR [TOPIC_MAP...]
//       Every NN.form of SOURCE_DIR becomes form NN of the form file OUTPUT
//       (one item per line, CR LF); numbers without a source, up to 44 at
//       least, get an empty placeholder so later forms keep their numbers.
//   kestra_sourcec help OUTPUT SOURCE [TOPIC_MAP]
//       The help source becomes a help file of 76-character lines; "@topic
//       NAME" starts a topic (its first line number is written to TOPIC_MAP
//       as "NAME LINE") and every topic ends with the end-marker line.
//
// The formats are described in forms/README.md and help/README.md.  The tool
// uses only the standard library: it runs on the build machine.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns readable sources into data files in one pass: ReadLines splits a source, EncodeLine turns
// its text into single-byte codes, and WriteFile writes the result once the whole input has
// compiled. A form field can name a help topic, so the help run comes first: CompileHelp records
// the line of each topic, and ReadTopicMaps loads those numbers for CompileForm. Errors found in a
// source travel as SourceError up to main, which prints them and sets the exit code. Nothing is
// kept between runs except the files themselves.
constexpr int kLastBuiltInForm = 44;
// Measured in encoded bytes, one per screen character, not in the UTF-8 bytes of the source.
constexpr size_t kHelpLineWidth = 76;
// Pushed to the output as it stands, without EncodeLine, padding or the width check, so its own
// spacing fixes its length.
const char* const kHelpEndMarker =
    "                                                                     QXT   1";

// Not derived from std::exception, so main needs a separate handler for it, and the
// std::logic_error handler in EncodeLine lets it pass.
struct SourceError {
  std::string message;
};

// Being noreturn, it lets callers go on without a return value or an else branch after a failed
// check.
[[noreturn]] void Fail(const std::string& where, const std::string& message) {
  throw SourceError{where + ": " + message};
}

// Decodes one UTF-8 character at `i` (advancing it); -1 on bad UTF-8.
long NextCodePoint(const std::string& s, size_t& i) {
  // The caller guarantees that i is inside the string. On -1 the index is left where it was.
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the number of following bytes. A stray continuation byte (0x80
  // to 0xBF) matches no case and is refused.
  const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0) return -1;
  // The mask keeps the payload bits of the lead byte: 5, 4 or 3 bits for 1, 2 or 3 extra bytes.
  // Example: E2 95 94 starts with 2, becomes 0x95 and then 0x2554, and i moves on by 3.
  long value = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size()) return -1;
    const auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) return -1;
    value = (value << 6) | (next & 0x3F);
  }
  i += 1 + extra;
  return value;
}

// Text of a form or help line: ASCII as it is, escapes in braces, and (forms)
// the double-line box characters as codes 128-138.
std::string EncodeLine(const std::string& source, const std::string& where, bool form) {
  // Both tables hold the same eleven characters and differ only in the codes. A box character
  // added to one fails as outside the alphabet in the other kind of text until it is added there
  // too.
  static const std::map<long, int> kFormBox = {
      {0x2554, 128}, {0x2566, 129}, {0x2557, 130}, {0x2560, 131}, {0x256C, 132}, {0x2563, 133},
      {0x255A, 134}, {0x2569, 135}, {0x255D, 136}, {0x2550, 137}, {0x2551, 138}};
  // These are the code page 437 positions of the double-line characters.
  static const std::map<long, int> kHelpBox = {
      {0x2554, 201}, {0x2566, 203}, {0x2557, 187}, {0x2560, 204}, {0x256C, 206}, {0x2563, 185},
      {0x255A, 200}, {0x2569, 202}, {0x255D, 188}, {0x2550, 205}, {0x2551, 186}};
  std::string out;
  size_t i = 0;
  while (i < source.size()) {
    if (source[i] == '{') {
      // A doubled brace gives one literal '{'. It is tested before the search for '}', which would
      // otherwise take it for the start of an escape. A lone '}' needs no escape.
      if (i + 1 < source.size() && source[i + 1] == '{') { out += '{'; i += 2; continue; }
      const size_t close = source.find('}', i);
      if (close == std::string::npos) Fail(where, "unclosed '{'");
      const std::string code = source.substr(i + 1, close - i - 1);
      i = close + 1;
      // Stays -1 when no branch knows the escape, which is how {[} in a form or {1} in help text
      // is refused below.
      int value = -1;
      try {
        if (form && code.size() == 1 && code[0] >= '0' && code[0] <= '5') {
          // Digits 0 and 1 are swapped against the code order: {0} gives 140 and {1} gives 139,
          // while {2} to {5} give 141 to 144.
          value = code[0] == '0' ? 140 : code[0] == '1' ? 139 : 139 + (code[0] - '0');
        } else if (form && code.size() > 1 && code[0] == '_') {
          const int blanks = std::stoi(code.substr(1));
          if (blanks < 1 || blanks > 107) Fail(where, "a blank run holds 1 to 107 blanks");
          // A run of blanks shrinks to one byte: {_10} becomes 158. The limit of 107 makes the
          // highest code 255, the most a byte holds.
          value = 148 + blanks;
        } else if (!form && code == "[") {
          value = 176;
        } else if (!form && code == "]") {
          value = 240;
        } else if (code.size() > 1 && code[0] == '#') {
          value = std::stoi(code.substr(1));
          // 10 and 13 are refused because CR LF ends each item in the output, and either code
          // inside a text would split it.
          if (value < 1 || value > 255 || value == 13 || value == 10) Fail(where, "bad code {" + code + "}");
        }
      } catch (const std::logic_error&) {
        // std::stoi throws std::invalid_argument or std::out_of_range, both logic errors. They are
        // turned into a message that carries the source position.
        Fail(where, "bad escape {" + code + "}");
      }
      if (value < 0) Fail(where, "unknown escape {" + code + "}");
      out += static_cast<char>(value);
      continue;
    }
    const long cp = NextCodePoint(source, i);
    if (cp < 0) Fail(where, "bad UTF-8");
    if (cp < 128) {
      // Tabs are refused here too, so columns must be laid out with blanks.
      if (cp < 32) Fail(where, "control character in text");
      out += static_cast<char>(cp);
      continue;
    }
    const auto& box = form ? kFormBox : kHelpBox;
    const auto found = box.find(cp);
    if (found == box.end()) Fail(where, "character outside the source alphabet (use {#N})");
    out += static_cast<char>(found->second);
  }
  return out;
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError{path.string() + ": cannot be read"};
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // Lets sources with LF or CR LF endings compile alike. A CR left in place would keep "[text]"
    // from matching and be refused by EncodeLine as a control character.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::map<std::string, int> ReadTopicMaps(const std::vector<std::string>& paths) {
  // Maps are merged in argument order, so a topic name found in several takes the line number from
  // the last one.
  std::map<std::string, int> topics;
  for (const std::string& path : paths) {
    std::ifstream in(path);
    std::string name;
    int line = 0;
    while (in >> name >> line) topics[name] = line;
  }
  return topics;
}

// One form's items from its source.
std::vector<std::string> CompileForm(const std::filesystem::path& path,
                                     const std::map<std::string, int>& topics) {
  const std::vector<std::string> lines = ReadLines(path);
  std::vector<std::string> text, fields, popups;
  // One mark for each of rows 0 to 23, written later as the row map.
  std::vector<int> rows(24, 0);
  bool rows_given = false;
  int bottom = 0;
  std::string section;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const std::string where = path.filename().string() + ":" + std::to_string(n + 1);
    // Headers are matched on the whole line and before any section is handled, so a text line
    // can't consist of just one of these words.
    if (line == "[text]" || line == "[fields]" || line == "[popup]" || line == "[rows]") {
      section = line;
      continue;
    }
    if (section == "[text]") {
      // Taken before the test for empty lines and '#', since in [text] both are screen content. A
      // blank line here, even at the end, counts as a text line.
      text.push_back(EncodeLine(line, where, true));
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (section.empty()) {
      std::istringstream words(line);
      std::string key;
      words >> key;
      if (key == "bottom") words >> bottom;
      else Fail(where, "unknown setting '" + key + "'");
    } else if (section == "[fields]") {
      std::istringstream words(line);
      int row = 0, column = 0, width = 0;
      if (!(words >> row >> column >> width)) Fail(where, "a field needs ROW COLUMN WIDTH");
      std::string dec = "0", help = "0", low = "0", high = "0";
      int show = 0;
      std::string option;
      while (words >> option) {
        const size_t eq = option.find('=');
        if (eq == std::string::npos) Fail(where, "option '" + option + "' needs a value");
        const std::string key = option.substr(0, eq), value = option.substr(eq + 1);
        if (key == "dec") dec = value;
        else if (key == "help") {
          if (!value.empty() && value[0] == '@') {
            // The reference becomes the topic's first line in the help file, so the forms must be
            // compiled again whenever the help text shifts its topics.
            const auto t = topics.find(value.substr(1));
            if (t == topics.end()) Fail(where, "unknown help topic " + value);
            help = std::to_string(t->second);
          } else {
            help = value;
          }
        } else if (key == "low") low = value;
        else if (key == "high") high = value;
        else if (key == "show") show = std::stoi(value);
        else Fail(where, "unknown field option '" + key + "'");
      }
      if (row < 1 || row > 30 || column < 1 || column > 80 || width < 1) Fail(where, "field outside the screen");
      fields.push_back(dec + "," + help + "," + std::to_string(width) + "," + low + "," + high + "," +
                       std::to_string(row * 10 + show) + "," + std::to_string(column));
      // A field marks its row unless its help value starts with '-'. Rows 24 to 30 are valid for a
      // field but have no place in the 24-entry map.
      if (row <= 23 && (help.empty() || help[0] != '-')) rows[row] = 1;
    } else if (section == "[popup]") {
      const size_t bar1 = line.find('|');
      const size_t bar2 = bar1 == std::string::npos ? bar1 : line.find('|', bar1 + 1);
      // Only the first two bars separate, so the code part may hold further '|' characters while
      // label and description can't.
      if (bar2 == std::string::npos) Fail(where, "a pop-up entry is LABEL | DESCRIPTION | CODE");
      auto trim = [](std::string s) {
        const size_t a = s.find_first_not_of(' ');
        if (a == std::string::npos) return std::string();
        return s.substr(a, s.find_last_not_of(' ') - a + 1);
      };
      // Pop-up texts use the help encoding, not the form one, so box characters get the 185 to 206
      // codes and {_N} is unknown here. The code part is stored unencoded.
      popups.push_back(EncodeLine(trim(line.substr(0, bar1)), where, false));
      popups.push_back(EncodeLine(trim(line.substr(bar1 + 1, bar2 - bar1 - 1)), where, false));
      popups.push_back(trim(line.substr(bar2 + 1)));
    } else if (section == "[rows]") {
      std::istringstream words(line);
      // Values fill the map from row 0 and replace the marks set by fields so far. A [fields]
      // section that follows can still set marks to 1.
      for (int& r : rows) words >> r;
      rows_given = true;
    }
  }
  (void)rows_given;
  if (text.size() > 32) Fail(path.string(), "a form has at most 32 text lines");
  // Each entry adds three strings to popups, hence the division here and in the header item.
  if (popups.size() / 3 > 45) Fail(path.string(), "a form has at most 45 pop-up entries");
  for (const std::string& t : text) {
    // Checked after encoding, so {_50} counts as one code and not as 50 blanks.
    if (t.size() > 200) Fail(path.string(), "a text line holds at most 200 codes");
  }
  std::vector<std::string> items;
  // The counts come first because the items after them carry no tags: text, fields, row map, then
  // pop-ups. With 2 text lines, 1 field and 1 pop-up entry the form takes 1 + 2 + 1 + 1 + 3 = 8
  // lines.
  items.push_back(std::to_string(text.size()) + "," + std::to_string(fields.size()) + "," +
                  std::to_string(bottom) + "," + std::to_string(popups.size() / 3) + ",0,0");
  items.insert(items.end(), text.begin(), text.end());
  items.insert(items.end(), fields.begin(), fields.end());
  std::string row_map;
  for (size_t r = 0; r < rows.size(); ++r) row_map += (r ? "," : "") + std::to_string(rows[r]);
  items.push_back(row_map);
  items.insert(items.end(), popups.begin(), popups.end());
  return items;
}

void WriteFile(const std::string& path, const std::vector<std::string>& lines) {
  // Binary mode keeps the explicit CR LF from being translated again on Windows.
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
  // One test after the last line also catches a failed open, since the stream stays in its failed
  // state.
  if (!out) throw SourceError{path + ": cannot be written"};
}

int CompileForms(const std::string& output, const std::string& directory,
                 const std::vector<std::string>& topic_maps) {
  const std::map<std::string, int> topics = ReadTopicMaps(topic_maps);
  std::map<int, std::filesystem::path> sources;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::filesystem::path& p = entry.path();
    if (p.extension() != ".form") continue;
    const std::string stem = p.stem().string();
    if (stem.empty() || !std::all_of(stem.begin(), stem.end(), ::isdigit)) {
      throw SourceError{p.string() + ": a form source is named by its number (NN.form)"};
    }
    // Leading zeros don't matter: 07.form is form 7.
    sources[std::stoi(stem)] = p;
  }
  // The map is ordered by number, so its last key is the highest form. Forms 0 to 44 are written
  // even when the directory holds no sources.
  const int last = std::max(kLastBuiltInForm, sources.empty() ? 0 : sources.rbegin()->first);
  std::vector<std::string> lines;
  for (int form = 0; form <= last; ++form) {
    const auto found = sources.find(form);
    if (found == sources.end()) {
      lines.push_back("0,0,0,0,0,0");  // placeholder: no lines, fields or entries
      // Even an empty form needs its 24-entry row map, so a placeholder takes two lines, just as
      // CompileForm would give for a form with no content.
      lines.push_back("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
      continue;
    }
    const std::vector<std::string> items = CompileForm(found->second, topics);
    lines.insert(lines.end(), items.begin(), items.end());
  }
  // Reached only when every form has compiled, so a source error leaves an earlier output file
  // untouched.
  WriteFile(output, lines);
  return 0;
}

int CompileHelp(const std::string& output, const std::string& source, const std::string& topic_map) {
  const std::vector<std::string> lines = ReadLines(source);
  std::vector<std::string> out;
  std::vector<std::pair<std::string, size_t>> topics;
  bool in_topic = false;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string where = std::filesystem::path(source).filename().string() + ":" + std::to_string(n + 1);
    const std::string& line = lines[n];
    if (line.rfind("@topic ", 0) == 0) {
      // Closes the previous topic before the next line number is taken, so that the number points
      // past the marker.
      if (in_topic) out.push_back(kHelpEndMarker);
      topics.emplace_back(line.substr(7), out.size() + 1);
      in_topic = true;
      continue;
    }
    if (line.rfind("@#", 0) == 0) continue;  // a comment
    if (!in_topic) {
      if (line.empty()) continue;
      Fail(where, "text before the first @topic");
    }
    std::string encoded = EncodeLine(line, where, false);
    if (encoded.size() > kHelpLineWidth) Fail(where, "a help line holds at most 76 characters");
    // Blank source lines inside a topic also become full lines of 76 blanks, which keeps the line
    // width constant.
    encoded.resize(kHelpLineWidth, ' ');
    out.push_back(encoded);
  }
  // The last topic has no following @topic line to close it. A source without topics gives an
  // empty file.
  if (in_topic) out.push_back(kHelpEndMarker);
  WriteFile(output, out);
  if (!topic_map.empty()) {
    std::ofstream map(topic_map);
    for (const auto& [name, line] : topics) map << name << " " << line << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() >= 3 && args[0] == "forms") {
      // With no maps given the list is empty, and a form that uses help=@NAME then fails as an
      // unknown topic.
      return CompileForms(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    }
    if ((args.size() == 3 || args.size() == 4) && args[0] == "help") {
      return CompileHelp(args[1], args[2], args.size() == 4 ? args[3] : "");
    }
    std::cerr << "usage: kestra_sourcec forms OUTPUT SOURCE_DIR [TOPIC_MAP...]\n"
                 "       kestra_sourcec help OUTPUT SOURCE [TOPIC_MAP]\n";
    // A wrong call returns 2, while a failed compile returns 1, so a build script can tell them
    // apart.
    return 2;
  } catch (const SourceError& error) {
    std::cerr << "kestra_sourcec: " << error.message << "\n";
    // Reports errors the tool raises itself, with file and often line. The next handler takes
    // library exceptions, such as a source directory that can't be opened.
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "kestra_sourcec: " << error.what() << "\n";
    return 1;
  }
}
