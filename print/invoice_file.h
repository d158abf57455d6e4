#pragma once
// Printing the record on the screen, as a host's Print button does: to
// INVOICE-0001.pdf, or the next number free in the folder.
#include <string>

#include "form_render.h"

namespace dvx {

// Claims the first of INVOICE-0001.pdf, INVOICE-0002.pdf, ... that does not
// exist in `folder` by creating it empty (so two printers never take one
// number) and returns its path; "" with the reason in `error` when none can
// be created.
std::string ClaimInvoiceFile(const std::string& folder, std::string& error);

// A host's Print: the record `values` of the form `fields` (as loaded)
// rendered on `ctx`, a machine of the host's own set up like its screen's
// (so the screen being edited is left alone), and written on the locale's
// paper to the next INVOICE-NNNN.pdf of the current folder, whose name
// `file` gets. "" or the reason nothing was printed.
std::string PrintToInvoiceFile(EditorContext& ctx, const FieldDefs& fields, const FormValues& values,
                               const PictureShower& show, const std::string& title, std::string& file);

}  // namespace dvx
