// The key-script parser: what good scripts turn into, and that malformed
// ones are refused with the right line.
#include <gtest/gtest.h>

#include "start/script.h"

namespace {

using start::ParseScript;
using start::ScriptError;
using start::ScriptStep;
using start::StepKind;

// Feeds short scripts to ParseScript and checks the steps or the error that come back. Good
// scripts go through Parse, whose failed expectation does not stop the test, so the callers assert
// the number of steps before indexing them. Malformed scripts call ParseScript directly, because
// they need the error itself.
std::vector<ScriptStep> Parse(const std::string& text) {
  std::vector<ScriptStep> steps;
  ScriptError error;
  EXPECT_TRUE(ParseScript(text, steps, error)) << text << "\nline " << error.line << ": " << error.message;
  return steps;
}

TEST(ScriptParser, KeysRepeatsAndTypedTextBecomeOneStepPerKey) {
  auto steps = Parse("# a comment\n\nkey Enter Down*3  # trailing comment\ntype Ab1\n");
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].kind, StepKind::kKey);
  EXPECT_EQ(steps[0].key.character, 13);
  EXPECT_EQ(steps[0].line, 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(steps[i].key.scan, 80) << i;
  EXPECT_EQ(steps[4].key.character, 'A');
  EXPECT_EQ(steps[4].key.scan, 30);
  EXPECT_NE(steps[4].key.shift_flags, 0);
  EXPECT_EQ(steps[5].key.shift_flags, 0);
  EXPECT_EQ(steps[6].key.scan, 2);
  EXPECT_EQ(steps[6].line, 4);
}

TEST(ScriptParser, TextsQuotedOrToTheEndOfTheLine) {
  // Quotes keep the outer blanks, so the first line gives 2 + 3 + 2 = 7 keys. Unquoted text keeps
  // its "#" but loses the blanks at the end.
  auto steps = Parse("type \"  two  \" # note\nexpect A # B  \nexpect-not \"say \\\"hi\\\"\"\nahead-type x\n");
  ASSERT_EQ(steps.size(), 10u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(steps[i].kind, StepKind::kKey) << i;
  EXPECT_EQ(steps[0].key.character, ' ');
  EXPECT_EQ(steps[2].key.character, 't');
  EXPECT_EQ(steps[7].kind, StepKind::kExpect);
  EXPECT_EQ(steps[7].text, "A # B");
  EXPECT_EQ(steps[8].kind, StepKind::kExpectNot);
  EXPECT_EQ(steps[8].text, "say \"hi\"");
  EXPECT_EQ(steps[9].kind, StepKind::kAhead);
  EXPECT_EQ(steps[9].key.character, 'x');
}

TEST(ScriptParser, MouseSnapEndAndUnicodeText) {
  // The last line ends in CR LF, and the count of six shows that the CR adds no key and that the
  // two UTF-8 bytes make one.
  auto steps = Parse("mouse move 40 -8\nmouse click both\nsnap first\nend\nend 3\ntype \xC3\xA9\r\n");
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0].kind, StepKind::kMouseMove);
  EXPECT_EQ(steps[0].dx, 40);
  EXPECT_EQ(steps[0].dy, -8);
  EXPECT_EQ(steps[1].buttons, 3);
  EXPECT_EQ(steps[2].text, "first");
  // A bare "end" gives -1, which a script cannot write itself, as "end -1" is refused below.
  EXPECT_EQ(steps[3].code, -1);
  EXPECT_EQ(steps[4].code, 3);
  EXPECT_EQ(steps[5].key.character, 0x82);  // e acute in CP437
  // The widest motion a command takes.
  steps = Parse("mouse move -10000 +10000\n");
  // Both limits are inclusive and a plus sign is accepted; 10001 is refused below.
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].dx, -10000);
  EXPECT_EQ(steps[0].dy, 10000);
  EXPECT_TRUE(start::IsKeyGiving(StepKind::kMouseClick));
  EXPECT_FALSE(start::IsKeyGiving(StepKind::kAhead));
}

TEST(ScriptParser, MalformedScriptsNameTheLine) {
  struct Case {
    const char* script;
    int line;
  };
  const Case cases[] = {
      {"key Enter\nkye Enter\n", 2},
      {"key Return\n", 1},
      {"key\n", 1},
      {"\n\nkey Down*0\n", 3},
      {"key Down*x\n", 1},
      {"key Down*\n", 1},
      {"ahead F11\n", 1},
      {"type\n", 1},
      {"type \"open\n", 1},
      {"expect \"a\" b\n", 1},
      {"mouse move 1\n", 1},
      {"mouse move a b\n", 1},
      {"mouse move 2147483647 2147483647\n", 1},
      {"mouse move 10001 0\n", 1},
      {"mouse move 0 -10001\n", 1},
      {"mouse move 99999999999 0\n", 1},
      {"mouse click middle\n", 1},
      {"mouse jump\n", 1},
      {"snap\n", 1},
      {"snap a b\n", 1},
      {"snap ../x\n", 1},
      {"end 1 2\n", 1},
      {"end 256\n", 1},
      {"end -1\n", 1},
      {"type \xE2\x82\xAC\n", 1},  // the euro sign has no CP437 code
      {"expect \xFF\n", 1},       // not UTF-8
  };
  for (const Case& c : cases) {
    // Fresh for each case, so nothing left by one script can affect the checks of the next.
    std::vector<ScriptStep> steps;
    ScriptError error;
    EXPECT_FALSE(ParseScript(c.script, steps, error)) << c.script;
    EXPECT_EQ(error.line, c.line) << c.script;
    EXPECT_FALSE(error.message.empty()) << c.script;
    // In the first case a good line precedes the bad one, so steps already parsed must not be
    // handed back either.
    EXPECT_TRUE(steps.empty()) << c.script;
  }
}

}  // namespace
