// The help viewer, the pop-up key list, the calculator and the
// curve-database chooser.
#include <gtest/gtest.h>

#include "common/chooser.h"
#include "common/forms.h"
#include "common/keys.h"
#include "common/popups.h"
#include "toolkit_fixture.h"

namespace {

using namespace toolkit_test;
using namespace common;

// ShowHelpTopic takes the number of a topic's first line, counted from 1, so the order of the
// lines given here decides which number a test must pass.
std::string HelpLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class Popups : public ToolkitTest {};

// The viewer waits for a key once the page is drawn. With none queued the wait throws, which
// leaves the pop-up on the screen to be read.
TEST_F(Popups, TopicRunsFromItsLineToTheMarker) {
  WriteHostFile("T.HLP", HelpLines({"OTHER", "FIRST LINE", "SECOND LINE", "   QXT   1", "NEXT TOPIC"}));
  EXPECT_THROW(ShowHelpTopic("T.HLP", 2), machine::ConsoleExhausted);
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("FIRST LINE"), std::string::npos);
  EXPECT_NE(screen.find("SECOND LINE"), std::string::npos);
  EXPECT_EQ(screen.find("OTHER"), std::string::npos);
  EXPECT_EQ(screen.find("NEXT TOPIC"), std::string::npos);
}

TEST_F(Popups, TopicWithoutMarkerEndsAtTheEndOfTheFile) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 20; ++i) lines.push_back("LINE " + std::to_string(100 + i));
  WriteHostFile("T.HLP", HelpLines(lines));
  machine::Locate(10, 1);
  machine::Print("UNDER THE POP-UP");
  Press(kKeyPageDown);
  EXPECT_THROW(ShowHelpTopic("T.HLP", 1), machine::ConsoleExhausted);
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("LINE 119"), std::string::npos);  // page 2: lines 19 and 20
  EXPECT_NE(screen.find("LINE 120"), std::string::npos);
  EXPECT_EQ(screen.find("LINE 118"), std::string::npos);
  EXPECT_NE(screen.find("PAGE 2 OF 2"), std::string::npos);

  machine::LocalClearConsole();
  // The exception left ShowHelpTopic before it could restore the screen, so its saved screen still
  // counts. The depth is reset by hand to let the second half start from a clean state.
  menu::Chain().Toolkit.ScreenSaveDepth = 0;
  machine::SetVideoMode(machine::kModeText);
  machine::Locate(10, 1);
  machine::Print("UNDER THE POP-UP");
  Press(kKeyEsc);
  EXPECT_EQ(ShowHelpTopic("T.HLP", 1), "");
  EXPECT_EQ(ScreenRow(10).substr(0, 16), "UNDER THE POP-UP");  // restored
}

TEST_F(Popups, PickEntriesAreReturned) {
  // The text returned is what stands between the characters B0 and F0, without its trailing
  // blanks, so the padded FUSE-30 comes back as seven characters. The first entry is selected at
  // the start, so Enter alone picks it.
  WriteHostFile("T.HLP", HelpLines({"MODELS", " 1. \xB0" "FUSE-30   \xF0 X", " 2. \xB0" "FUSE-60\xF0", "QXT"}));
  Press(kKeyDown);
  Press(kKeyEnter);
  EXPECT_EQ(ShowHelpTopic("T.HLP", 1), "FUSE-60");
  Press(kKeyEnter);
  EXPECT_EQ(ShowHelpTopic("T.HLP", 1), "FUSE-30");
}

TEST_F(Popups, PopupListGivesTheEntrysKeyCode) {
  // The header asks for no lines, no fields and two entries. The single 0 after it is the row map,
  // which has to be there even without fields, or the first label would be read in its place.
  WriteHostFile("T.FRM", "0,0,0,2,0,0\r\n0\r\nF2\r\nFIRST\r\n316\r\nF3\r\nSECOND\r\n317\r\n");
  menu::Chain().FormFileName.set("T.FRM");
  menu::Chain().FormsFromFile = 1;
  LoadForm(0);
  Press(kKeyDown);
  Press(kKeyEnter);
  EXPECT_EQ(PopupList(), 317);
  // The list must leave the threshold for sideways motion at 32, or the mouse would behave
  // differently in the form afterwards.
  EXPECT_EQ(menu::Chain().Toolkit.MouseMoveThresholdX, 32);
  Press(kKeyEsc);
  EXPECT_EQ(PopupList(), 0);
}

// With the usual precedence the sum would be 72; here 12 + 30 is worked out first and then
// doubled. The calculator is left once by Enter and once by Esc after a division by zero, and Num
// Lock must come back as it was found, first off and then on.
TEST_F(Popups, CalculatorRestoresNumLock) {
  machine::Memory().bios.shift_flags = 0;
  Type("12+30*2\r");
  double result = 0;
  EXPECT_TRUE(PopupCalculator(result));
  EXPECT_DOUBLE_EQ(result, 84);  // evaluated left to right
  EXPECT_EQ(IsNumLockOn(), 0);
  NumLockOn();
  Type("7/0=\x1B");
  EXPECT_FALSE(PopupCalculator(result));
  EXPECT_EQ(IsNumLockOn(), 1);
}

// The names come from both the PROG and DATA directories, filtered by extension, and the pick is
// returned without its extension. The chooser writes them to the help file in the form of pick
// entries: two lines of heading, one line for each name padded to 8 characters between B0 and F0,
// then the marker.
TEST_F(Popups, ChooserListsTheFilesAndReturnsThePick) {
  WriteHostFile("PROG/ALPHA.CRV", "x");
  WriteHostFile("DATA/BETA.CRV", "x");
  WriteHostFile("DATA/GAMMA.TXT", "x");
  Press(kKeyDown);
  Press(kKeyEnter);
  EXPECT_EQ(ChooseCurveDatabaseFile("CURVE DATABASE:", "CRV", "VANTOMNF.HLP"), "BETA");
  EXPECT_EQ(menu::Chain().Toolkit.KeyCode, 0);
  EXPECT_FALSE(std::filesystem::exists(root_.path / "FILES.TMP"));
  std::ifstream help(root_.path / "VANTOMNF.HLP", std::ios::binary);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(help, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2].size(), 77u);  // 76 characters and the CR
  EXPECT_NE(lines[2].find("\xB0" "ALPHA   \xF0"), std::string::npos);
  EXPECT_NE(lines[3].find("\xB0" "BETA    \xF0"), std::string::npos);
  EXPECT_NE(lines[4].find("QXT"), std::string::npos);

  Press(kKeyEsc);
  EXPECT_EQ(ChooseCurveDatabaseFile("CURVE DATABASE:", "CRV", "VANTOMNF.HLP"), "");
  // An empty result comes with a KeyCode of 1, while a pick sets it to 0.
  EXPECT_EQ(menu::Chain().Toolkit.KeyCode, 1);
}

}  // namespace
