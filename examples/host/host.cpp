// A host of the installed engine: shows a form of a library in a window (or
// headless from a script) until Escape, with the values NAME=VALUE preset,
// and keeps the record in a SQLite file or a PostgreSQL database.
//   host LIB FORM DB [--record ID] [--script FILE] [NAME=VALUE ...]
#include <darvex/calc/print_fields.h>
#include <darvex/calc/text_helpers.h>
#include <darvex/calc/values.h>
#include <darvex/context.h>
#include <darvex/device/adapter.h>
#include <darvex/device/cp437.h>
#include <darvex/device/headless/headless_backend.h>
#include <darvex/device/keyboard.h>
#include <darvex/device/keys.h>
#include <darvex/device/sdl/sdl_backend.h>
#include <darvex/device/video_mode.h>
#include <darvex/editor/field_value.h>
#include <darvex/forms/form_image.h>
#include <darvex/forms/libfile.h>
#include <darvex/records/record_session.h>

#include <iostream>
#include <memory>

// Returns 1 so that main can print the reason and end with a failing status in one statement.
int Fail(const std::string& message) {
  std::cerr << "host: " << message << '\n';
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 4) return Fail("usage: host LIB FORM DB [--record ID] [--script FILE] [NAME=VALUE ...]");
  std::string library = argv[1], form = std::string(argv[2]) + ".FRM", script;
  int64_t id = 0;
  std::vector<std::string> presets;
  for (int i = 4; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--record" && i + 1 < argc)
      id = std::stoll(argv[++i]);
    else if (arg == "--script" && i + 1 < argc)
      script = argv[++i];
    else
      presets.push_back(arg);
  }
  auto ctx = std::make_unique<dvx::Context>();
  dvx::SelectAdapter(*ctx, dvx::Adapter::VgaColour);
  ctx->settings[dvx::setting::MonitorType] =
      dvx::MonitorTypeOf(dvx::DetectVideo(*ctx), ctx->settings[dvx::setting::MonitorType]);
  const int16_t count = dvx::FormFieldCount(*ctx, library, form);
  dvx::FieldDefs fields(static_cast<size_t>(count) + 1);
  dvx::FormValues values(count);
  int16_t error = 0;
  dvx::LoadForm(*ctx, library, form, 0, fields, values, error);
  if (error != 0) return Fail("cannot load " + form + " from " + library);

  // A new record: every field blank, numbers and dates as their blanks,
  // check boxes and scroll bars as the form draws them.
  dvx::PrepareRecord(values, fields);
  dvx::RecordSession session;
  std::string message;
  if (dvx::OpenRecordSession(argv[3], form, fields, id, values, session, message) != dvx::record_status::Done)
    return Fail(message);
  dvx::EditState state;
  for (const std::string& preset : presets) {
    const size_t eq = preset.find('=');
    const int field = dvx::FindField(preset.substr(0, eq), fields);
    if (eq == std::string::npos || field == 0) return Fail("no field " + preset.substr(0, eq));
    // Stored as typing would store it, or refused as typing would refuse it.
    const dvx::ValueVerdict verdict =
        dvx::StoreValue(*ctx, field, dvx::Utf8ToCp437(preset.substr(eq + 1)), values, fields);
    if (!verdict.stored) return Fail(preset.substr(0, eq) + ": " + dvx::Cp437ToUtf8(verdict.rule));
    state.FormChanged = -1;
  }

  std::string image = std::string(argv[2]) + ".PCX";
  int16_t top = 0, page = 0;
  dvx::ShowFormImage(*ctx, library, image, fields, top, 0, page, error);
  if (error != 0) return Fail("cannot show " + image);
  int first = 1, last = 0;
  dvx::PrintFields(*ctx, first, last, values, fields);
  std::shared_ptr<dvx::HeadlessBackend> headless;
  dvx::Script steps;
  if (!script.empty()) {
    if (!dvx::LoadScript(script, steps, message)) return Fail(message);
    headless = dvx::ConnectHeadless(*ctx, std::move(steps));
  } else if (!dvx::ConnectWindow(*ctx, {}, message)) {
    return Fail(message);
  }
  dvx::InstallKeyHook(*ctx);
  while (!ctx->stopRequested) {
    const std::string key = dvx::ReadKey(*ctx);
    if (dvx::KeyCode(key) == 27) break;  // Escape
    if (key.empty()) dvx::WaitForEvent(*ctx);
  }
  dvx::RemoveKeyHook(*ctx);
  if (dvx::LeaveRecordSession(session, state, values, fields, id, message) != dvx::record_status::Done)
    return Fail(message);
  std::cout << "record " << id << '\n';
  return 0;
}
