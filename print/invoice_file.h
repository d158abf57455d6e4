#pragma once
// The file a form printed from the screen goes to: INVOICE-0001.pdf, or the
// next number free in the folder.
#include <string>

namespace dvx {

// Claims the first of INVOICE-0001.pdf, INVOICE-0002.pdf, ... that does not
// exist in `folder` by creating it empty (so two printers never take one
// number) and returns its path; "" with the reason in `error` when none can
// be created.
std::string ClaimInvoiceFile(const std::string& folder, std::string& error);

}  // namespace dvx
