// Hardcopies read back by the tools that read them: one drawing (a fuse with
// a tag, a transformer with its ANSI and inrush marks, a fuse whose tag lies
// outside the axes, the device legend, a title holding the label
// terminators) written by the drawing loop in each vector format, then read
// by Ghostscript (EPS), hp2xx (HP-GL), ezdxf (DXF) and small decoders of the
// PCL and DM/PL commands written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hardcopy/hardcopy_fixture.h"
#include "hardcopy/hardcopy.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/project_file.h"
#include "tests/support/test_files.h"

namespace {

using namespace hardcopy;

struct Segment {
  double x1, y1, x2, y2;
};
struct Label {
  double x, y;
  std::string text;
};
// What a decoder found: pen-down segments, labels at their positions, the
// commands it did not know, and the lowest coordinates written.
struct Decoded {
  std::vector<Segment> segments;
  std::vector<Label> labels;
  std::vector<std::string> unknown;
  double min_x = INFINITY;
  double min_y = INFINITY;
};

// The standard output of a command and its exit status.
std::string RunCommand(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  char buffer[4096];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  const int result = pclose(pipe);
  status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

bool ToolPresent(const std::string& probe) {
  int status = 0;
  RunCommand(probe + " > /dev/null", status);
  return status == 0;
}

// HP-GL: two-letter commands with comma-separated numbers; LB's text runs to
// character 3.
Decoded DecodeHpgl(const std::string& text) {
  Decoded out;
  double x = 0, y = 0;
  bool down = false;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ';' || std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    const std::string command = text.substr(i, 2);
    i += 2;
    if (command == "LB") {
      const size_t end = text.find('\x03', i);
      out.labels.push_back({x, y, text.substr(i, end - i)});
      i = end == std::string::npos ? text.size() : end + 1;
      continue;
    }
    std::vector<double> numbers;
    while (i < text.size() && !std::isalpha(static_cast<unsigned char>(text[i])) && text[i] != ';') {
      if (text[i] == ',') {
        ++i;
        continue;
      }
      size_t used = 0;
      numbers.push_back(std::stod(text.substr(i, 24), &used));
      i += used;
    }
    if (command == "PU") down = false;
    else if (command == "PD") down = true;
    else if (command != "PA" && command != "IN" && command != "VS" && command != "SR" && command != "SP" &&
             command != "RO" && command != "IP" && command != "IW")
      out.unknown.push_back(command);
    if (command == "PU" || command == "PD" || command == "PA") {
      for (size_t k = 0; k + 1 < numbers.size(); k += 2) {
        if (down) out.segments.push_back({x, y, numbers[k], numbers[k + 1]});
        x = numbers[k];
        y = numbers[k + 1];
        out.min_x = std::min(out.min_x, x);
        out.min_y = std::min(out.min_y, y);
      }
    }
  }
  return out;
}

// DM/PL: ";:" opens, P n pen, U and D pen up and down, H home, A absolute,
// Z end, EC n units, "x,y," moves, "DS12 " text "_" a label.
Decoded DecodeDmpl(const std::string& text) {
  Decoded out;
  double x = 0, y = 0;
  bool down = false;
  std::vector<double> pending;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ',' || c == ' ' || c == '\r' || c == '\n') {
      ++i;
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      size_t used = 0;
      pending.push_back(std::stod(text.substr(i, 24), &used));
      i += used;
      if (pending.size() == 2) {
        if (down) out.segments.push_back({x, y, pending[0], pending[1]});
        x = pending[0];
        y = pending[1];
        out.min_x = std::min(out.min_x, x);
        out.min_y = std::min(out.min_y, y);
        pending.clear();
      }
    } else if (text.compare(i, 2, ";:") == 0) {
      i += 2;
    } else if (text.compare(i, 5, "DS12 ") == 0) {
      const size_t end = text.find('_', i + 5);
      out.labels.push_back({x, y, text.substr(i + 5, end - i - 5)});
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (text.compare(i, 2, "EC") == 0) {
      i += 2;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    } else if (c == 'P') {
      i += 2;  // the pen digit
    } else if (c == 'U' || c == 'D') {
      down = c == 'D';
      ++i;
    } else if (c == 'H' || c == 'A' || c == 'Z') {
      ++i;
    } else {
      out.unknown.push_back(std::string(1, c));
      ++i;
    }
  }
  return out;
}

// PCL: the raster rows (ESC*b150W and 150 bytes), the cursor positions as
// written (ESC*p<number>Y / X) and the texts printed at them.
struct PclPage {
  std::vector<std::vector<uint8_t>> rows;
  std::vector<Label> texts;
  std::vector<std::string> positions;  // the numbers as written
  bool Dot(int x, int y) const {
    return y >= 0 && y < static_cast<int>(rows.size()) && x >= 0 && x < 1200 &&
           (rows[static_cast<size_t>(y)][static_cast<size_t>(x / 8)] & (0x80 >> (x % 8))) != 0;
  }
};

PclPage DecodePcl(const std::string& bytes) {
  PclPage page;
  double x = 0, y = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] == '\x1B') {
      if (bytes.compare(i, 7, "\x1B*b150W") == 0) {
        page.rows.emplace_back(bytes.begin() + static_cast<long>(i) + 7, bytes.begin() + static_cast<long>(i) + 157);
        i += 157;
        continue;
      }
      if (bytes.compare(i, 3, "\x1B*p") == 0) {
        size_t end = i + 3;
        while (end < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[end]))) ++end;
        const std::string number = bytes.substr(i + 3, end - i - 3);
        page.positions.push_back(number);
        (bytes[end] == 'Y' ? y : x) = std::atof(number.c_str());
        i = end + 1;
        continue;
      }
      ++i;
      while (i < bytes.size() && !std::isupper(static_cast<unsigned char>(bytes[i]))) ++i;
      ++i;
      continue;
    }
    if (bytes[i] == '\x0C') {
      ++i;
      continue;
    }
    size_t end = bytes.find_first_of("\x1B\x0C", i);
    if (end == std::string::npos) end = bytes.size();
    page.texts.push_back({x, y, bytes.substr(i, end - i)});
    x += 30.0 * static_cast<double>(end - i);
    i = end;
  }
  return page;
}

// The texts that are numbers, as a set.
std::set<std::string> NumberTexts(const std::vector<Label>& labels) {
  static const std::regex kNumber("[0-9.]+");
  std::set<std::string> numbers;
  for (const Label& label : labels)
    if (std::regex_match(label.text, kNumber)) numbers.insert(label.text);
  return numbers;
}

bool HasText(const std::vector<Label>& labels, const std::string& part) {
  return std::any_of(labels.begin(), labels.end(), [&](const Label& l) { return l.text.find(part) != std::string::npos; });
}

// The axis labels at the default ranges, as the screen prints them.
const std::set<std::string> kScreenLabels = {"0.01", "0.1", "1", "10", "100", "1000", "10000"};

class ReadbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = hardcopy_fixture::FreshHardcopyJob();
    // A 300 kVA transformer: both of its marks lie inside the default axes.
    database_->Write(9, plot_fixture::TransformerRecord(300, 480, 5.75f, 1));
    WriteProject();
    Job().project_file = machine::OpenRecordFile("C:PLANT.KPJ", project::kProjectRecordLength);
  }
  void TearDown() override {
    machine::CloseRecordFile(Job().project_file);
    machine::LocalClearConsole();
    database_.reset();
  }

  static void WriteProject() {
    machine::RecordFile file = hardcopy_fixture::NewFixtureProject();
    uint8_t bytes[project::kProjectRecordLength];
    project::DrawingRecord& drawing = menu::Chain().DrawingBuffer;
    drawing = project::NewDrawingRecord(1);
    plot_fixture::SetText(drawing.DrawingTitle, sizeof drawing.DrawingTitle, "MCC_1 \x03 END");
    drawing.DrawingVoltage = 480;
    drawing.GridDensity = 3;
    plot_fixture::FillSlot(0, curvedb::kFuse, 1);
    plot_fixture::FillSlot(1, curvedb::kTransformerDamage, 2);
    plot_fixture::FillSlot(2, curvedb::kFuse, 3);
    Tag(0, "TAG1", 300.0f, 10.0f);
    Tag(2, "OFFTAG", 50000.0f, 10.0f);  // right of the 10000 A axis end
    drawing.OneLineShown = 1;
    drawing.OneLineSequence[0] = 1;
    drawing.OneLineSequence[1] = 6;
    project::EncodeDrawingRecord(drawing, bytes);
    machine::WriteRecord(file, 5, bytes);
    machine::CloseRecordFile(file);
  }
  static void Tag(int slot, const std::string& text, float current, float time) {
    project::DeviceSlot& s = menu::Chain().DrawingBuffer.Slot[slot];
    plot_fixture::SetText(s.LabelText, sizeof s.LabelText, text);
    s.LabelCurrent = current;
    s.LabelTime = time;
    s.LabelAux = current * 3;
  }

  // Writes drawing 1 in a format; the host path of its file.
  std::string Write(int format) {
    common::OptionsRecord& options = Job().options;
    options.OutputDestination = 3;
    options.PlotFormat = static_cast<int16_t>(format);
    options.DrawingSelection[0] = 1;
    RunDrawingLoop();
    return (database_->directory.path / ("PLANT1" + std::string(FormatExtension(format)))).string();
  }

  // Drawing 1 written as DXF and read back by ezdxf: its lines and texts.
  void ReadDxf(std::vector<Segment>& lines, std::vector<Label>& texts) {
    ASSERT_TRUE(ToolPresent("/usr/bin/python3 -c 'import ezdxf'")) << "python3-ezdxf is missing";
    int status = 0;
    const std::string entities =
        RunCommand("/usr/bin/python3 '" KESTRA_TEST_SOURCE_DIR "/dxf_entities.py' '" + Write(kFormatDxf) + "'", status);
    ASSERT_EQ(status, 0) << entities;
    std::istringstream in(entities);
    for (std::string kind; in >> kind;) {
      if (kind == "LINE") {
        Segment s{};
        in >> s.x1 >> s.y1 >> s.x2 >> s.y2;
        lines.push_back(s);
      } else {
        Label t{};
        in >> t.x >> t.y;
        std::getline(in >> std::ws, t.text);
        texts.push_back(t);
      }
    }
  }

  std::unique_ptr<plot_fixture::FixtureDatabase> database_;
};

TEST_F(ReadbackTest, HpglLiesInTheFirstQuadrantWithWholeLabels) {
  ASSERT_TRUE(ToolPresent("command -v hp2xx")) << "hp2xx is missing (scripts/install-deps.sh)";
  const std::string file = Write(kFormatHpgl);
  int status = 0;
  const std::string log = RunCommand("hp2xx -t -m eps -f /dev/null '" + file + "' < /dev/null", status);
  EXPECT_EQ(status, 0) << log;
  // The label terminator in the title sends no text as commands.
  EXPECT_NE(log.find("HPGL command(s) ignored: 0"), std::string::npos) << log;
  std::smatch range;
  ASSERT_TRUE(std::regex_search(log, range, std::regex(R"(Coordinate range: \(([-0-9.]+), ([-0-9.]+)\))"))) << log;
  EXPECT_GE(std::stod(range[1]), 0.0) << log;
  EXPECT_GE(std::stod(range[2]), 0.0) << log;

  const Decoded hpgl = DecodeHpgl(kestra_test::ReadText(file));
  EXPECT_TRUE(hpgl.unknown.empty()) << hpgl.unknown.front();
  EXPECT_GE(hpgl.min_x, 0.0);
  EXPECT_GE(hpgl.min_y, 0.0);
  EXPECT_EQ(NumberTexts(hpgl.labels), kScreenLabels);
  EXPECT_TRUE(HasText(hpgl.labels, "DRAWING: MCC_1 - END"));
  EXPECT_TRUE(HasText(hpgl.labels, "TAG1"));
  EXPECT_FALSE(HasText(hpgl.labels, "OFFTAG"));
}

TEST_F(ReadbackTest, DmplLiesInTheFirstQuadrantAndLabelsEndWhereMeant) {
  const Decoded dmpl = DecodeDmpl(kestra_test::ReadText(Write(kFormatDmpl)));
  EXPECT_TRUE(dmpl.unknown.empty()) << "text sent as commands: " << dmpl.unknown.front();
  EXPECT_GE(dmpl.min_x, 0.0);
  EXPECT_GE(dmpl.min_y, 0.0);
  EXPECT_TRUE(HasText(dmpl.labels, "DRAWING: MCC-1 \x03 END   VOLTAGE: 480"));
  EXPECT_EQ(NumberTexts(dmpl.labels), kScreenLabels);
  EXPECT_FALSE(HasText(dmpl.labels, "OFFTAG"));
}

TEST_F(ReadbackTest, DxfHoldsTheScreensLabelsMarksAndTags) {
  std::vector<Segment> lines;
  std::vector<Label> texts;
  ReadDxf(lines, texts);
  EXPECT_EQ(NumberTexts(texts), kScreenLabels);
  EXPECT_TRUE(HasText(texts, "TAG1"));
  EXPECT_FALSE(HasText(texts, "OFFTAG"));
  // The window is 50, 0, 1199, 1050 and the offsets 200, 200; y grows up.
  auto at = [](double current, double time) {
    return std::pair{200 + 50 + 1050 * std::log10(current / 0.1) / 5, 200 + 1199 - 1199 * std::log10(1000 / time) / 5};
  };
  const double fla = 300 / (std::sqrt(3.0) * 480) * 1000;
  // The ANSI point (100 / Z x FLA, Z - 2 s) and the inrush point (8 x FLA,
  // 0.1 s): each a cross of two diagonals through it.
  for (const auto& [current, time] : {std::pair{100 / 5.75 * fla, 3.75}, std::pair{8 * fla, 0.1}}) {
    const auto [x, y] = at(current, time);
    int diagonals = 0;
    for (const Segment& s : lines) {
      const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
      if (std::hypot((s.x1 + s.x2) / 2 - x, (s.y1 + s.y2) / 2 - y) < 2 && std::abs(std::abs(dx) - std::abs(dy)) < 2 &&
          std::abs(dx) > 8)
        ++diagonals;
    }
    EXPECT_EQ(diagonals, 2) << "mark at " << current << " A, " << time << " s";
  }
  // The line at 6 x FLA from 1000 s down to 800 s.
  const auto [line_x, top] = at(6 * fla, 1000);
  const double bottom = at(6 * fla, 800).second;
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const Segment& s) {
    return std::abs(s.x1 - line_x) < 1.5 && std::abs(s.x2 - line_x) < 1.5 &&
           std::abs(std::max(s.y1, s.y2) - top) < 1.5 && std::abs(std::min(s.y1, s.y2) - bottom) < 1.5;
  }));
}

TEST_F(ReadbackTest, EpsBoundingBoxHoldsEveryMark) {
  ASSERT_TRUE(ToolPresent("command -v gs")) << "ghostscript is missing (scripts/install-deps.sh)";
  const std::string file = Write(kFormatEps);
  int status = 0;
  const std::string measured =
      RunCommand("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox '" + file + "'", status);
  ASSERT_EQ(status, 0) << measured;
  std::smatch found, declared;
  const std::regex box(R"(%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+))");
  ASSERT_TRUE(std::regex_search(measured, found, box)) << measured;
  const std::string eps = kestra_test::ReadText(file);
  ASSERT_TRUE(std::regex_search(eps, declared, box));
  for (int k = 1; k <= 4; ++k) {
    const int ink = std::stoi(found[k]);
    const int box_edge = std::stoi(declared[k]);
    // The lower left corner lies at or below the ink, the upper right at or
    // above it, and neither more than 4 pt away.
    EXPECT_TRUE(k <= 2 ? box_edge <= ink : box_edge >= ink) << declared[0] << " vs " << found[0];
    EXPECT_LE(std::abs(box_edge - ink), 4) << declared[0] << " vs " << found[0];
  }
}

TEST_F(ReadbackTest, LaserJetTextsAreAbsoluteInsideThePageAndTheLegendIsClear) {
  const PclPage page = DecodePcl(kestra_test::ReadText(Write(kFormatLaserJet)));
  ASSERT_EQ(page.rows.size(), 1200u);
  for (const std::string& number : page.positions)
    EXPECT_TRUE(!number.empty() && std::all_of(number.begin(), number.end(), ::isdigit)) << "ESC*p" << number;
  std::string title;
  double title_x = -1;
  for (const Label& text : page.texts) {
    EXPECT_LE(text.x + 30.0 * static_cast<double>(text.text.size()), 2400.0) << text.text;
    EXPECT_LE(text.y, 3150.0) << text.text;
    // No text overprints another on its line.
    for (const Label& other : page.texts) {
      if (&other == &text || std::abs(other.y - text.y) >= 40) continue;
      const bool apart = other.x >= text.x + 30.0 * static_cast<double>(text.text.size()) ||
                         text.x >= other.x + 30.0 * static_cast<double>(other.text.size());
      EXPECT_TRUE(apart) << "'" << text.text << "' and '" << other.text << "'";
    }
    if (text.text.size() == 1 && std::isalpha(static_cast<unsigned char>(text.text[0])) &&
        (title_x < 0 || text.x == title_x)) {
      title_x = text.x;
      title += text.text;
    }
  }
  EXPECT_EQ(title, "TIMEINSECONDS");  // read down the right side, blanks skipped
  EXPECT_EQ(NumberTexts(page.texts), kScreenLabels);
  EXPECT_FALSE(HasText(page.texts, "OFFTAG"));

  // The legend box of two rows in the lower left corner: its frame and the
  // line between its rows are printed, and no grid line runs through it.
  const int left = 50, right = 50 + 5 + 100, bottom = 1199, top = bottom - 2 * 50 - 30;
  for (int x = left + 1; x < right; ++x) {
    EXPECT_TRUE(page.Dot(x, top)) << "box top at x " << x;
    EXPECT_TRUE(page.Dot(x, bottom - 50)) << "row line at x " << x;
  }
  for (int y = top + 1; y < bottom; ++y) EXPECT_TRUE(page.Dot(right, y)) << "box side at y " << y;
  const int grid_x = 50 + static_cast<int>(std::lround(1050 / 5.0 * std::log10(2.0)));  // 0.2 A
  EXPECT_TRUE(page.Dot(grid_x, top - 20));
  EXPECT_FALSE(page.Dot(grid_x, top + 10));
  EXPECT_FALSE(page.Dot(grid_x, bottom - 10));
}

// The legend box of the export formats, as the screen and the printed page
// show it: no grid line or curve runs into it from outside.  Export units: the
// box spans the window's lower left corner, x 250 to 355 and y 200 to 330.
TEST_F(ReadbackTest, ExportedLegendBoxIsClearOfTheGrid) {
  auto crosses_box = [](const Segment& s) {
    auto inside = [](double x, double y, double slack) {
      return x > 250 + slack && x < 355 - slack && y > 200 + slack && y < 330 - slack;
    };
    if (inside(s.x1, s.y1, -0.5) && inside(s.x2, s.y2, -0.5)) return false;  // the box's own lines
    for (int k = 1; k < 200; ++k) {
      const double t = k / 200.0;
      if (inside(s.x1 + t * (s.x2 - s.x1), s.y1 + t * (s.y2 - s.y1), 0.5)) return true;
    }
    return false;
  };
  std::vector<Segment> dxf_lines;
  std::vector<Label> texts;
  ReadDxf(dxf_lines, texts);
  std::vector<Segment> eps_lines;
  std::istringstream eps(kestra_test::ReadText(Write(kFormatEps)));
  for (std::string line; std::getline(eps, line);) {
    Segment s{};
    char end[2] = {};
    if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %1s", &s.x2, &s.y2, &s.x1, &s.y1, end) == 5 && end[0] == 'L')
      eps_lines.push_back(s);
  }
  for (const auto& [format, lines] : {std::pair{"DXF", &dxf_lines}, std::pair{"EPS", &eps_lines}}) {
    ASSERT_GT(lines->size(), 100u) << format;
    // The 0.2 A grid line reaches the box and stops at its top.
    const double grid_x = 250 + 1050 / 5.0 * std::log10(2.0);
    EXPECT_TRUE(std::any_of(lines->begin(), lines->end(), [&](const Segment& s) {
      return std::abs(s.x1 - grid_x) < 1 && std::abs(s.x2 - grid_x) < 1 && std::abs(std::min(s.y1, s.y2) - 330) < 1;
    })) << format;
    for (const Segment& s : *lines)
      EXPECT_FALSE(crosses_box(s)) << format << " line " << s.x1 << "," << s.y1 << " to " << s.x2 << "," << s.y2;
  }
}

}  // namespace
