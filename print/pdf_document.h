#pragma once
// Rendered pages written as a PDF: each page landscape, its screen at the
// monitor's 4:3 fitted inside the paper's margins as a lossless image drawn
// without smoothing, so every pixel stays a crisp rectangle, and every
// field's text laid as real text over its cells underneath the image: hidden
// as a scanned document's text layer is, yet found by a search and copied
// by a selection. Written by cairo's PDF surface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "form_render.h"

namespace dvx {

enum class Paper { A4, Letter };

// A sheet in PostScript points (1/72 inch), landscape.
struct PaperSize {
  double widthPt = 0;
  double heightPt = 0;
};
PaperSize LandscapeSize(Paper paper);

// Where a screen stands on the sheet: 4:3, centred inside margins of
// kPaperMarginPt.
inline constexpr double kPaperMarginPt = 36;
struct ScreenPlace {
  double xPt = 0, yPt = 0, widthPt = 0, heightPt = 0;
};
ScreenPlace PlaceScreen(PaperSize sheet);

// The paper of the user's locale (LC_PAPER): Letter where its sheet is 279
// mm high, A4 elsewhere.
Paper LocalePaper();

// A PDF written to `path` as its pages come, so a document of many records
// never waits whole in memory: into a temporary file beside it that Finish
// renames over it; a document not finished leaves `path` as it was.
class PdfDocument {
 public:
  PdfDocument(const std::string& path, Paper paper, const std::string& title, const std::string& subject);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // One sheet for the page.
  void AddPage(const RenderedPage& page);
  // Ends the document: "" or "PATH: reason".
  std::string Finish();

 private:
  struct Surface;
  std::unique_ptr<Surface> surface_;
};

// The pages as one PDF written to `path`. "" or "PATH: reason".
std::string WritePdfFile(const std::string& path, Paper paper, const std::string& title,
                         const std::string& subject, const std::vector<RenderedPage>& pages);

}  // namespace dvx
