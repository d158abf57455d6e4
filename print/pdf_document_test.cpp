#include "print/pdf_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "device/temp_dir_test_support.h"

namespace dvx {
namespace {

// Sheets in points, and where the 4:3 screen stands on them inside
// half-inch margins, worked out by hand.
TEST(PaperPlace, TheScreenAtFourByThreeInsideTheMargins) {
  struct Case {
    Paper paper;
    double width, height;  // the landscape sheet
    double x, y, w, h;     // the screen on it
  };
  const Case cases[] = {
      // 297 x 210 mm; 523.28 points of height leave the width short of the room.
      {Paper::A4, 841.89, 595.28, 72.09, 36, 697.70, 523.28},
      // 11 x 8.5 in: 720 x 540 points of room, exactly 4:3.
      {Paper::Letter, 792, 612, 36, 36, 720, 540},
  };
  for (const Case& c : cases) {
    const PaperSize sheet = LandscapeSize(c.paper);
    EXPECT_NEAR(sheet.widthPt, c.width, 0.01);
    EXPECT_NEAR(sheet.heightPt, c.height, 0.01);
    const ScreenPlace place = PlaceScreen(sheet);
    EXPECT_NEAR(place.xPt, c.x, 0.01);
    EXPECT_NEAR(place.yPt, c.y, 0.01);
    EXPECT_NEAR(place.widthPt, c.w, 0.01);
    EXPECT_NEAR(place.heightPt, c.h, 0.01);
  }
}

size_t Count(const std::string& text, const std::string& word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

RenderedPage TestPage(uint8_t colour) {
  RenderedPage page;
  page.screen.width = 640;
  page.screen.height = 350;
  page.screen.colours[colour] = {170, 0, 0};
  page.screen.pixels.assign(640 * 350, colour);
  page.texts = {{3, 10, "Acme"}};
  return page;
}

// One sheet a page, the image kept whole and drawn unsmoothed, the title
// and subject in the document's information.
TEST(PdfDocument, ASheetAPageLosslessAndUnsmoothed) {
  test::TempDir dir;
  PdfDocument document(dir / "order.pdf", Paper::A4, "ORDER record 7", "Form ORDER record 7");
  document.AddPage(TestPage(4));
  document.AddPage(TestPage(1));
  EXPECT_FALSE(std::filesystem::exists(dir / "order.pdf"));  // not before it is whole
  ASSERT_EQ(document.Finish(), "");
  const std::vector<uint8_t> bytes = test::ReadBytes(dir / "order.pdf");
  const std::string pdf(bytes.begin(), bytes.end());
  EXPECT_TRUE(pdf.starts_with("%PDF-"));
  EXPECT_EQ(Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page "), 2u);
  EXPECT_EQ(Count(pdf, "/Interpolate false"), 2u);
  EXPECT_EQ(Count(pdf, "/Interpolate true"), 0u);
  EXPECT_EQ(Count(pdf, "/DCTDecode"), 0u);  // no JPEG
  EXPECT_NE(pdf.find("/Title (ORDER record 7)"), std::string::npos);
  EXPECT_NE(pdf.find("/Subject (Form ORDER record 7)"), std::string::npos);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 841.889764 595.275591 ]"), std::string::npos);
}

// A document that cannot be written says where and why, and leaves no
// file; one dropped before its end leaves the old file as it was.
TEST(PdfDocument, AFailedOrUnfinishedDocumentLeavesNoFile) {
  test::TempDir dir;
  PdfDocument nowhere(dir / "no/such/folder/x.pdf", Paper::A4, "X", "X");
  nowhere.AddPage(TestPage(1));
  EXPECT_EQ(nowhere.Finish(), dir / "no/such/folder/x.pdf" + ": Path not found");
  test::WriteBytes(dir / "old.pdf", std::string("old"));
  {
    PdfDocument dropped(dir / "old.pdf", Paper::Letter, "X", "X");
    dropped.AddPage(TestPage(1));
  }
  const std::vector<uint8_t> old = test::ReadBytes(dir / "old.pdf");
  EXPECT_EQ(std::string(old.begin(), old.end()), "old");
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
      1);
}

}  // namespace
}  // namespace dvx
