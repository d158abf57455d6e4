#pragma once
// Helpers of the form-source tests: reading a source from text, the
// mistakes as "LINE: message", and records compared as their 66 bytes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "compiler/form_reader.h"
#include "device/video_mode.h"
#include "forms/fielddef.h"
#include "forms/form_image.h"
#include "forms/libfile.h"

namespace dvx::test {

inline std::vector<std::string> SourceMistakes(const std::string& text) {
  CompiledForm form;
  SourceErrors errors;
  ReadFormSource(text, form, errors);
  std::vector<std::string> out;
  for (const SourceError& e : errors.List()) out.push_back(std::to_string(e.line) + ": " + e.message);
  return out;
}

inline CompiledForm ReadOrFail(const std::string& text) {
  CompiledForm form;
  SourceErrors errors;
  ReadFormSource(text, form, errors);
  for (const SourceError& e : errors.List()) ADD_FAILURE() << e.line << ": " << e.message;
  return form;
}

inline std::array<uint8_t, kFieldDefSize> Bytes(const FieldDef& f) {
  std::array<uint8_t, kFieldDefSize> b{};
  EncodeFieldDef(f, b);
  return b;
}

// A form loaded from a library as a host loads it.
struct LoadedForm {
  FieldDefs fields;
  FormValues values;
};

inline LoadedForm LoadOrFail(FormsContext& ctx, std::string library, const std::string& form) {
  std::string member = form + ".FRM";
  LoadedForm l;
  const int16_t count = FormFieldCount(ctx, library, member);
  l.fields.resize(static_cast<size_t>(count) + 1);
  l.values.Resize(count);
  int16_t error = -1;
  LoadForm(ctx, library, member, 0, l.fields, l.values, error);
  EXPECT_EQ(error, 0) << form;
  return l;
}

// Its picture shown on a VGA.
inline void ShowOrFail(FormsContext& ctx, std::string library, const std::string& form, FieldDefs& fields) {
  SelectAdapter(ctx, Adapter::VgaColour);
  ctx.settings[setting::MonitorType] = monitor::VgaColour;
  std::string image = form + ".PCX";
  int16_t top = 0, page = 0, error = -1;
  ShowFormImage(ctx, library, image, fields, top, 0, page, error);
  EXPECT_EQ(error, 0) << form;
}

}  // namespace dvx::test
