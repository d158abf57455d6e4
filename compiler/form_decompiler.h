#pragma once
// The way back from a library to a form source: a form member's records and
// lines described as a *.form.toml text that the compiler turns into the same
// records, word for word (DataPos and RecordLength aside, which loading
// computes), the same help and formula lines, and the same picture.
#include <string>

#include "../forms/libfile.h"

namespace dvx {

// The source of form `name` (the member base name) whose picture is the file
// `pictureFile` beside the source (none when empty: a blank picture). False, with the reason, when no source
// can carry the member: a form without fields (a source's page needs one), or else a mistake of this program.
// On success `problem` is empty, or names the fields no source field can describe where they stand (a later
// page's fields in one member, say), which the source keeps as raw records.
bool DecompileForm(const std::string& name, const FormMemberContents& member, const std::string& pictureFile,
                   std::string& source, std::string& problem);

}  // namespace dvx
