// demodvx: the demonstration program. It shows a banner in text mode and
// waits for a key, runs the showcase form (VGA only) and then the invoice
// form from the library DemoDVX.DVK, where F5 prints the invoice to a PDF,
// and ends when Escape is pressed in the invoice. Without options it runs
// in a window on an emulated VGA; the options choose the adapter, a
// headless run from a script, a machine without a mouse, the date, and
// JSON of each form as it ends.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "darvex/context.h"
#include "demo/comb_wipe.h"
#include "demo/invoice.h"
#include "demo/showcase.h"
#include "device/backend.h"
#include "device/files.h"
#include "device/headless/headless_backend.h"
#include "device/key_codes.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/sdl/sdl_backend.h"
#include "device/text_screen.h"
#include "editor/editform.h"
#include "forms/form_image.h"
#include "forms/libfile.h"
#include "forms/library_name.h"
#include "host/connect.h"
#include "host/date_options.h"
#include "host/display_options.h"
#include "host/edit_wait.h"
#include "host/form_json.h"
#include "host/start_up.h"
#include "print/invoice_file.h"

namespace dvx {
namespace {

constexpr std::string_view kProgram = "demodvx";
constexpr std::string_view kLibraryName = "DemoDVX";
constexpr std::string_view kShowcase = "DEMOALL";
constexpr std::string_view kInvoice = "DINVOICE";

constexpr std::string_view kBanner = "Darvex form demonstration. Press a key to begin.";
constexpr char kLowerHalfBlock = static_cast<char>(220);
constexpr size_t kBarLength = 62;

// Mickeys per 8 pixels on both axes: a brisk pointer.
constexpr int16_t kMouseSpeed = 5;

// EditForm's actions: start the form, start it on a redrawn picture (which
// also forgets the saved strips of a button's focus frame), put back what
// the focus frame covers before the host draws over the form.
constexpr int16_t kStartForm = 1;
constexpr int16_t kStartRedrawnForm = -1;
constexpr int16_t kLeaveForm = -2;

struct Options {
  Adapter adapter = Adapter::VgaColour;
  bool headless = false;
  bool anyScale = false;
  std::string script;
  bool noMouse = false;
  std::string today;
  DateOptions dates;
  bool json = false;
};

// The program's machine and what it keeps across the two forms.
struct Host {
  explicit Host(const Options& o) : options(o), today(o.today) {}
  const Options& options;
  std::string today;  // MM-DD-YYYY
  std::unique_ptr<Context> ctx = std::make_unique<Context>();
  std::shared_ptr<HeadlessBackend> headless;
  std::string library;
  EditState state{};  // kept from the showcase into the invoice
  int16_t action = kStartForm;
};

struct DemoForm {
  std::string_view name;
  FieldDefs fields;
  FormValues values;
};

// Where DemoDVX.DVK is: the current directory first, then beside the
// program (the build's bin/), then in share/darvex/ of the folder the
// program is installed in (bin/../share/darvex/), so that it runs from
// anywhere. When none has it the name stays the current directory's and
// loading says "File not found".
std::string FindLibrary() {
  namespace fs = std::filesystem;
  std::error_code error;
  const std::string here(kLibraryName);
  if (fs::exists(MatchFileCase(LibraryFileName(here)), error)) return here;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return here;
  for (const fs::path& folder : {self.parent_path(), self.parent_path().parent_path() / "share" / "darvex"}) {
    const std::string there = (folder / kLibraryName).string();
    if (fs::exists(MatchFileCase(LibraryFileName(there)), error)) return there;
  }
  return here;
}

// Polls until a key comes (and drops it); false when the window was closed
// or the script ended first.
bool WaitForKey(Context& ctx) {
  while (!ctx.stopRequested) {
    if (!ReadKey(ctx).empty()) return true;
    WaitForEvent(ctx);
  }
  return false;
}

// A failure ends the program: the message on the screen, in whatever mode
// it is in, and on standard error for a script; the screen stays until a
// key is pressed or the window is closed, so that the message can be read.
int Fail(Host& host, std::string_view message) {
  PrintText(*host.ctx, message);
  std::cerr << kProgram << ": " << message << '\n';
  WaitForKey(*host.ctx);
  return 1;
}

void ShowBanner(Context& ctx) {
  ClearScreen(ctx);
  LocateCursor(ctx, 1, 1);
  PrintText(ctx, kBanner);
  PrintText(ctx, std::string(kBarLength, kLowerHalfBlock));
}

// Sizes the tables for the form and loads its definition; the error of
// LoadForm.
int16_t LoadDemoForm(Host& host, DemoForm& form) {
  Context& ctx = *host.ctx;
  std::string library = host.library, member = std::string(form.name) + ".FRM";
  const int16_t count = std::max<int16_t>(FormFieldCount(ctx, library, member), 0);
  form.fields.assign(static_cast<size_t>(count) + 1, FieldDef{});
  form.values = FormValues(count);
  ctx.choiceLists.Redim(0, 0);
  library = host.library;
  member = std::string(form.name) + ".FRM";
  int16_t error = 0;
  LoadForm(ctx, library, member, 0, form.fields, form.values, error);
  ctx.dates = DateEntryFor(form.fields[0], host.options.dates);
  return error;
}

int16_t ShowDemoForm(Host& host, DemoForm& form, int16_t page) {
  std::string library = host.library, image = std::string(form.name) + ".PCX";
  int16_t top = 0, error = 0;
  ShowFormImage(*host.ctx, library, image, form.fields, top, 0, page, error);
  return error;
}

// The picture's own failure: the adapter cannot show it, or anything else.
std::string PictureFailure(int16_t error, const DemoForm& form, std::string_view monitorNeeded) {
  if (error == error::MonitorCannotShowForm)
    return "Sorry, this form requires " + std::string(monitorNeeded) + " monitor.";
  return "An error occurred trying to load " + std::string(form.name) + ".PCX";
}

void ResetMouse(Context& ctx) {
  int16_t present = 0;
  MouseReset(ctx, present);
  MouseShow(ctx);
  MouseSpeed(ctx, kMouseSpeed);
}

// Calls EditForm until Escape, reacting after each call; false when the
// window was closed or the script ended first. Either way the field with
// the focus is stored, and with --json the form is printed.
template <typename React>
bool EditUntilEscape(Host& host, DemoForm& form, React react) {
  Context& ctx = *host.ctx;
  bool escaped = false;
  for (;;) {
    EditForm(ctx, form.values, form.fields, host.state, host.action);
    react();
    if (host.state.KeyCode == key_code::Escape) {
      escaped = true;
      break;
    }
    if (FoundNoInput(ctx, host.state, host.action)) {
      if (ctx.stopRequested) break;
      WaitForEvent(ctx);
    }
  }
  // What was typed into the field with the focus counts as well; a value
  // refused there keeps the field's earlier one, as the screen says.
  FinishEditing(ctx, form.values, form.fields, host.state);
  if (host.options.json)
    std::cout << FormJson(ctx, form.name, form.values, form.fields, host.state).dump() << std::endl;
  return escaped;
}

enum class Outcome { Next, Stop, Failed };

Outcome RunShowcase(Host& host, int& status) {
  Context& ctx = *host.ctx;
  DemoForm form{kShowcase, {}, {}};
  if (int16_t error = LoadDemoForm(host, form); error != 0) {
    status = Fail(host, ErrorMessage(error));
    return Outcome::Failed;
  }
  SetUpShowcaseChoices(ctx.choiceLists);
  if (int16_t error = ShowDemoForm(host, form, 0); error != 0) {
    status = Fail(host, PictureFailure(error, form, "a VGA"));
    return Outcome::Failed;
  }
  InstallKeyHook(ctx);
  ResetMouse(ctx);
  host.action = kStartForm;
  const bool escaped =
      EditUntilEscape(host, form, [&] { ReactToShowcaseEdit(ctx, host.state, form.values, form.fields); });
  if (!escaped) return Outcome::Stop;
  host.action = kLeaveForm;
  EditForm(ctx, form.values, form.fields, host.state, host.action);
  ClearScreen(ctx);
  PrintText(ctx, "Loading EGA demo, one moment please...");
  Present(ctx);
  return Outcome::Next;
}

// F5 in the invoice: the invoice on the screen to the next
// INVOICE-NNNN.pdf of the current folder, drawn on a machine of its own
// from the fields as loaded; a message on the form names the file.
void PrintInvoice(Host& host, const FieldDefs& asLoaded, DemoForm& form) {
  auto machine = std::make_unique<Context>();
  SetUpAdapter(*machine, host.options.adapter);
  StartUpSettings(machine->settings);
  const auto show = [&host, &form](EditorContext& ctx, FieldDefs& fields) {
    std::string library = host.library, image = std::string(form.name) + ".PCX";
    int16_t top = 0, page = 0, error = 0;
    ShowFormImage(ctx, library, image, fields, top, 0, page, error);
    return error == 0 ? "" : PictureFailure(error, form, "an EGA or VGA");
  };
  std::string file;
  const std::string error =
      PrintToInvoiceFile(*machine, asLoaded, form.values, show, std::string(kInvoice), file);
  if (!error.empty()) std::cerr << kProgram << ": not printed: " << error << '\n';
  ShowFormMessage(*host.ctx, form.values, form.fields, host.state,
                  error.empty() ? "Printed to " + file : "Not printed: " + error);
}

int RunInvoice(Host& host) {
  Context& ctx = *host.ctx;
  DemoForm form{kInvoice, {}, {}};
  if (int16_t error = LoadDemoForm(host, form); error != 0) return Fail(host, ErrorMessage(error));
  const FieldDefs asLoaded = form.fields;
  InvoiceFields invoice;
  if (!SetUpInvoice(ctx, host.today, form.values, form.fields, invoice))
    return Fail(host, "The invoice form DINVOICE lacks fields the demonstration needs.");
  if (int16_t error = ShowDemoForm(host, form, 1); error != 0)
    return Fail(host, PictureFailure(error, form, "an EGA or VGA"));
  CombWipe(ctx);
  // The showcase installs the hook; on an EGA colour monitor it was skipped.
  InstallKeyHook(ctx);
  ResetMouse(ctx);
  using namespace setting;
  ctx.settings[FieldColouredLists] = 0;
  ctx.settings[ListColours] = 0x0F00;
  ctx.settings[ListHighlight] = 0x0B00;
  ctx.settings[ListRows] = 15;
  host.action = kStartRedrawnForm;
  host.state.CurField = 1;
  EditUntilEscape(host, form, [&] {
    ReactToInvoiceEdit(ctx, invoice, host.state, form.values, form.fields);
    if (host.state.KeyCode == key_code::F5) PrintInvoice(host, asLoaded, form);
  });
  return 0;
}

int RunDemo(const Options& options) {
  Host host(options);
  Context& ctx = *host.ctx;
  // A script with a mistake, or a date that is none, is refused before
  // anything starts.
  Script script;
  std::string error;
  if ((options.headless && !LoadScript(options.script, script, error)) || !SetToday(ctx, host.today, error)) {
    std::cerr << kProgram << ": " << error << '\n';
    return 1;
  }
  SetUpAdapter(ctx, options.adapter);
  StartUpSettings(ctx.settings);
  if (!ConnectHost(ctx,
                   {.headless = options.headless, .mouse = !options.noMouse, .anyScale = options.anyScale},
                   std::move(script), host.headless, error)) {
    std::cerr << kProgram << ": " << error << '\n';
    return 1;
  }

  ShowBanner(ctx);
  int status = 0;
  if (WaitForKey(ctx)) {
    host.library = FindLibrary();
    Outcome outcome = Outcome::Next;
    if (ctx.settings[setting::MonitorType] != monitor::EgaColour) outcome = RunShowcase(host, status);
    if (outcome == Outcome::Next) status = RunInvoice(host);
  }
  RemoveKeyHook(ctx);
  if (host.headless && !host.headless->Failure().empty()) {
    std::cerr << kProgram << ": " << options.script << ": " << host.headless->Failure() << '\n';
    return 1;
  }
  return status;
}

}  // namespace
}  // namespace dvx

int main(int argc, char** argv) {
  CLI::App app{"demodvx: the Darvex demonstration, a showcase of every field kind and an invoice"};
  dvx::Options options;
  dvx::AddAdapterOption(app, options.adapter);
  dvx::AddHeadlessOptions(app, options.headless, options.script);
  dvx::AddAnyScaleOption(app, options.anyScale);
  app.add_flag("--no-mouse", options.noMouse, "a machine without a mouse");
  app.add_option("--today", options.today, "the invoice's date and @TODAY, MM-DD-YYYY (the system's date)");
  dvx::AddDateEntryOptions(app, options.dates);
  app.add_flag("--json", options.json, "print each form as one line of JSON as it ends");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    std::cerr << dvx::kProgram << ": " << e.what() << '\n';
    return 1;
  }
  return dvx::RunDemo(options);
}
