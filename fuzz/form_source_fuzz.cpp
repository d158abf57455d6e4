// A form source as `dvk build` compiles it, in a folder that holds a small
// base picture of each kind (base.pcx, base.png); a source naming any other
// base is only read, so that no run depends on the machine's files. Checks
// that a source that compiles makes a library from which its form loads
// with the records and help lines the source describes, and its picture
// opens.
#include <algorithm>

#include "compiler/form_compiler.h"
#include "compiler/form_reader.h"
#include "device/files.h"
#include "device/png.h"
#include "forms/forms_context.h"
#include "forms/libfile.h"
#include "forms/library_writer.h"
#include "forms/pcx.h"
#include "forms/pcx_writer.h"
#include "forms/picture_colours.h"
#include "fuzz/fuzz_support.h"

namespace {

using dvx::fuzz::Check;

// Makes the base pictures once.
void WriteBasePictures() {
  // The initialiser of a local static runs once per process, so later inputs reuse the two files
  // instead of writing them again.
  static const bool written = [] {
    constexpr int kWidth = 24, kHeight = 10;
    std::vector<uint8_t> pixels(kWidth * kHeight);
    // Indices cycle through 0 to 15, so filling the first 16 colours of the PNG frame below covers
    // every pixel. A row is 24 wide, so the second one starts at 24 % 16 = 8.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 16);
    dvx::fuzz::WriteScratch("base.pcx", dvx::EncodePcx(kWidth, kHeight, pixels, dvx::StandardPalette()));
    dvx::IndexedFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.pixels = pixels;
    for (size_t c = 0; c < 16; ++c) {
      const auto& rgb = dvx::StandardPalette()[c];
      frame.colours[c] = {rgb[0], rgb[1], rgb[2]};
    }
    std::string error;
    Check(dvx::WritePng(dvx::fuzz::ScratchDir() + "/base.png", frame, error), "cannot write base.png");
    return true;
  }();
  (void)written;
}

// Clears the one value that depends on where the fields are placed, RecordLength in a header or
// DataPos in a field, then encodes the rest so that two records compare byte for byte. The record
// is a copy, so the caller's keeps its value.
std::array<uint8_t, dvx::kFieldDefSize> Comparable(dvx::FieldDef record, bool header) {
  if (header)
    record.RecordLength() = 0;
  else
    record.DataPos = 0;
  std::array<uint8_t, dvx::kFieldDefSize> bytes{};
  dvx::EncodeFieldDef(record, bytes);
  return bytes;
}

// Compares the form read from the source with the members compiled from it. A form of two pages
// must give three members; only the first page is loaded back.
void CheckLoads(const dvx::CompiledForm& form, const std::vector<dvx::LibraryMember>& members) {
  Check(members.size() == form.pages.size() + 1, "the members are not one a page and the picture");
  std::vector<uint8_t> bytes;
  Check(dvx::EncodeLibrary(members, bytes) == 0, "a compiled form's members make no library");
  const std::string path = dvx::fuzz::WriteScratch("OUT.DVK", bytes);

  dvx::FormsContext ctx;
  const dvx::CompiledPage& page = form.pages.front();
  std::string library = path, member = page.member + ".FRM";
  const int16_t count = dvx::FormFieldCount(ctx, library, member);
  Check(count == static_cast<int16_t>(page.fields.size()), "a compiled form counts other fields");
  // Slot 0 takes the header and the page's field i lands in slot i + 1, so 3 fields need 4 slots.
  // Values are numbered from 1 and have no header entry.
  dvx::FieldDefs fields(page.fields.size() + 1);
  dvx::FormValues values(static_cast<int>(page.fields.size()));
  // Starts as a failure, so a load that never sets it is caught too.
  int16_t error = -1;
  dvx::LoadForm(ctx, library, member, 0, fields, values, error);
  Check(error == 0, "a compiled form does not load");
  Check(Comparable(fields[0], true) == Comparable(page.header, true),
        "the loaded header is not the source's");
  for (size_t i = 0; i < page.fields.size(); ++i) {
    Check(Comparable(fields[i + 1], false) == Comparable(page.fields[i].record, false),
          "a loaded record is not the source's");
    Check(values(static_cast<int>(i + 1), dvx::column::Help) == page.fields[i].help,
          "a loaded help line is not the source's");
  }

  library = path;
  member = form.name + ".PCX";
  int32_t size = 0, offset = 0;
  int16_t handle = -1;
  dvx::OpenMember(ctx, library, member, size, offset, handle, error);
  Check(error == 0, "the compiled picture is not in the library");
  dvx::CloseFile(ctx, handle);
  // Must come before OpenImage, which is given only the library's path and not where the picture
  // lies in it.
  dvx::SetImageMember(ctx, offset, size);
  std::string header(dvx::kImageHeaderTextSize, ' ');
  // Here 0 means failure, the reverse of the error values checked above.
  Check(dvx::OpenImage(ctx, path, header) != 0, "the compiled picture does not open");
  dvx::CloseImage(ctx);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteBasePictures();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  dvx::CompiledForm form;
  dvx::SourceErrors errors;
  const bool read = dvx::ReadFormSource(text, form, errors);
  Check(read == errors.Empty(), "reading fails without a mistake, or succeeds with one");
  if (!read) return 0;
  const std::string& base = form.picture.base;
  // An empty base passes. The names are compared exactly, so a path or another case of the same
  // name ends the run here.
  if (!base.empty() && base != "base.pcx" && base != "base.png") return 0;

  // The source goes into the same folder as the base pictures.
  const std::string path = dvx::fuzz::WriteScratch("f.form.toml", {data, size});
  std::vector<dvx::LibraryMember> members;
  std::vector<std::string> messages;
  // A source that was read without mistakes may still be refused here, but then a message must say
  // why.
  if (!dvx::CompileFormFile(path, members, messages)) {
    Check(!messages.empty(), "a source refused without a message");
    return 0;
  }
  Check(messages.empty(), "a compiled source with messages");
  CheckLoads(form, members);
  return 0;
}
