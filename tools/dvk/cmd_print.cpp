// dvk print LIB FORM [PAGE...] -o FILE.pdf: the form filled with --values,
// a record, or every record (--all, those --where selects), as a PDF of one
// sheet a page; -o FOLDER/ writes a file for each record.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/display_options.h"
#include "host/library_text.h"
#include "records/record_store.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"
#include "tools/dvk/form_document.h"
#include "tools/dvk/output_file.h"
#include "tools/dvk/records_where.h"

namespace dvk {
namespace {

// document holds what names and fills the form; the rest says where the PDF goes and, with all,
// which records it takes.
struct PrintOptions {
  DocumentOptions document;
  std::string output;
  bool all = false;
  std::vector<std::string> where;
  std::string paper;  // a4, letter, or the locale's
};

// A bar on standard error once the work has taken over a second.
class Progress {
 public:
  // The clock starts here, so construct it just before the work it measures.
  explicit Progress(size_t total) : total_(total), start_(std::chrono::steady_clock::now()) {}
  // Ends the bar's line, also when the work is left early, and prints nothing if no bar was drawn.
  ~Progress() {
    if (shown_) std::fputc('\n', stderr);
  }
  // count is the number finished so far and must not exceed the total, or the count of dots would
  // wrap below zero.
  void Done(size_t count) {
    if (!shown_ && std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1)) return;
    // Drawn again only when the bar grows, and at the end.
    const size_t filled = total_ == 0 ? kWidth : count * kWidth / total_;
    if (shown_ && filled == filled_ && count != total_) return;
    shown_ = true;
    filled_ = filled;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), count, total_);
    std::fflush(stderr);
  }

 private:
  static constexpr size_t kWidth = 40;
  size_t total_;
  std::chrono::steady_clock::time_point start_;
  bool shown_ = false;
  size_t filled_ = 0;
};

// The ids of the records --all prints, newest first, as --where selects them.
std::string SelectedRecords(dvx::RecordStore& store, const dvx::RecordForm& table, const LoadedForm& form,
                            const dvx::RecordSelection& selection, std::vector<int64_t>& ids) {
  std::string message;
  // Only the ids are kept; the values are loaded again record by record when printing, so a large
  // selection does not hold them all at once.
  const auto keep = [&](const dvx::RecordInfo& info, const dvx::FormValues&) { ids.push_back(info.id); };
  if (dvx::ListRecords(store, table, form.fields, selection, keep, message) != dvx::record_status::Done)
    return message;
  return "";
}

// -o FOLDER/: made when missing.
std::string MakeFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A folder that already exists is no error.
  return error ? folder + ": " + error.message() : "";
}

// "record 7", "records 3, 2, 1", or for more than a title can show, the
// count and the first and last: "250 records, 9801 to 12".
std::string Which(const std::vector<int64_t>& ids) {
  // Ten ids are still listed one by one; from eleven on only the count and the two ends appear.
  // The ends are the first and last in list order, not the smallest and largest.
  constexpr size_t kListed = 10;
  if (ids.size() == 1) return "record " + std::to_string(ids[0]);
  if (ids.size() > kListed)
    return std::to_string(ids.size()) + " records, " + std::to_string(ids.front()) + " to " +
           std::to_string(ids.back());
  std::string text;
  for (int64_t id : ids) text += (text.empty() ? "" : ", ") + std::to_string(id);
  return "records " + text;
}

// Selects the ids first, then loads, renders and writes one record at a time, either into one
// shared document or into a file each. form must already be loaded, as its fields drive the
// selection and the rendering. A failure stops at that record; in a folder, the files written
// before it stay.
int PrintRecords(dvx::Context& ctx, const PrintOptions& options, const std::string& library, LoadedForm& form,
                 dvx::Paper paper) {
  const DocumentOptions& doc = options.document;
  std::string error;
  dvx::RecordStore store;
  dvx::RecordForm table;
  // The form's table is opened only if the store was, and error holds the message of whichever
  // failed.
  if (dvx::OpenRecordStore(doc.db, store, error) != dvx::record_status::Done ||
      dvx::OpenRecordForm(store, FormMemberName(doc.form), form.fields, table, error) !=
          dvx::record_status::Done)
    return Fail(error);
  dvx::RecordSelection selection;
  if (error = WhereConditions(ctx, table, form, options.where, selection); !error.empty()) return Fail(error);
  std::vector<int64_t> ids;
  if (error = SelectedRecords(store, table, form, selection, ids); !error.empty()) return Fail(error);
  const bool folder = options.output.ends_with('/');
  // An empty selection fails only for a single PDF. With a folder, the folder is made, no file is
  // written and the command succeeds.
  if (!folder && ids.empty()) return Fail("no record of " + RecordTitle(doc.form, 0) + " to print");
  if (folder) {
    if (std::string problem = MakeFolder(options.output); !problem.empty()) return Fail(problem);
  }
  // Record 0 stands for no particular record, so this title names the form alone.
  const std::string title = RecordTitle(doc.form, 0);
  const std::string which = Which(ids);
  // One document of every record, a page after a page; or a file each.
  std::unique_ptr<dvx::PdfDocument> all;
  // Null in folder mode, which the test before Finish relies on.
  if (!folder)
    all = std::make_unique<dvx::PdfDocument>(options.output, paper, title + " " + which,
                                             "Form " + title + ", " + which);
  const dvx::PictureShower show = LibraryPicture(library, doc.form, doc.adapter);
  Progress progress(ids.size());
  for (size_t n = 0; n < ids.size(); ++n) {
    // A fresh copy of the form's own values for each record, so nothing from the record before
    // shows in this one.
    dvx::FormValues values = form.values;
    dvx::RecordInfo info;
    if (dvx::LoadRecord(store, table, ids[n], values, form.fields, info, error) != dvx::record_status::Done)
      return Fail(error);
    std::vector<dvx::RenderedPage> pages;
    if (error = dvx::RenderRecord(ctx, form.fields, values, show, pages); !error.empty()) return Fail(error);
    if (folder) {
      const std::string one = RecordTitle(doc.form, ids[n]);
      // output ends in a slash here, so joining the texts gives a path in the folder: out/ and
      // record 7 make out/, the title and -7.pdf.
      const std::string file = options.output + title + "-" + std::to_string(ids[n]) + ".pdf";
      if (error = dvx::WritePdfFile(file, paper, one, "Form " + one, pages); !error.empty())
        return Fail(error);
    } else {
      // The pages go into the document as soon as they are rendered, so the PDF has the records in
      // the order of ids.
      for (const dvx::RenderedPage& page : pages) all->AddPage(page);
    }
    progress.Done(n + 1);
  }
  // The shared document is completed only after the last record; an earlier return leaves without
  // Finish.
  if (all) error = all->Finish();
  return error.empty() ? 0 : Fail(error);
}

// Settles paper and paths and loads the form, then hands over to PrintRecords for --all or prints
// the one form itself.
int Print(const PrintOptions& options) {
  const DocumentOptions& doc = options.document;
  // A store alone does not say what to print; record 0 means no --record was given.
  if (!doc.db.empty() && doc.record == 0 && !options.all) return Fail("--db needs --record ID or --all");
  // The locale's paper stays unless one of the two names replaces it.
  dvx::Paper paper = dvx::LocalePaper();
  if (options.paper == "a4") paper = dvx::Paper::A4;
  if (options.paper == "letter") paper = dvx::Paper::Letter;
  auto ctx = std::make_unique<dvx::Context>();
  std::string library = doc.library;
  if (std::string problem = ResolveLibrary(library); !problem.empty()) return Fail(problem);
  // Tested before the form is loaded, so a PDF cannot replace the library, the values file or the
  // record store it is made from.
  if (std::string problem = OutputIsInput(options.output, {library, doc.valuesFile, doc.db});
      !problem.empty())
    return Fail(problem);
  LoadedForm form;
  if (std::string error = LoadDocumentForm(*ctx, doc, form); !error.empty()) return Fail(error);
  if (options.all) return PrintRecords(*ctx, options, library, form, paper);
  std::vector<dvx::RenderedPage> pages;
  std::string error = dvx::RenderRecord(*ctx, form.fields, form.values,
                                        LibraryPicture(library, doc.form, doc.adapter), pages);
  if (!error.empty()) return Fail(error);
  const std::string title = RecordTitle(doc.form, doc.record);
  std::string output = options.output;
  if (output.ends_with('/')) {
    if (std::string problem = MakeFolder(output); !problem.empty()) return Fail(problem);
    // Names the file as PrintRecords does, with the record's number after a dash; a form without a
    // record gets the title alone.
    output += RecordTitle(doc.form, 0) + (doc.record == 0 ? "" : "-" + std::to_string(doc.record)) + ".pdf";
  }
  error = dvx::WritePdfFile(output, paper, title, "Form " + title, pages);
  return error.empty() ? 0 : Fail(error);
}

}  // namespace

void AddPrintCommand(CLI::App& app, Runner& run) {
  // The parser writes into this object through references such as doc, so it must stay at one
  // address until run has been called; the shared pointer in the callback sees to that.
  auto options = std::make_shared<PrintOptions>();
  CLI::App* command = app.add_subcommand("print", "print a filled form, a record or every record to PDF");
  DocumentOptions& doc = options->document;
  AddLibraryArgument(*command, doc.library);
  AddFormArgument(*command, doc.form);
  command->add_option("PAGE", doc.pages, "further form members, loaded as the next pages");
  command->add_option("-o,--output", options->output, "the PDF file, or FOLDER/ for a file a record")
      ->required();
  AddAdapterOption(*command, doc.adapter);
  AddDocumentOptions(*command, doc);
  auto* all = command->add_flag("--all", options->all, "every record of --db, one after another");
  // The parser refuses --where without --all, so Print does not test for it.
  command->add_option("--where", options->where, "with --all, only the records whose field NAME holds VALUE")
      ->needs(all);
  // Only these two spellings pass, so Print can compare the text directly.
  command->add_option("--paper", options->paper, "a4 or letter (the locale's paper when not given)")
      ->check(CLI::IsMember({"a4", "letter"}));
  command->callback([&run, options] { run = [options] { return Print(*options); }; });
}

}  // namespace dvk
