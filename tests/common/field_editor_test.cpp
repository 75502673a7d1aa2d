// The field editor, the field cursor and the check and radio lists, on a
// small form loaded from a form file.
#include <gtest/gtest.h>

#include <limits>

#include "common/field_editor.h"
#include "common/forms.h"
#include "common/keys.h"
#include "toolkit_fixture.h"

namespace {

using namespace toolkit_test;
using namespace common;

class FieldEditor : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // Fields: 1 integer 0-100; 2 text (8); 3 real, 2 decimals, 0-1000;
    // 4 drive letter; 5 passed over; 6-8 marks on rows 10-12.
    WriteHostFile("TEST.FRM",
                  "1,8,0,1,0,0\r\n"
                  "FORM\r\n"
                  "0,0,6,0,100,50,10\r\n"
                  "0,0,8,0,0,60,10\r\n"
                  "2,0,8,0,1000,70,10\r\n"
                  "0,0,1,0,0,82,10\r\n"
                  "0,-1,4,0,0,90,10\r\n"
                  "0,0,3,0,0,100,10\r\n"
                  "0,0,3,0,0,110,10\r\n"
                  "0,0,3,0,0,120,10\r\n"
                  "0,0,0,0,0,1,1,1,1,0,1,1,1,0,0,0,0,0,0,0,0,0,0,0\r\n"
                  "F9\r\nZOOM\r\n323\r\n");
    menu::Chain().FormFileName.set("TEST.FRM");
    menu::Chain().FormsFromFile = 1;
    LoadForm(0);
  }
  ToolkitState& T() { return menu::Chain().Toolkit; }
  int Exit() { return menu::Chain().ScreenAction; }
};

TEST_F(FieldEditor, NumberEntryReplacesTheValueAndMovesOn) {
  Type("42\r");
  EXPECT_EQ(EditIntegerField(1, 5), 42);
  EXPECT_EQ(Exit(), kExitMove);
  EXPECT_EQ(T().FieldMoveDirection, kMoveNext);
  EXPECT_EQ(T().FieldChanged, 1);
  EXPECT_EQ(ScreenRow(5).substr(9, 6), "    42");
  Type("12.345\r");
  EXPECT_FLOAT_EQ(EditSingleField(3, 1.0f), 12.35f);
  EXPECT_EQ(ScreenRow(7).substr(9, 8), "   12.35");
  Press(kKeyUp);
  EXPECT_DOUBLE_EQ(EditDoubleField(3, 2.5), 2.5);
  EXPECT_EQ(T().FieldChanged, 0);
  EXPECT_EQ(T().FieldMoveDirection, kMoveRowUp);
  // Limits wider than a single-precision value keep the entry at its ends.
  T().FieldLow[3] = -1e300;
  T().FieldHigh[3] = 1e300;
  Type("9E77\r");
  EXPECT_EQ(EditSingleField(3, 1.0f), std::numeric_limits<float>::max());
}

TEST_F(FieldEditor, ValueAboveTheLimitShowsTheErrorBox) {
  Type("150\r");
  EXPECT_THROW(EditIntegerField(1, 5), machine::ConsoleExhausted);
  EXPECT_NE(ScreenRow(12).find("INPUT OF 150 IS HIGH! VALID RANGE IS 0 TO 100.  PRESS ANY KEY: "),
            std::string::npos);
  EXPECT_NE(ScreenRow(11).find("\xC9\xCD"), std::string::npos);
}

TEST_F(FieldEditor, BadEntryKeepsTheOldValue) {
  Type("150\r");
  Type(" ");       // the key that closes the error box
  Type("\x1B");   // leave with Esc
  EXPECT_EQ(EditIntegerField(1, 5), 5);
  EXPECT_EQ(Exit(), kExitEsc);
  EXPECT_EQ(ScreenRow(12).find("INPUT OF"), std::string::npos);  // box gone
  Type("-3\r \r");
  EXPECT_EQ(EditIntegerField(1, 5), 5);
}

TEST_F(FieldEditor, CharacterAndDriveErrors) {
  Type("a");
  EXPECT_THROW(EditIntegerField(1, 5), machine::ConsoleExhausted);
  EXPECT_NE(ScreenRow(12).find("INPUT OF 'a' IS NOT A VALID CHARACTER.  PRESS ANY KEY: "),
            std::string::npos);
  machine::LocalClearConsole();
  LoadForm(0);
  Type("q\r");
  EXPECT_THROW(EditTextField(4, "C"), machine::ConsoleExhausted);
  EXPECT_NE(ScreenRow(12).find("INPUT OF 'Q' IS NOT A VALID DRIVE.  PRESS ANY KEY: "),
            std::string::npos);
}

// A file-name field (display digit 3) takes only what a DOS base name holds
// where it stands: no quotation mark, point or blank, a colon only after the
// drive letter.  Each refusal shows the input-error box and takes nothing.
TEST_F(FieldEditor, FileNameFieldsRefuseWhatNoDosNameHolds) {
  WriteHostFile("NAMES.FRM",
                "1,1,0,1,0,0\r\n"
                "FORM\r\n"
                "0,0,10,0,0,63,10\r\n"
                "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
  menu::Chain().FormFileName.set("NAMES.FRM");
  LoadForm(0);
  Type("c:pl\"x.x:x xant\r");  // each refusal is acknowledged with x
  EXPECT_EQ(EditTextField(1, ""), "C:PLANT");
  Type(":");
  EXPECT_THROW(EditTextField(1, ""), machine::ConsoleExhausted);
  EXPECT_NE(ScreenRow(12).find("INPUT OF ':' IS NOT A VALID CHARACTER.  PRESS ANY KEY: "), std::string::npos);
}

TEST_F(FieldEditor, ExitCodesOfTheEndingKeys) {
  struct Case {
    int key, exit;
  } cases[] = {{kKeyEsc, 1},  {kKeyPageUp, 2},  {kKeyPageDown, 3},    {kKeyF1 + 1, 8},
               {kKeyF1 + 8, 15}, {kKeyShiftF1 + 8, 24}, {kKeyCtrlF1, 26}, {kKeyAltF1, 36},
               {kKeyShiftF1, 16}};
  for (const Case& c : cases) {
    Press(c.key);
    EXPECT_EQ(EditTextField(2, "ABC"), "ABC") << c.key;
    EXPECT_EQ(Exit(), c.exit) << c.key;
    EXPECT_EQ(T().KeyCode, c.key);
  }
  // F10 opens the form's key list; its F9 entry acts as the key F9.
  Press(kKeyF10);
  Press(kKeyEnter);
  EditTextField(2, "ABC");
  EXPECT_EQ(Exit(), 15);
}

TEST_F(FieldEditor, LineEditing) {
  // Right twice, Del, Insert on and "X", Home and "Z", Enter.
  for (int key : {kKeyRight, kKeyRight, kKeyDelete, kKeyInsert, int('X'), kKeyHome, int('Z'),
                  kKeyEnter}) {
    Press(key);
  }
  EXPECT_EQ(EditTextField(2, "ABCD"), "ZABXD");
  T().InsertMode = 0;
  for (int key : {kKeyEnd, kKeyBackspace, int('Q'), kKeyEnter}) Press(key);
  EXPECT_EQ(EditTextField(2, "ABCD"), "ABCQ");
  Press(kKeyLeft);  // at the first column: to the previous field
  EditTextField(2, "AB");
  EXPECT_EQ(T().FieldMoveDirection, kMovePrevious);
  EXPECT_EQ(ScreenRow(6).substr(9, 8), "AB      ");
}

// Alt+F10 opens the calculator in a number field: its result replaces the
// entry with the zeros after the point dropped (the zeros of "100" stay).
TEST_F(FieldEditor, CalculatorResultReplacesANumberEntry) {
  Press(kKeyAltF10);
  Type("12*5\r\r");
  EXPECT_EQ(EditIntegerField(1, 5), 60);
  EXPECT_EQ(T().FieldChanged, 1);
  Press(kKeyAltF10);
  Type("5/2\r\r");
  EXPECT_DOUBLE_EQ(EditDoubleField(3, 1.0), 2.5);
  Press(kKeyAltF10);
  Type("100\r\r");
  EXPECT_DOUBLE_EQ(EditDoubleField(3, 1.0), 100);
  Press(kKeyAltF10);  // Esc leaves the calculator and the entry as it was
  Type("9\x1B\r");
  EXPECT_EQ(EditIntegerField(1, 5), 5);
  EXPECT_EQ(T().FieldChanged, 0);
  Press(kKeyAltF10);  // a text field is left with the key's exit code
  EXPECT_EQ(EditTextField(2, "ABC"), "ABC");
  EXPECT_EQ(Exit(), kExitAltF1 + 9);
}

TEST_F(FieldEditor, FileChooserFillsTheField) {
  InstallFileChooser([](std::string_view extension) { return std::string("DB") + std::string(extension); });
  ArmFileChooser("CRV");
  Press(kKeyF1);
  Press(kKeyEnter);
  EXPECT_EQ(EditTextField(2, "OLD"), "DBCRV");
  DisarmFileChooser();
  InstallFileChooser(nullptr);
}

TEST_F(FieldEditor, WrapFieldNumber) {
  struct Case {
    int field, action, direction, expected;
  } cases[] = {
      {1, 0, kMoveNext, 2},     {4, 0, kMoveNext, 6},      {8, 0, kMoveNext, 1},
      {1, 0, kMovePrevious, 8}, {6, 0, kMovePrevious, 4},  {3, 0, kMoveRowUp, 2},
      {8, 0, kMoveRowDown, 1},  {3, 8, kMoveNext, 3},      {3, 1, kMoveNext, 3},
  };
  for (const Case& c : cases) {
    T().CurrentField = static_cast<int16_t>(c.field);
    menu::Chain().ScreenAction = static_cast<int16_t>(c.action);
    T().FieldMoveDirection = static_cast<int16_t>(c.direction);
    EXPECT_EQ(WrapFieldNumber(), c.expected) << c.field << " " << c.action << " " << c.direction;
    if (c.action > 1) {
      EXPECT_EQ(menu::Chain().ScreenAction, 0);
    }
  }
}

TEST_F(FieldEditor, CheckAndRadioLists) {
  int16_t marks[3] = {2, 2, 1};
  T().CurrentField = 6;
  Type(" ");
  Press(kKeyDown);
  Press(kKeyDown);
  Type(" ");
  Press(kKeyEnter);
  EditCheckList(6, 8, marks);
  EXPECT_EQ(marks[0], 1);
  EXPECT_EQ(marks[1], 2);
  EXPECT_EQ(marks[2], 2);
  EXPECT_EQ(Exit(), kExitMove);
  EXPECT_EQ(T().FieldMoveDirection, kMoveNext);
  EXPECT_EQ(ScreenRow(10).substr(9, 3), "[\xFB]");
  EXPECT_EQ(ScreenRow(12).substr(9, 3), "[ ]");

  int choice = 1;
  T().CurrentField = 6;
  Press(kKeyDown);
  Type(" ");
  Press(kKeyEsc);
  EditRadioList(6, 8, choice);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(Exit(), kExitEsc);
  EXPECT_EQ(ScreenRow(11).substr(9, 3), "(\xFB)");
  EXPECT_EQ(ScreenRow(10).substr(9, 3), "( )");
}

TEST_F(FieldEditor, ChoiceFieldAndTitleMenu) {
  Press(kKeyDown);
  Press(kKeyEnter);
  menu::Chain().ScreenAction = 0;
  // Form 0 again from the file, entry 1 first; Down moves to entry 2.
  EXPECT_EQ(ShowTitleMenu(1, 0), 2);
  EXPECT_NE(ScreenRow(2).find("KESTRA SELECTIVE COORDINATION PROGRAM"), std::string::npos);
  Press(kKeyEsc);
  EXPECT_EQ(ShowTitleMenu(-3, 0), 0);
  EXPECT_EQ(T().KeyCode, kKeyEsc);
  EXPECT_EQ(T().MouseMoveThresholdX, 32);  // restored
}

}  // namespace
