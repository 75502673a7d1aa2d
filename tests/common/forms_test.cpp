// The form loader and renderer: both stores, the in-line codes, partial
// redraws and damaged definitions.
#include <gtest/gtest.h>

#include <vector>

#include "common/forms.h"
#include "toolkit_fixture.h"

namespace {

using namespace toolkit_test;

// Every item ends with CR LF, the last one too, and no separator stands between two forms. Where a
// form begins follows only from the counts in the headers before it, so one wrong count shifts all
// the forms after it.
std::string Join(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += item + "\r\n";
  return text;
}
// A placeholder form: no lines, fields or entries.
const std::vector<std::string> kEmptyForm = {"0,0,0,0,0,0", "0"};

// A form with a box, colour codes, two fields and one pop-up entry.
std::vector<std::string> SampleForm(const std::string& title) {
  // The header gives 4 text lines, 2 fields, a bottom row of 0 and 1 pop-up entry, and the items
  // follow in that order: lines, fields, the row map, then label, text and key code for each
  // entry. A field item holds decimals, help topic, width, low, high, row code and column, so the
  // first field is 10 wide at column 20. Some literals are split because a hex escape takes in
  // every hex digit after it: "\x8Dc2" would be one character.
  return {"4,2,0,1,0,0",
          "\x80\x89\x89\x82",                      // box top
          "\x8A" + title + "\x8A",
          "\x8B" "HIGH\x8C LOW \x8D" "c2\x95" "X",  // colour 1, 0, 2 and one blank
          "\x86\x89\x89\x88",
          "2,5,10,0,100,31,20",
          "0,-1,8,1,9,32,30",
          "0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
          "F1", "HELP", "315"};
}

class Forms : public ToolkitTest {
 protected:
  common::ToolkitState& T() { return menu::Chain().Toolkit; }
  void UseFormFile(const std::string& text) {
    WriteHostFile("TEST.FRM", text);
    menu::Chain().FormFileName.set("TEST.FRM");
  }
};

// Form 0 is the empty one, so loading form 1 also proves that the loader steps over a form without
// lines, fields or entries. PackBuiltInForms returns false for two forms but still stores them,
// which is why the first load can come from memory.
TEST_F(Forms, BuiltInAndFileFormsDrawTheSameScreen) {
  std::vector<std::string> items = kEmptyForm;
  const std::vector<std::string> sample = SampleForm("AB");
  items.insert(items.end(), sample.begin(), sample.end());
  const std::string text = Join(items);
  EXPECT_FALSE(common::PackBuiltInForms(text));  // fewer than 45 forms
  UseFormFile(text);

  common::LoadForm(1);
  const std::string from_memory = ScreenText();
  EXPECT_EQ(menu::Chain().MemoryFormNumber, 1);
  menu::Chain().FormsFromFile = 1;
  menu::Chain().ScreenAction = 0;
  common::LoadForm(1);
  EXPECT_EQ(ScreenText(), from_memory);

  EXPECT_EQ(ScreenRow(1).substr(0, 4), "\xC9\xCD\xCD\xBB");
  EXPECT_EQ(ScreenRow(2).substr(0, 4), "\xBA" "AB\xBA");
  EXPECT_EQ(ScreenRow(3).substr(0, 13), "HIGH LOW c2 X");
  EXPECT_EQ(ScreenRow(4).substr(0, 4), "\xC8\xCD\xCD\xBC");
  // CellAttribute counts rows and columns from 0 while ScreenRow counts rows from 1, so this is
  // the third form line. An attribute is the foreground plus 16 times the background. The colour
  // codes take no cell: HIGH fills columns 0 to 3, and the blank in column 4 already has colour 0.
  EXPECT_EQ(machine::CellAttribute(2, 0), 8 + 16 * 1);  // colour index 1
  EXPECT_EQ(machine::CellAttribute(2, 4), 7);           // colour index 0
  EXPECT_EQ(machine::CellAttribute(2, 9), 9 + 16 * 2);  // colour index 2
  EXPECT_EQ(machine::CellAttribute(2, 11), 9 + 16 * 2); // the blank keeps it

  EXPECT_EQ(T().TextLineCount, 4);
  EXPECT_EQ(T().FieldCount, 2);
  EXPECT_EQ(T().FormBottomRow, 25);  // a third header value of 0
  EXPECT_EQ(T().FieldDecimals[1], 2);
  EXPECT_EQ(T().FieldHelpTopic[2], -1);
  EXPECT_EQ(T().FieldWidth[1], 10);
  EXPECT_DOUBLE_EQ(T().FieldHigh[1], 100);
  EXPECT_EQ(T().FieldRowCode[2], 32);
  EXPECT_EQ(T().FieldColumn[2], 30);
  EXPECT_EQ(T().RowFieldFlags[3], 1);
  EXPECT_EQ(T().PopupEntryCount, 1);
  EXPECT_EQ(T().PopupLabel[1].str(), "F1");
  EXPECT_EQ(T().PopupKeyCode[1], 315);
  EXPECT_EQ(T().CurrentField, 1);
  EXPECT_EQ(T().FieldMoveDirection, 4);
}

// The list holds 46 forms, numbers 0 to 45. Memory takes the first 45, so form 45 comes from the
// file although FormsFromFile has not been set yet. The titles differ between neighbours (44 is
// EVN, 45 is 45), so a count that is off by one form shows on row 2.
TEST_F(Forms, FormsFromFileZeroSkipsNothingAnd45SkipsTheBuiltInOnes) {
  std::vector<std::string> items = SampleForm("F0");
  for (int form = 1; form <= 44; ++form) {
    const std::vector<std::string> sample = SampleForm(form % 2 ? "ODD" : "EVN");
    items.insert(items.end(), sample.begin(), sample.end());
  }
  const std::vector<std::string> last = SampleForm("45");
  items.insert(items.end(), last.begin(), last.end());
  UseFormFile(Join(items));
  EXPECT_TRUE(common::PackBuiltInForms(Join(items)));
  common::LoadForm(45);
  EXPECT_EQ(ScreenRow(2).substr(0, 4), "\xBA" "45\xBA");
  menu::Chain().FormsFromFile = 1;
  menu::Chain().ScreenAction = 0;
  common::LoadForm(0);
  EXPECT_EQ(ScreenRow(2).substr(0, 4), "\xBA" "F0\xBA");
}

TEST_F(Forms, BlankRunsAndCode148) {
  // A code from 148 up stands for that code less 148 blanks: 149 gives one, 148 none and 255 gives
  // 107. The 107 fill the 80 columns of row 3 and 27 of row 4, which puts the A in column 28.
  UseFormFile(Join({"3,0,0,0,0,0", "\x95", "A\x94" "BC", "\xFF" "A", "0"}));
  menu::Chain().FormsFromFile = 1;
  machine::Locate(1, 1);
  // The row is filled first because one blank on an empty row would look the same whether or not
  // LoadForm had cleared the screen.
  machine::Print(std::string(80, '#'));
  common::LoadForm(0);
  EXPECT_EQ(ScreenRow(1), std::string(80, ' '));  // one blank on a cleared screen
  EXPECT_EQ(ScreenRow(2).substr(0, 4), "ABC ");   // 148 prints nothing
  EXPECT_EQ(ScreenRow(3), std::string(80, ' '));  // 107 blanks run on to row 4
  EXPECT_EQ(ScreenRow(4).substr(0, 28), std::string(27, ' ') + "A");
}

TEST_F(Forms, PartialRedrawKeepsTheScreen) {
  std::vector<std::string> items = {"8,0,0,0,0,0"};
  for (int line = 1; line <= 8; ++line) items.push_back("LINE " + std::to_string(line));
  items.push_back("0");
  UseFormFile(Join(items));
  menu::Chain().FormsFromFile = 1;
  common::LoadForm(0);
  // The form's lines stay loaded in the toolkit state while the mode change clears the screen, so
  // whatever shows afterwards is either KEEP or the work of RedrawForm.
  machine::SetVideoMode(machine::kModeText);
  machine::Locate(1, 1);
  machine::Print("KEEP");
  // ScreenAction gives the first line to draw and LastRedrawLine the last, both included. Rows 4
  // and 8 therefore stay blank.
  menu::Chain().ScreenAction = 5;
  T().LastRedrawLine = 7;
  common::RedrawForm();
  EXPECT_EQ(ScreenRow(1).substr(0, 4), "KEEP");
  EXPECT_EQ(ScreenRow(4).substr(0, 6), std::string(6, ' '));
  EXPECT_EQ(ScreenRow(5).substr(0, 6), "LINE 5");
  EXPECT_EQ(ScreenRow(7).substr(0, 6), "LINE 7");
  EXPECT_EQ(ScreenRow(8).substr(0, 6), std::string(6, ' '));
}

TEST_F(Forms, CarriageReturnInTheLowByteEndsTheElement) {
  // Each word of FormData holds two characters, the first in the low byte. An element starts on a
  // new word, so when its CR falls in the low byte the high byte is left over and must not become
  // the start of the next element. The 12-character header fills six words and has its CR in a
  // high byte, so the test covers both positions.
  uint16_t* data = menu::Chain().FormData[2];
  // "1,0,0,0,0,0" CR | "AB" CR(low) 'Z'(high, ignored) | row map "0" CR
  const std::string header = "1,0,0,0,0,0\r";
  int e = 0;
  for (size_t i = 0; i < header.size(); i += 2) {
    data[e++] = static_cast<uint16_t>(header[i] | (i + 1 < header.size() ? header[i + 1] << 8 : 0));
  }
  data[e++] = 'A' | ('B' << 8);
  data[e++] = '\r' | ('Z' << 8);
  data[e++] = '0' | ('\r' << 8);
  common::LoadForm(2);
  EXPECT_EQ(T().FormTextLines[1].str(), "AB");
  EXPECT_EQ(ScreenRow(1).substr(0, 3), "AB ");
}

TEST_F(Forms, ShortItemsRepeatTheirLastValueAndTruncatedFilesLoad) {
  // The first field item stops after its third value, so 12 serves as width, low, high, row code
  // and column. The second field, the row map and both entries are absent, and the load has to end
  // with empty values instead of waiting for more data.
  UseFormFile(Join({"2,2,30,2,0,0", "ONE", "TWO", "2,5,12"}));
  menu::Chain().FormsFromFile = 1;
  common::LoadForm(0);
  EXPECT_EQ(T().FormBottomRow, 30);
  EXPECT_EQ(T().FieldWidth[1], 12);
  EXPECT_DOUBLE_EQ(T().FieldLow[1], 12);
  EXPECT_DOUBLE_EQ(T().FieldHigh[1], 12);
  EXPECT_EQ(T().FieldRowCode[1], 12);
  EXPECT_EQ(T().FieldColumn[1], 12);
  EXPECT_EQ(T().FieldWidth[2], 0);  // the file ran short
  EXPECT_EQ(T().PopupLabel[2].str(), "");
  EXPECT_EQ(ScreenRow(1).substr(0, 3), "ONE");
  // A header with counts beyond the state loads what fits.
  UseFormFile(Join({"999,999,0,999,0,0", "X"}));
  common::LoadForm(0);
  EXPECT_EQ(T().TextLineCount, common::kMaxFormTextLines);
  EXPECT_EQ(T().FieldCount, common::kMaxFormFields);
  EXPECT_EQ(T().PopupEntryCount, common::kMaxPopupEntries);
  // Counts past the int range are held, and loading ends with the data, in
  // both the file and the built-in arrays.
  const std::string huge = Join({"1,9E77,-9E77,9E77,0,0", "X", "9E77,0,1E30,-1E300,1E300,0,0"});
  UseFormFile(huge);
  common::LoadForm(0);
  EXPECT_EQ(T().FieldCount, common::kMaxFormFields);
  // FieldDecimals is held at the largest 16-bit value, since 9E77 fits no integer type and
  // converting it directly would be undefined.
  EXPECT_EQ(T().FieldDecimals[1], 32767);
  common::PackBuiltInForms(huge);  // one form only: the rest stay empty
  menu::Chain().FormsFromFile = 0;
  common::LoadForm(0);
  EXPECT_EQ(T().PopupEntryCount, common::kMaxPopupEntries);
}

// Form 50 lies beyond the 45 in memory, so the load needs the file. The prompt then waits for a
// key, and with none queued the console throws, leaving the message on the screen to be checked.
TEST_F(Forms, MissingFormFileAsksForADisk) {
  menu::Chain().FormFileName.set("GONE.FRM");
  EXPECT_THROW(common::LoadForm(50), machine::ConsoleExhausted);
  EXPECT_NE(ScreenText().find("** FILE 'GONE.FRM' IS MISSING! **"), std::string::npos);
  EXPECT_NE(ScreenText().find("INSERT DISK CONTAINING MISSING FILE IN DRIVE 'A'"), std::string::npos);
}

TEST_F(Forms, ValuesOfAnItem) {
  // Three values are given and five are asked for, so the last one fills places 3 and 4 as well.
  // Blanks around a value are kept, and BasicVal copes with them.
  const std::vector<std::string> v = common::FormItemValues(" 1 , -2,3.5E2", 5);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0], " 1 ");
  EXPECT_EQ(v[4], "3.5E2");
  EXPECT_DOUBLE_EQ(common::BasicVal(v[1]), -2);
  EXPECT_DOUBLE_EQ(common::BasicVal(v[4]), 350);
  EXPECT_DOUBLE_EQ(common::BasicVal("abc"), 0);
  EXPECT_EQ(common::FormItemValues(std::string(30, '7'), 1)[0].size(), 20u);
}

// The result is the position, counted from 0, of the first character that cannot belong to the
// number, or npos when the entry is good. An unfinished exponent is blamed on its E, so both 5E
// and 5E- give 1. An empty entry and blanks at either end are accepted, but a blank between digits
// is not.
TEST_F(Forms, AnEntryIsOneNumberOrNamesWhereItGoesWrong) {
  constexpr size_t kOne = std::string_view::npos;
  const std::pair<const char*, size_t> cases[] = {
      {"5", kOne},     {" -1.5 ", kOne}, {"+.5", kOne}, {"1.5E2", kOne}, {"2e-3", kOne},
      {"", kOne},      {"5-3", 1},       {"--5", 1},    {"1.5.5", 3},    {"E5", 0},
      {"5E", 1},       {"5E-", 1},       {"-", 0},      {".", 0},        {"1 5", 1},
  };
  for (const auto& [text, fault] : cases) EXPECT_EQ(common::NumberFaultAt(text), fault) << '"' << text << '"';
}

}  // namespace
