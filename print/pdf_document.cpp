/*
 * Writes rendered screens as a PDF, one landscape sheet per page, with the field texts hidden
 * beneath each image. WritePdfFile opens a PdfDocument, adds the pages in order and finishes it.
 * Cairo hands the bytes it produces to WriteBytes, which passes them to the ReplacingFile kept in
 * Surface. Errors are told late: the constructor stores a failed open, and Finish reports that, a
 * cairo error or a failed commit. Finish must be called, since nothing else here commits the file.
 */
#include "print/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <langinfo.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <span>

#include "device/cp437.h"
#include "device/whole_file.h"

namespace dvx {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMonitorAspect = 4.0 / 3.0;
constexpr int kLetterHeightMm = 279;
constexpr int kCellWidthPx = 8;
// The hidden text is set in a monospace face whose advance is made a cell's
// width, so a line of it spans the cells it stands in (fonts-dejavu-core;
// fontconfig falls back to another face where it is missing).
constexpr const char* kTextFace = "DejaVu Sans Mono";

cairo_status_t WriteBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<ReplacingFile*>(closure);
  return file->Write(std::span(data, length)) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The screen's colours as cairo's 32-bit pixels.
cairo_surface_t* ScreenImage(const IndexedFrame& frame) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.width, frame.height);
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  // Rows are addressed by cairo's stride, in bytes, which may exceed width * 4.
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < frame.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < frame.width; ++x) {
      // The mask keeps the colour index within 0 to 15.
      const Rgb c = frame.colours[frame.pixels[static_cast<size_t>(y) * frame.width + x] & 15];
      // Red 255, green 128 and blue 0 pack to 0xFF8000.
      row[x] = uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
    }
  }
  cairo_surface_mark_dirty(image);
  return image;
}

// The fields' texts, each character over its cell, in screen pixels.
void DrawTexts(cairo_t* cr, const RenderedPage& page) {
  cairo_select_font_face(cr, kTextFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  // Measured at size 1, the advance is a fraction of the font size. An advance of 0.6 gives a
  // horizontal scale of 8 / 0.6, about 13.3, so an M moves on by 8 pixels whatever face was found.
  cairo_set_font_size(cr, 1);
  cairo_text_extents_t unit;
  cairo_text_extents(cr, "M", &unit);
  const double advance = unit.x_advance > 0 ? unit.x_advance : 0.6;
  cairo_matrix_t font;
  cairo_matrix_init_scale(&font, kCellWidthPx / advance, page.cellHeight);
  cairo_set_font_matrix(cr, &font);
  cairo_font_extents_t extents;
  cairo_font_extents(cr, &extents);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const CellText& t : page.texts) {
    const double top = (t.row - 1) * page.cellHeight;
    // Sets the baseline by sharing the cell between ascent and descent: 12 and 4 in a 14-pixel
    // cell put it 10.5 pixels below the top.
    cairo_move_to(cr, (t.col - 1) * kCellWidthPx,
                  top + extents.ascent * page.cellHeight / (extents.ascent + extents.descent));
    cairo_show_text(cr, Cp437ToUtf8(t.text).c_str());
  }
}

}  // namespace

struct PdfDocument::Surface {
  explicit Surface(const std::string& to) : path(to), file(to) {}
  std::string path;
  ReplacingFile file;
  int openError = 0;
  PaperSize sheet;
  cairo_surface_t* pdf = nullptr;
};

PaperSize LandscapeSize(Paper paper) {
  return paper == Paper::Letter ? PaperSize{11 * 72.0, 8.5 * 72.0}
                                : PaperSize{297 * kPointsPerMm, 210 * kPointsPerMm};
}

ScreenPlace PlaceScreen(PaperSize sheet) {
  const double roomW = sheet.widthPt - 2 * kPaperMarginPt, roomH = sheet.heightPt - 2 * kPaperMarginPt;
  // The largest 4:3 box that fits: room of 800 by 540 points gives 720 by 540, which is then
  // centred on the sheet.
  const double w = std::min(roomW, roomH * kMonitorAspect);
  const double h = w / kMonitorAspect;
  return {(sheet.widthPt - w) / 2, (sheet.heightPt - h) / 2, w, h};
}

Paper LocalePaper() {
  std::setlocale(LC_PAPER, "");
  // glibc gives the number itself in place of the text's address.
  const auto heightMm = static_cast<unsigned>(reinterpret_cast<uintptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
  // Any height other than 279 mm gives A4, not just A4's own 297.
  return heightMm == kLetterHeightMm ? Paper::Letter : Paper::A4;
}

PdfDocument::PdfDocument(const std::string& path, Paper paper, const std::string& title,
                         const std::string& subject)
    : surface_(std::make_unique<Surface>(path)) {
  surface_->openError = surface_->file.Open();
  surface_->sheet = LandscapeSize(paper);
  surface_->pdf = cairo_pdf_surface_create_for_stream(&WriteBytes, &surface_->file, surface_->sheet.widthPt,
                                                      surface_->sheet.heightPt);
  cairo_pdf_surface_set_metadata(surface_->pdf, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface_->pdf, CAIRO_PDF_METADATA_SUBJECT, subject.c_str());
  cairo_pdf_surface_set_metadata(surface_->pdf, CAIRO_PDF_METADATA_CREATOR, "Darvex");
}

// The body runs before `surface_` releases the file, which matters because destroying an
// unfinished surface can still write through WriteBytes.
PdfDocument::~PdfDocument() { cairo_surface_destroy(surface_->pdf); }

void PdfDocument::AddPage(const RenderedPage& page) {
  // An empty screen adds no page and would make the scale below divide by zero.
  if (page.screen.width <= 0 || page.screen.height <= 0) return;
  const ScreenPlace place = PlaceScreen(surface_->sheet);
  cairo_t* cr = cairo_create(surface_->pdf);
  cairo_translate(cr, place.xPt, place.yPt);
  // The axes scale separately, so a 640 by 350 screen still fills the 4:3 box. Translating first
  // keeps the offset in points.
  cairo_scale(cr, place.widthPt / page.screen.width, place.heightPt / page.screen.height);
  // Underneath: the image covers the text, which a viewer still finds.
  DrawTexts(cr, page);
  cairo_surface_t* image = ScreenImage(page.screen);
  cairo_set_source_surface(cr, image, 0, 0);
  // Nearest keeps enlarged screen pixels sharp instead of blending neighbours.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, page.screen.width, page.screen.height);
  cairo_fill(cr);
  cairo_surface_destroy(image);
  cairo_destroy(cr);
  cairo_surface_show_page(surface_->pdf);
}

std::string PdfDocument::Finish() {
  const std::string& path = surface_->path;
  if (surface_->openError != 0) return path + ": " + FileFailureReason(path, surface_->openError);
  // Finishing makes cairo write the rest of the PDF through the callback, so it has to come before
  // Commit.
  cairo_surface_finish(surface_->pdf);
  const cairo_status_t status = cairo_surface_status(surface_->pdf);
  // A write that failed is the file's own reason (a full disk), told by Commit.
  if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR)
    return path + ": " + cairo_status_to_string(status);
  if (int error = surface_->file.Commit()) return path + ": " + FileFailureReason(path, error);
  return "";
}

std::string WritePdfFile(const std::string& path, Paper paper, const std::string& title,
                         const std::string& subject, const std::vector<RenderedPage>& pages) {
  PdfDocument document(path, paper, title, subject);
  for (const RenderedPage& page : pages) document.AddPage(page);
  return document.Finish();
}

}  // namespace dvx
