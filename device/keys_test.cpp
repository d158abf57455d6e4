/*
 * Checks the key table against the codes the engine compares and against the layout of a real
 * keyboard, then the searches by name, code and character. Some tests take chosen keys with their
 * expected numbers; others walk whole ranges, so that a new or changed row is checked without a
 * case of its own. The last test covers the conversions between strokes, key strings and codes.
 */
#include "device/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace dvx {
namespace {

TEST(Keys, NamesGiveTheEngineKeyCodes) {
  struct Case {
    const char* name;
    int16_t code;
  };
  // The codes the engine and its controls act on, as the PC gives them.
  const Case cases[] = {
      {"Backspace", 8},    {"Tab", 9},          {"Enter", 13},
      {"Escape", 27},      {"Space", 32},       {"s", 115},
      {"S", 83},           {"%", 37},           {"~", 126},
      {"Shift+Tab", -15},  {"F1", -59},         {"F2", -60},
      {"F5", -63},         {"F10", -68},        {"Home", -71},
      {"Up", -72},         {"PgUp", -73},       {"Left", -75},
      {"Right", -77},      {"End", -79},        {"Down", -80},
      {"PgDn", -81},       {"Ins", -82},        {"Del", -83},
      {"Shift+Ins", -82},  {"Ctrl+Left", -115}, {"Ctrl+Right", -116},
      {"Ctrl+End", -117},  {"Ctrl+PgDn", -118}, {"Ctrl+Home", -119},
      {"Ctrl+PgUp", -132}, {"Ctrl+Up", -141},   {"Ctrl+Down", -145},
      {"Ctrl+A", 1},       {"Ctrl+N", 14},      {"Ctrl+P", 16},
      {"Ctrl+Y", 25},      {"Ctrl+Z", 26},      {"Alt+Q", -16},
      {"Alt+R", -19},      {"Alt+C", -46},      {"Alt+M", -50},
      {"Alt+r", -19},      {"Ctrl+p", 16},
  };
  for (const Case& c : cases) {
    const KeyInfo* key = FindKeyByName(c.name);
    ASSERT_NE(key, nullptr) << c.name;
    EXPECT_EQ(key->Code(), c.code) << c.name;
  }
}

TEST(Keys, AltLettersFollowTheKeyboardRows) {
  // Scan code s of an Alt+letter is the letter at position s - 15 of the rows.
  const std::string rows = "QWERTYUIOP    ASDFGHJKL     ZXCVBNM";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] == ' ') continue;
    std::string name = std::string("Alt+") + rows[i];
    const KeyInfo* key = FindKeyByName(name);
    ASSERT_NE(key, nullptr) << name;
    // The blanks in rows stand for scan codes that belong to no letter, so the index plus 16 is
    // the scan code: Q at 0 gives 16, A at 14 gives 30 and Z at 28 gives 44.
    EXPECT_EQ(key->scan, i + 16) << name;
    EXPECT_EQ(key->character, 0) << name;
    // The printable letter key has the same scan code.
    const KeyInfo* letter = FindKeyByCharacter(static_cast<uint8_t>(rows[i]));
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->scan, key->scan) << name;
  }
}

TEST(Keys, EveryRowIsFoundByItsNameAndNamesAreUnique) {
  std::set<std::string_view> names;
  for (const KeyInfo& key : KeyTable()) {
    EXPECT_TRUE(names.insert(key.name).second) << key.name;
    // Addresses are compared, so a row hidden behind an earlier one of the same name would fail.
    EXPECT_EQ(FindKeyByName(key.name), &key) << key.name;
    EXPECT_NE(key.scan, 0) << key.name;  // every key of a keyboard has one
  }
  // 32 to 126 are the printable ASCII characters; 127 is what Ctrl+Backspace gives.
  for (int c = 32; c < 127; ++c) {
    EXPECT_NE(FindKeyByCharacter(static_cast<uint8_t>(c)), nullptr) << c;
  }
}

TEST(Keys, CodesNameThePlainKeyWhereSeveralShareOne) {
  struct Case {
    int16_t code;
    const char* name;
  };
  // Ctrl+I, Ctrl+M and Ctrl+H share the first three codes, and Shift+Ins and Shift+Del the next
  // two; moving those rows above the plain keys would break these cases.
  const Case cases[] = {{9, "Tab"},         {13, "Enter"},       {8, "Backspace"}, {-82, "Ins"}, {-83, "Del"},
                        {-15, "Shift+Tab"}, {-119, "Ctrl+Home"}, {16, "Ctrl+P"},   {97, "a"}};
  for (const Case& c : cases) {
    const KeyInfo* key = FindKeyByCode(c.code);
    ASSERT_NE(key, nullptr) << c.code;
    EXPECT_EQ(key->name, c.name);
  }
  EXPECT_EQ(FindKeyByCode(0), nullptr);
  // The largest scan code in the table is 0xA5 (165), so no key code lies below -165.
  EXPECT_EQ(FindKeyByCode(-200), nullptr);
}

TEST(Keys, UnknownNamesAreRefused) {
  // Ctrl+ has no letter after it and Alt+ab has two, so neither reaches the change to a capital.
  for (const char* name : {"", "F13", "shift+tab", "Ctrl+", "Alt+ab", "Esc", "Ctrl+Alt+Del", "ab"}) {
    EXPECT_EQ(FindKeyByName(name), nullptr) << name;
  }
}

TEST(Keys, ShiftIsHeldOnlyForShiftKeys) {
  // Both names have the code -82; WithShift is what tells a caller to hold Shift for the first.
  EXPECT_TRUE(FindKeyByName("Shift+Ins")->WithShift());
  EXPECT_FALSE(FindKeyByName("Ins")->WithShift());
}

TEST(Keys, KeyStringsAndCodes) {
  EXPECT_EQ(KeyCode(""), 0);
  EXPECT_EQ(KeyCode("A"), 65);
  // A character above 127 must stay positive, since a negative code means an extended key.
  EXPECT_EQ(KeyCode("\xE9"), 233);
  EXPECT_EQ(KeyCode(std::string("\0\x48", 2)), -72);
  EXPECT_EQ(KeyCode(std::string("\0\x91", 2)), -145);
  EXPECT_EQ(KeyString({'z', 0x2C}), "z");
  EXPECT_EQ(KeyString({0, 0x0F}), std::string("\0\x0F", 2));
}

}  // namespace
}  // namespace dvx
