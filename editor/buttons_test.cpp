/*
 * Runs the whole editor on a simulated screen and judges the buttons by pixels, key codes and
 * field values. A test builds a ButtonScreen, which paints the picture and sets up the fields,
 * then calls Start and sends keys or mouse changes. A press and its release take effect in
 * different calls, so the number and order of the calls are part of what is tested. Without a key
 * hook, a press by a key ends on the call after the one that drew it.
 */
#include "editor/buttons.h"

#include <gtest/gtest.h>

#include "calc/stored_forms.h"
#include "device/draw.h"
#include "device/key_codes.h"
#include "device/screen_copy.h"
#include "editor/editor_test_support.h"

namespace dvx {
namespace {

using test::DrawTestButton;
using test::EditorForm;
using test::EditorScreen;
using test::FieldSpec;

// A check box at (200, 200)-(212, 212), white inside, and a push button at
// (300, 300)-(379, 323), on a light grey picture.
constexpr int16_t kBoxX = 200, kBoxY = 200, kBoxEnd = 212;
constexpr int16_t kButtonX = 300, kButtonY = 300, kButtonX2 = 379, kButtonY2 = 323;
constexpr int16_t kFocusColour = 12;
// Function keys are negated scan codes, so they cannot be mistaken for the code of a character.
constexpr int16_t kF4 = -62, kF5 = -63;

// `state` becomes MinValue: -1 is a toggle that is off, -2 one that is on, and 0 a plain box that
// keeps no state and is inverted only while held.
FieldSpec Box(double state) {
  return {
      .kind = kind::Box, .row = kBoxY, .left = kBoxX, .right = kBoxEnd, .minValue = state, .bottom = kBoxEnd};
}
FieldSpec Button() {
  return {.kind = kind::Button, .row = kButtonY, .left = kButtonX, .right = kButtonX2, .bottom = kButtonY2};
}

// A text field (1), then the fields given; `attr` is the key code of every
// button among them.
struct ButtonScreen : EditorScreen {
  // The picture has to be painted before Start, because the focus marks and the pressed look are
  // made from the pixels already on the screen.
  ButtonScreen(std::initializer_list<std::vector<FieldSpec>> pages, int16_t attr)
      : EditorScreen(EditorForm(pages)) {
    FillBox(ctx, 0, 0, 639, 479, 7);
    FillBox(ctx, kBoxX, kBoxY, kBoxEnd, kBoxEnd, 15);
    DrawBox(ctx, kBoxX, kBoxY, kBoxEnd, kBoxEnd, 0);
    DrawTestButton(ctx, kButtonX, kButtonY, kButtonX2, kButtonY2);
    // Text fields and the page's own entry keep their settings. For a check box, Decimals is the
    // colour of its focus rectangle, which Outline then reads as 12.
    for (FieldDef& f : form.fields) {
      if (f.Kind != kind::Box && f.Kind != kind::Button) continue;
      f.Attr = attr;
      f.LargeStep = 15;
      f.Decimals = kFocusColour;
    }
  }
  // The point (206, 206) in the middle of the box: 15 while it is clear, 0 once inverted.
  int16_t Inside() { return GetPixel(ctx, kBoxX + 6, kBoxY + 6); }
  // A point on the box's left edge: 0 at rest, the focus colour while the rectangle is drawn.
  int16_t Outline() { return GetPixel(ctx, kBoxX, kBoxY + 6); }
  // The mark on the button's face: where it is when the button is out.
  int16_t Mark() { return GetPixel(ctx, kButtonX + 10, kButtonY + 8); }
  std::vector<uint8_t> ButtonPicture() {
    std::vector<uint8_t> image;
    CaptureImage(ctx, kButtonX, kButtonY, kButtonX2, kButtonY2, image);
    return image;
  }
  // The pointer moves first, so that the press is recorded at (x, y). The single call may only
  // bring the focus there; tests make another before they look at the pressed picture.
  void MouseDown(int16_t x, int16_t y) {
    MouseMovedTo(ctx, x, y);
    MouseButtonChanged(ctx, button::Left, true);
    Call();
  }
  void MouseUp() {
    MouseButtonChanged(ctx, button::Left, false);
    Call();
  }
};

// Three calls in a row show the whole press: the first flips the box and still reports Enter, the
// second reports 'n', the third reports 0. A code that stayed would make the host act twice.
TEST(Buttons, EnterFlipsAToggleAndItsKeyCodeComesOnceWhenTheKeyIsUp) {
  ButtonScreen s({{{.row = 2}, Box(-1), {.row = 20}}}, 'n');
  s.form.Text(2) = " ";
  s.Start();
  s.Press("Tab");
  EXPECT_EQ(s.Outline(), kFocusColour);  // the focus rectangle
  s.Call("Enter");
  EXPECT_EQ(s.form.Text(2), "X");
  EXPECT_EQ(s.form.fields[2].MinValue, -2);
  EXPECT_EQ(s.Inside(), 0);  // white inverted
  EXPECT_EQ(s.state.KeyCode, key_code::Enter);
  s.Call();
  EXPECT_EQ(s.state.KeyCode, 'n');
  s.Call();
  EXPECT_EQ(s.state.KeyCode, 0);
  EXPECT_EQ(s.Inside(), 0);
  s.Press("Tab");
  EXPECT_EQ(s.Outline(), 0);
  // Once the field is left, the new text must be in the stored values as well as in the field.
  EXPECT_EQ(StoredText(s.form.values, s.form.fields[2]), "X");
  s.Press("Shift+Tab");
  s.Call("Enter");
  EXPECT_EQ(s.form.Text(2), " ");
  EXPECT_EQ(s.form.fields[2].MinValue, -1);
  EXPECT_EQ(s.Inside(), 15);
}

// The flip goes by MinValue, not by the text. Starting from -2 with no X in the text, the first
// press gives a blank and -1, and the second gives X and -2.
TEST(Buttons, ABoxDrawnCheckedWithoutAValueIsClearedByItsFirstPress) {
  ButtonScreen s({{{.row = 2}, Box(-2)}}, 0);
  s.Start();
  s.Press("Tab");
  s.Call("Enter");
  EXPECT_EQ(s.form.Text(2), " ");
  EXPECT_EQ(s.form.fields[2].MinValue, -1);
  s.Call();  // the release
  s.Call("Enter");
  EXPECT_EQ(s.form.Text(2), "X");
  EXPECT_EQ(s.form.fields[2].MinValue, -2);
}

TEST(Buttons, AClickFlipsAToggleExactlyOnceWhateverItsKeyCode) {
  // Enter is the hard case: if the reported code were taken for a new key, it would flip the box
  // back. The others are a character, no key code at all and a negative code.
  for (int16_t attr : {key_code::Enter, int16_t{'n'}, int16_t{0}, kF5}) {
    ButtonScreen s({{{.row = 2}, Box(-1), {.row = 20}}}, attr);
    s.form.Text(2) = " ";
    s.Start();
    s.Click(kBoxX + 5, kBoxY + 5);
    int reports = 0;
    // Six calls are more than one click needs, so a second flip or a repeated report would show
    // up.
    for (int i = 0; i < 6; ++i) {
      s.Call();
      // KeyCode is also 0 on idle calls, so a button without a key code must not have those
      // counted as reports.
      reports += s.state.KeyCode == attr && attr != 0;
    }
    EXPECT_EQ(s.form.Text(2), "X") << attr;
    EXPECT_EQ(s.form.fields[2].MinValue, -2) << attr;
    EXPECT_EQ(s.Inside(), 0) << attr;
    EXPECT_EQ(reports, attr != 0 ? 1 : 0) << attr;
    EXPECT_EQ(s.state.CurField, 2) << attr;
  }
}

// Press and release both come before any call, and the pointer has moved on to (600, 400). The
// click must still count, at the place where the button went down. The second round turns the box
// off again, which shows that the first left no press behind.
TEST(Buttons, AClickLetGoBeforeTheEngineSawItStillPresses) {
  ButtonScreen s({{{.row = 2}, Box(-1), {.row = 20}}}, 'n');
  s.form.Text(2) = " ";
  s.Start();
  for (int click = 0; click < 2; ++click) {
    MouseMovedTo(s.ctx, kBoxX + 5, kBoxY + 5);
    MouseButtonChanged(s.ctx, button::Left, true);
    MouseButtonChanged(s.ctx, button::Left, false);
    MouseMovedTo(s.ctx, 600, 400);
    for (int i = 0; i < 5; ++i) s.Call();
    EXPECT_EQ(s.state.CurField, 2);
    EXPECT_EQ(s.form.Text(2), click == 0 ? "X" : " ");
  }
}

// With MinValue 0 there is nothing to flip: the inside goes from 15 to 0 while held, back to 15 on
// release, and MinValue stays 0.
TEST(Buttons, APlainBoxIsInvertedWhileHeldAndReportsItsKeyOnTheRelease) {
  ButtonScreen s({{{.row = 2}, Box(0)}}, kF4);
  s.Start();
  s.MouseDown(kBoxX + 5, kBoxY + 5);
  s.Call();
  EXPECT_EQ(s.Inside(), 0);
  s.Call();
  EXPECT_EQ(s.Inside(), 0);
  s.MouseUp();
  EXPECT_EQ(s.state.KeyCode, kF4);
  EXPECT_EQ(s.Inside(), 15);
  EXPECT_EQ(s.form.fields[2].MinValue, 0);
  s.Call();
  EXPECT_EQ(s.state.KeyCode, 0);
}

TEST(Buttons, APushButtonIsDrawnPressedWhileHeldAndReportsItsKeyOnTheRelease) {
  ButtonScreen s({{{.row = 2}, Button()}}, key_code::Escape);
  s.Start();
  // Taken before the button has the focus, so the last comparison would reveal any trace of a
  // frame or of the pressed face.
  const std::vector<uint8_t> out = s.ButtonPicture();
  s.MouseDown(kButtonX + 30, kButtonY + 10);
  s.Call();
  EXPECT_EQ(s.Mark(), 7);  // the face moved right and down
  // The mark has moved by 2 pixels each way, from (310, 308) to (312, 310).
  EXPECT_EQ(GetPixel(s.ctx, kButtonX + 12, kButtonY + 10), 1);
  EXPECT_EQ(s.state.KeyCode, 0);
  s.MouseUp();
  EXPECT_EQ(s.state.KeyCode, key_code::Escape);
  EXPECT_EQ(s.Mark(), 1);
  // No focus frame was drawn for a button the mouse took: leaving it puts
  // back the picture as it was.
  s.Press("Shift+Tab");
  EXPECT_EQ(s.ButtonPicture(), out);
}

TEST(Buttons, APgDnButtonLetGoByTheMouseGoesToTheNextPage) {
  ButtonScreen s({{{.row = 2}, Button()}, {{.row = 2}}}, key_code::PgDn);
  s.Start();
  s.MouseDown(kButtonX + 30, kButtonY + 10);
  s.Call();
  s.MouseUp();
  EXPECT_EQ(s.action, 1);
  // PageStart is the entry just before a page's first field. Page one has fields 1 and 2, so page
  // two starts at 3 and its field is number 4.
  EXPECT_EQ(s.state.PageStart, 3);
  EXPECT_EQ(s.state.CurField, 4);
}

// The page must not change on the call that presses the button. The next call draws it released
// and changes the page together.
TEST(Buttons, APgDnButtonPressedByEnterGoesToTheNextPageWhenTheKeyIsUp) {
  ButtonScreen s({{{.row = 2}, Button()}, {{.row = 2}}}, key_code::PgDn);
  s.Start();
  s.Press("Tab");
  s.Call("Enter");
  EXPECT_EQ(s.Mark(), 7);
  s.Call();
  EXPECT_EQ(s.Mark(), 1);
  EXPECT_EQ(s.action, 1);
  EXPECT_EQ(s.state.PageStart, 3);
}

TEST(Buttons, ItsOwnKeyPressesAButtonAndOtherKeysAreOnlyReported) {
  struct Case {
    int16_t attr;
    std::string_view key;
  };
  // A button with 'A' answers to both cases of the letter, while F5 and '!' have no second form.
  for (const Case& c : {Case{'A', "a"}, Case{'A', "A"}, Case{kF5, "F5"}, Case{'!', "!"}}) {
    ButtonScreen s({{{.row = 2}, Button()}}, c.attr);
    s.Start();
    s.Press("Tab");
    // A key that is not the button's goes to the caller and leaves the button alone.
    s.Call("b");
    EXPECT_EQ(s.state.KeyCode, 'b') << c.key;
    EXPECT_FALSE(s.ctx.editor.buttons.drawnPressed) << c.key;
    // The button's own key is swallowed here, so KeyCode is 0. Only the report after the release
    // carries the key code, and the caller sees it once.
    s.Call(c.key);
    EXPECT_EQ(s.state.KeyCode, 0) << c.key;
    s.Call();  // the Enter the key put back presses it
    EXPECT_TRUE(s.ctx.editor.buttons.drawnPressed) << c.key;
    EXPECT_EQ(s.Mark(), 7) << c.key;
    s.Call();
    EXPECT_EQ(s.state.KeyCode, c.attr) << c.key;
    EXPECT_EQ(s.Mark(), 1) << c.key;
    s.Call();
    EXPECT_EQ(s.state.KeyCode, 0) << c.key;
  }
}

// 'A' is 65 and '!' is 33. A test that merely added 32 to the key code would take 'A' for the
// lower-case form of '!'. The empty buffer shows that no Enter was put there.
TEST(Buttons, AnUpperCaseLetterIsNotTheKeyOfOneThirtyTwoBelowIt) {
  ButtonScreen s({{{.row = 2}, Button()}}, '!');
  s.Start();
  s.Press("Tab");
  s.Call("A");
  EXPECT_EQ(s.state.KeyCode, 'A');
  EXPECT_EQ(s.ctx.keyboard.buffer.size(), 0u);
}

TEST(Buttons, AKeyHeldDownKeepsTheButtonPressedUntilItIsLetGo) {
  ButtonScreen s({{{.row = 2}, Button()}}, key_code::Escape);
  // With the hook the editor can tell that a key is still down, so the press lasts until KeyMoved
  // reports it up.
  InstallKeyHook(s.ctx);
  s.Start();
  s.Press("Tab");
  KeyMoved(s.ctx, true);
  s.Call("Enter");
  EXPECT_EQ(s.Mark(), 7);
  for (int i = 0; i < 3; ++i) {
    s.Call();
    EXPECT_EQ(s.state.KeyCode, 0);
    EXPECT_EQ(s.Mark(), 7);
  }
  KeyMoved(s.ctx, false);
  s.Call();
  EXPECT_EQ(s.state.KeyCode, key_code::Escape);
  EXPECT_EQ(s.Mark(), 1);
}

TEST(Buttons, AKeyTypedWhileAButtonIsPressedWaitsForTheRelease) {
  ButtonScreen s({{{.row = 2}, Button(), {.row = 20}}}, kF5);
  s.Start();
  s.Press("Tab");
  s.Call("Enter");
  KeyTyped(s.ctx, FindKeyByName("Tab")->Stroke());
  s.Call();
  EXPECT_EQ(s.state.KeyCode, kF5);
  // Nothing new is typed: the Tab still waiting in the buffer moves the focus to field 3.
  s.Press("");
  EXPECT_EQ(s.state.CurField, 3);
}

TEST(Buttons, WithoutMemoryForTheFaceAButtonIsNotDrawnPressedButStillReports) {
  ButtonScreen s({{{.row = 2}, Button()}}, kF5);
  s.Start();
  s.Press("Tab");
  // Memory runs short only after the Tab, so the focus frame is already up. 16 bytes cannot hold
  // the face, and the framed picture must then stay the same through press and release.
  s.ctx.freeMemory = 16;
  const std::vector<uint8_t> framed = s.ButtonPicture();
  s.Call("Enter");
  EXPECT_EQ(s.ButtonPicture(), framed);
  s.Call();
  EXPECT_EQ(s.state.KeyCode, kF5);
  EXPECT_EQ(s.ButtonPicture(), framed);
}

TEST(Buttons, TheFocusFrameGoesWithTheNextFieldAndWithActionMinusTwo) {
  ButtonScreen s({{{.row = 2}, Button()}}, key_code::Escape);
  s.Start();
  const std::vector<uint8_t> out = s.ButtonPicture();
  s.Press("Tab");
  EXPECT_EQ(GetPixel(s.ctx, kButtonX + 1, kButtonY + 12), 0);   // the black ring
  EXPECT_EQ(GetPixel(s.ctx, kButtonX + 3, kButtonY + 12), 15);  // the inner edges
  EXPECT_EQ(GetPixel(s.ctx, kButtonX2 - 3, kButtonY + 12), 8);
  s.Press("Shift+Tab");
  EXPECT_EQ(s.state.CurField, 1);
  EXPECT_EQ(s.ButtonPicture(), out);
  s.Press("Tab");
  EXPECT_NE(s.ButtonPicture(), out);
  // Here action -2 takes the frame off, not a move to another field. The later Shift+Tab must not
  // put the same strips back again.
  s.action = -2;
  s.Call();
  EXPECT_EQ(s.ButtonPicture(), out);
  s.action = 3;
  s.Press("Shift+Tab");  // nothing left to put back
  EXPECT_EQ(s.ButtonPicture(), out);
}

// The strips saved under the frame belong to the old picture. If they were put back after the
// host's redraw, old pixels would land on the new colour 3. Starting on field 1 keeps a new frame
// from hiding that.
TEST(Buttons, ActionMinusOneForgetsTheScreenUnderTheFrame) {
  ButtonScreen s({{{.row = 2}, Button()}}, key_code::Escape);
  s.Start();
  s.Press("Tab");
  // The host draws a new picture, then starts the form again on field 1.
  FillBox(s.ctx, 0, 0, 639, 479, 3);
  const std::vector<uint8_t> picture = s.ButtonPicture();
  s.state.CurField = 1;
  s.action = -1;
  s.Settle();
  EXPECT_EQ(s.state.CurField, 1);
  EXPECT_EQ(s.ButtonPicture(), picture);
}

TEST(Buttons, TheCheckBoxRectangleGoesWhenThePageChanges) {
  ButtonScreen s({{{.row = 2}, Box(-1)}, {{.row = 2}}}, 0);
  s.Start();
  s.Press("Tab");
  EXPECT_EQ(s.Outline(), kFocusColour);
  s.Press("PgDn");
  EXPECT_EQ(s.state.PageStart, 3);
  // The editor does not repaint this picture on a page change, so the first page's box can still
  // be read here.
  EXPECT_EQ(s.Outline(), 0);
  // A press outside every field keeps the focus and the rectangle.
  s.Press("PgUp");
  s.Press("Ctrl+End");
  EXPECT_EQ(s.Outline(), kFocusColour);
  s.Click(600, 470);
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_EQ(s.Outline(), kFocusColour);
}

}  // namespace
}  // namespace dvx
