#include "print/form_render.h"

#include <gtest/gtest.h>

#include "controls/dvedits_record.h"
#include "device/draw.h"
#include "editor/editor_test_support.h"

namespace dvx {
namespace {

using test::EditorForm;
using test::EditorScreen;
using test::kCell;

// The picture of every page: white, with a grey band, so a field drawn on
// the wrong background shows.
std::string ShowTestPicture(EditorContext& ctx, FieldDefs&) {
  FillBox(ctx, 0, 0, 639, 479, 15);
  FillBox(ctx, 0, 20 * kCell, 639, 22 * kCell - 1, 7);
  return "";
}

// A page of a text field, a number, a check box and a notes window, and a
// second page of one text field.
EditorForm TwoPages() {
  return EditorForm({{{.kind = kind::Text, .row = 2, .left = 10, .right = 29},
                      {.kind = kind::Integer, .row = 4, .left = 10, .right = 15},
                      {.kind = kind::Box, .row = 100, .left = 20, .right = 31, .bottom = 111},
                      {.kind = kind::Notes, .row = 10, .left = 10, .right = 30, .bottom = 12}},
                     {{.kind = kind::Text, .row = 6, .left = 40, .right = 59}}});
}

void Fill(EditorForm& form) {
  form.Text(1) = "  Ann";
  form.Text(2) = "42";
  form.Text(3) = "X";
  form.Text(4) = std::string("The first paragraph wraps in the window") + kParagraphMark + "A second" +
                 kParagraphMark + "and a third, below the window" + kParagraphMark;
  form.Text(6) = "Page two";
}

TEST(PageStarts, EachPageHeaderInOrder) {
  EXPECT_EQ(PageStarts(TwoPages().fields), (std::vector<int>{0, 5}));
  EXPECT_EQ(PageStarts(EditorForm({{{.row = 1}}}).fields), (std::vector<int>{0}));
  // An empty page ends the form, as LastFieldIndex counts it.
  EXPECT_EQ(PageStarts(EditorForm({{{.row = 1}}, {}, {{.row = 2}}}).fields), (std::vector<int>{0}));
}

// The page EditForm starts is the rendered page.
TEST(RenderRecord, APageIsTheScreenEditFormStartsItWith) {
  EditorScreen run(TwoPages());
  Fill(run.form);
  const FormValues preset = run.form.values;
  ShowTestPicture(run.ctx, run.form.fields);
  run.Start();
  IndexedFrame shown;
  CaptureFrame(run.ctx, shown);

  EditorScreen render(TwoPages());
  std::vector<RenderedPage> pages;
  ASSERT_EQ(RenderRecord(render.ctx, render.form.fields, preset, ShowTestPicture, pages), "");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].cellHeight, kCell);
  // Before the cursor first blinks the focus shows nothing: every pixel.
  EXPECT_EQ(shown.pixels, pages[0].screen.pixels);
  EXPECT_EQ(shown.colours, pages[0].screen.colours);
}

// Each page is drawn on its own picture: page 2 has its field and none of
// page 1's, and page 1 none of page 2's.
TEST(RenderRecord, EachPageOnAPictureOfItsOwn) {
  EditorScreen render(TwoPages());
  Fill(render.form);
  std::vector<RenderedPage> pages;
  ASSERT_EQ(RenderRecord(render.ctx, render.form.fields, render.form.values, ShowTestPicture, pages), "");
  ASSERT_EQ(pages.size(), 2u);
  auto inked = [](const RenderedPage& page, int row, int left, int right) {
    for (int y = (row - 1) * kCell; y < row * kCell; ++y)
      for (int x = (left - 1) * 8; x < right * 8; ++x)
        if (page.screen.pixels[static_cast<size_t>(y) * page.screen.width + x] != 15) return true;
    return false;
  };
  EXPECT_TRUE(inked(pages[0], 2, 10, 29));
  EXPECT_FALSE(inked(pages[0], 6, 40, 59));
  EXPECT_TRUE(inked(pages[1], 6, 40, 59));
  EXPECT_FALSE(inked(pages[1], 2, 10, 29));
}

TEST(RenderRecord, APictureThatCannotBeShownIsTheAnswer) {
  EditorScreen render(TwoPages());
  std::vector<RenderedPage> pages;
  const auto refuse = [](EditorContext&, FieldDefs&) { return std::string("no picture"); };
  EXPECT_EQ(RenderRecord(render.ctx, render.form.fields, render.form.values, refuse, pages), "no picture");
  EXPECT_TRUE(pages.empty());
}

// The texts a page shows, at their cells: padding gone (a leading blank
// moves the text's column), the number as formatted, the notes as the
// window shows them (its editor pulls "and a" up after "A second") and no
// further than its last row, no check box.
TEST(PageFieldTexts, EachLineAtItsCells) {
  EditorScreen render(TwoPages());
  Fill(render.form);
  std::vector<RenderedPage> pages;
  ASSERT_EQ(RenderRecord(render.ctx, render.form.fields, render.form.values, ShowTestPicture, pages), "");
  struct Expected {
    int16_t row, col;
    std::string text;
  };
  const std::vector<Expected> first = {{2, 12, "Ann"},
                                       {4, 14, "42"},
                                       {10, 10, "The first paragraph"},
                                       {11, 10, "wraps in the window"},
                                       {12, 10, "A second and a"}};
  ASSERT_EQ(pages[0].texts.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(pages[0].texts[i].row, first[i].row) << i;
    EXPECT_EQ(pages[0].texts[i].col, first[i].col) << i;
    EXPECT_EQ(pages[0].texts[i].text, first[i].text) << i;
  }
  ASSERT_EQ(pages[1].texts.size(), 1u);
  EXPECT_EQ(pages[1].texts[0].text, "Page two");
  EXPECT_EQ(pages[1].texts[0].col, 40);
}

}  // namespace
}  // namespace dvx
