/*
 * Prints a record to a PDF under the lowest free invoice number. Rendering comes first, so a
 * picture that cannot be shown uses up no number; the claimed file is then written by
 * WritePdfFile.
 */
#include "print/invoice_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "device/whole_file.h"
#include "print/pdf_document.h"

namespace dvx {
namespace {

constexpr int kLastNumber = 9999;

}  // namespace

std::string ClaimInvoiceFile(const std::string& folder, std::string& error) {
  for (int n = 1; n <= kLastNumber; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "INVOICE-%04d.pdf", n);
    const std::string path = folder.empty() || folder == "." ? name : folder + "/" + name;
    // O_EXCL makes the test and the creation one step: with 0001 and 0003 present, 0002 is
    // created.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    // Only a taken number is worth another try; other failures end the search.
    if (errno != EEXIST) {
      error = path + ": " + FileFailureReason(path, errno);
      return "";
    }
  }
  error = "every number up to INVOICE-9999.pdf is taken";
  return "";
}

std::string PrintToInvoiceFile(EditorContext& ctx, const FieldDefs& fields, const FormValues& values,
                               const PictureShower& show, const std::string& title, std::string& file) {
  std::vector<RenderedPage> pages;
  std::string error = RenderRecord(ctx, fields, values, show, pages);
  if (!error.empty()) return error;
  file = ClaimInvoiceFile(".", error);
  if (file.empty()) return error;
  return WritePdfFile(file, LocalePaper(), title, "Form " + title, pages);
}

}  // namespace dvx
