/*
 * Pins down what the script parser accepts and refuses. Most of the tests hand text straight to
 * ParseScript and look at the commands or the message; the last one goes through LoadScript with a
 * real file and a folder. Messages are compared in full, so rewording one or moving a limit in the
 * parser means changing the expected text here as well.
 */
#include "device/headless/script.h"

#include <gtest/gtest.h>

#include "device/mouse.h"
#include "device/temp_dir_test_support.h"

namespace dvx {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(Script, MistakesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Several cases sit just past a limit: 640 for X, 0 and 1000001 for the ticks. The third has a
  // blank line and a comment before its mistake, which shows that both count as lines.
  const Case cases[] = {
      {"jump 3", "line 1: unknown command \"jump\""},
      {"key Tab\nkey F13", "line 2: unknown key \"F13\""},
      {"\n# a comment\nkey", "line 3: key needs one key name"},
      {"hold Ctrl Home", "line 1: hold needs one key name"},
      {"move 640 0", "line 1: move needs X from 0 to 639 and Y from 0 to 479"},
      {"click 10", "line 1: click needs X from 0 to 639 and Y from 0 to 479"},
      {"move 1 2 3", "line 1: move needs X from 0 to 639 and Y from 0 to 479"},
      {"move -1 2", "line 1: move needs X from 0 to 639 and Y from 0 to 479"},
      {"wait 0", "line 1: wait needs a number of ticks from 1 to 1000000"},
      {"wait 2x", "line 1: wait needs a number of ticks from 1 to 1000000"},
      {"wait 1000001", "line 1: wait needs a number of ticks from 1 to 1000000"},
      {"type abc", "line 1: type needs its text in double quotes"},
      {"type \"a\"b\"", "line 1: type needs its text in double quotes"},
      {"type \"abc", "line 1: type needs its text in double quotes"},
      {"type \"\xE2\x82\xAC\"", "line 1: \"\xE2\x82\xAC\" has a character code page 437 lacks"},
      {"type \"a\tb\"", "line 1: type takes printable characters; use key for Enter, Tab and the like"},
      {"press up", "line 1: press takes left, right or middle"},
      {"release left", "line 1: release takes nothing after it"},
      {"letgo now", "line 1: letgo takes nothing after it"},
      {"shot screen.bmp", "line 1: shot needs a file name ending in .png"},
      {"shot .png", "line 1: shot needs a file name ending in .png"},
      {"wait-reload now", "line 1: wait-reload takes nothing after it"},
  };
  for (const Case& c : cases) {
    Script script;
    std::string error;
    // The text is printed with each failure because the loop goes on through the remaining cases.
    EXPECT_FALSE(ParseScript(c.text, script, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // This tells most for "key Tab\nkey F13", where a good command came before the mistake and
    // must be dropped.
    EXPECT_TRUE(script.commands.empty()) << c.text;
  }
}

TEST(Script, CommandsAndTheirArguments) {
  Script script;
  std::string error;
  ASSERT_TRUE(
      ParseScript("# start\n"
                  "  key Shift+Tab  \r\n"
                  "type \"say \\\"h\xC3\xA9\\\" \\\\\"\n"
                  "\n"
                  "press\n"
                  "press middle\n"
                  "click 639 479\n"
                  "wait 18\n"
                  "shot out/first.png\n"
                  "hold F5\n"
                  "letgo\n"
                  "key #\n"
                  "wait-reload\n",
                  script, error))
      << error;
  using Op = ScriptCommand::Op;
  const auto& c = script.commands;
  // Thirteen lines less one comment and one blank line. It is an ASSERT because the checks below
  // index up to c[10].
  ASSERT_EQ(c.size(), 11u);
  EXPECT_EQ(c[0].op, Op::Key);
  EXPECT_EQ(c[0].line, 2);
  // Shift+Tab is an extended key: character 0 and scan code 15, which makes key code -15.
  EXPECT_EQ(c[0].key, (KeyStroke{0, 15}));
  EXPECT_TRUE(c[0].withShift);
  EXPECT_EQ(c[1].op, Op::Type);
  // say "hé" \ : é is code 130 and, like the quote and blank, has its key's scan code or 0.
  const std::vector<KeyStroke> typed = {{'s', 0x1F}, {'a', 0x1E}, {'y', 0x15}, {' ', 0x39}, {'"', 0x28},
                                        {'h', 0x23}, {130, 0},    {'"', 0x28}, {' ', 0x39}, {'\\', 0x2B}};
  // Ten strokes: each escaped quote or backslash gives one, and so do the two UTF-8 bytes of é.
  EXPECT_EQ(c[1].text, typed);
  // A bare press means the left button.
  EXPECT_EQ(c[2].button, button::Left);
  EXPECT_EQ(c[3].button, button::Middle);
  EXPECT_EQ(c[4].op, Op::Click);
  // The largest point allowed; X 640 is among the refused cases above.
  EXPECT_EQ(c[4].x, 639);
  EXPECT_EQ(c[4].y, 479);
  EXPECT_EQ(c[5].ticks, 18u);
  EXPECT_EQ(c[6].file, "out/first.png");
  EXPECT_EQ(c[7].op, Op::Hold);
  EXPECT_EQ(c[7].key, (KeyStroke{0, 0x3F}));
  EXPECT_EQ(c[8].op, Op::LetGo);
  // Here # is an argument, not the start of a comment.
  EXPECT_EQ(c[9].key, (KeyStroke{'#', 0x04}));
  EXPECT_EQ(c[10].op, Op::WaitReload);
  EXPECT_TRUE(script.usesMouse);
}

TEST(Script, OnlyPointerCommandsMeanAMouse) {
  Script script;
  std::string error;
  ASSERT_TRUE(ParseScript("key a\nwait 2\nshot a.png\n", script, error));
  EXPECT_FALSE(script.usesMouse);
  // A lone release is enough, though it presses and moves nothing.
  ASSERT_TRUE(ParseScript("release\n", script, error));
  EXPECT_TRUE(script.usesMouse);
}

// A file as some editors save UTF-8: a byte-order mark first. A folder is
// no script.
TEST(Script, LoadSkipsAByteOrderMarkAndRefusesAFolder) {
  TempDir dir;
  // If the mark were kept, it would be part of the first word and the line would fail as an
  // unknown command.
  WriteBytes(dir / "bom.txt", "\xEF\xBB\xBFkey Tab\n");
  Script script;
  std::string error;
  ASSERT_TRUE(LoadScript(dir / "bom.txt", script, error)) << error;
  ASSERT_EQ(script.commands.size(), 1u);
  EXPECT_EQ(script.commands[0].op, ScriptCommand::Op::Key);
  EXPECT_FALSE(LoadScript(dir.path(), script, error));
  // The reason comes from reading, before any parse, so there is no line number after the path.
  EXPECT_EQ(error, dir.path() + ": a folder, not a file");
}

}  // namespace
}  // namespace dvx
