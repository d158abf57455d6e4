#pragma once
// The form dvk run edits, and how --watch reloads it when a source is
// saved: the sources compiled again, the form loaded and shown anew in the
// same window, every value whose field is still there (by name) put back
// as a preset is, and the focus on the field it was on. A source with
// mistakes leaves the form as it was and shows them.
#include <string>
#include <vector>

#include "darvex/context.h"
#include "host/form_screen.h"
#include "tools/dvk/source_library.h"

namespace dvk {

struct RunningForm {
  std::string library;
  std::string form;  // as typed, or the first source's form
  std::vector<std::string> pages;
  dvx::Adapter adapter = dvx::Adapter::VgaColour;
  LoadedForm loaded;
  dvx::FieldDefs asLoaded;  // before any drawing marked them: what printing starts from
  // The user changed the form before it was last reloaded: starting the
  // form anew forgets FormChanged, and a record must still be saved.
  bool changedBeforeReload = false;
};

// Loads the form and its pages and shows its picture. "" or the message
// for "dvk: ".
std::string OpenRunningForm(dvx::Context& ctx, RunningForm& running);

// The library, form and pages of the sources just built.
void TakeSources(const SourceLibrary& sources, RunningForm& running);

// Compiles `files` again and reloads the form between two EditForm calls;
// `action` makes the next call start the form anew. Mistakes, or a form
// that no longer loads, go to standard error and into a message window
// over the form as it was.
void ReloadForm(dvx::Context& ctx, SourceLibrary& sources, const std::vector<std::string>& files,
                RunningForm& running, dvx::EditState& state, int16_t& action);

}  // namespace dvk
