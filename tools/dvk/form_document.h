#pragma once
// What render, print and a run's Print button share: the form a document is
// made from, loaded with its values or a record, its pages rendered through
// the print layer with the library's pictures, and PDF files written.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "darvex/context.h"
#include "host/form_screen.h"
#include "print/form_render.h"
#include "print/pdf_document.h"

namespace dvk {

struct DocumentOptions {
  std::string library;
  std::string form;
  std::vector<std::string> pages;  // further form members, the next pages
  dvx::Adapter adapter = dvx::Adapter::VgaColour;
  std::string valuesFile;
  std::string choicesFile;
  std::string today;
  std::string db;
  int64_t record = 0;
};

// --values, --choices, --today, and --db with --record, which excludes
// --values.
void AddDocumentOptions(CLI::App& command, DocumentOptions& options);

// Sets up the context as dvk run does (today, the adapter, the start-up
// settings), loads the form and its pages, the choices and the preset
// values of --values, or with --db and --record that record. "" or the
// message for "dvk: ".
std::string LoadDocumentForm(dvx::Context& ctx, const DocumentOptions& options, LoadedForm& form);

// Shows FORM's picture of the library for each page, as dvk run shows it.
dvx::PictureShower LibraryPicture(const std::string& library, const std::string& form, dvx::Adapter adapter);

// "ORDER record 7", or "ORDER" for values no record holds (id 0).
std::string RecordTitle(const std::string& form, int64_t id);

// The record on the run's screen printed to the next free INVOICE-NNNN.pdf
// of the current folder (PrintToInvoiceFile) on a machine of its own.
// `fields` as loaded; `file` gets the file's name. "" or the message.
std::string PrintScreenRecord(dvx::Adapter adapter, const std::string& library, const std::string& form,
                              const dvx::FieldDefs& fields, const dvx::FormValues& values, int64_t id,
                              std::string& file);

}  // namespace dvk
