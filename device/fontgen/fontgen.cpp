// Converts console fonts (PSF 1 or 2, gzipped) into C++ glyph tables of code
// page 437, one per cell height, so that the programs need no font file.
//
//   dvx_fontgen OUTPUT.cpp HEIGHT=KIND:FONT.psf.gz ...
//
// For each height the sources are tried in the order given, code by code:
// KIND "unicode" looks the code's character up in the font's Unicode table;
// KIND "cp865" takes the glyph at the code's own position, which holds the
// same character in code page 865 except at 9Bh, 9Dh and AFh (ø, Ø, ¤ in
// place of ¢, ¥, »). A code no source has stops the build: every code 1..255
// must have its glyph. Code 0 is blank.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/cp437.h"

namespace {

struct PsfFont {
  int height = 0;
  std::vector<std::vector<uint8_t>> glyphs;
  std::map<char32_t, size_t> byCodePoint;
};

std::optional<std::vector<uint8_t>> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  int n;
  while ((n = gzread(file, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
  const bool ok = n == 0;
  gzclose(file);
  if (!ok) return std::nullopt;
  return data;
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

// Decodes one UTF-8 sequence of a PSF 2 Unicode table; advances at.
char32_t NextUtf8(const std::vector<uint8_t>& d, size_t& at) {
  const uint8_t lead = d[at++];
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : more == 1 ? lead & 0x1F : lead;
  while (more-- > 0 && at < d.size()) c = (c << 6) | (d[at++] & 0x3F);
  return c;
}

std::optional<PsfFont> ParsePsf(const std::vector<uint8_t>& d) {
  PsfFont font;
  size_t glyphCount = 0, glyphBytes = 0, offset = 0;
  bool hasTable = false, utf8Table = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    glyphCount = (d[2] & 1) ? 512 : 256;
    hasTable = (d[2] & 2) != 0;
    font.height = d[3];
    glyphBytes = d[3];
    offset = 4;
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864AB572u) {
    offset = Le32(d, 8);
    hasTable = (Le32(d, 12) & 1) != 0;
    utf8Table = true;
    glyphCount = Le32(d, 16);
    glyphBytes = Le32(d, 20);
    font.height = static_cast<int>(Le32(d, 24));
    if (Le32(d, 28) != 8) return std::nullopt;  // only 8-pixel-wide fonts
  } else {
    return std::nullopt;
  }
  if (glyphBytes != static_cast<size_t>(font.height) || offset + glyphCount * glyphBytes > d.size()) {
    return std::nullopt;
  }
  for (size_t i = 0; i < glyphCount; ++i) {
    const auto* g = d.data() + offset + i * glyphBytes;
    font.glyphs.emplace_back(g, g + glyphBytes);
  }
  if (!hasTable) return font;
  // Each glyph's entry lists its characters, then (after a start marker)
  // sequences we do not need, then the terminator.
  size_t at = offset + glyphCount * glyphBytes;
  size_t glyph = 0;
  bool inSequence = false;
  while (glyph < glyphCount && at < d.size()) {
    char32_t c;
    if (utf8Table) {
      if (d[at] == 0xFF) {
        ++at;
        ++glyph;
        inSequence = false;
        continue;
      }
      if (d[at] == 0xFE) {
        ++at;
        inSequence = true;
        continue;
      }
      c = NextUtf8(d, at);
    } else {
      if (at + 1 >= d.size()) break;
      c = d[at] | (d[at + 1] << 8);
      at += 2;
      if (c == 0xFFFF) {
        ++glyph;
        inSequence = false;
        continue;
      }
      if (c == 0xFFFE) {
        inSequence = true;
        continue;
      }
    }
    if (!inSequence) font.byCodePoint.emplace(c, glyph);
  }
  return font;
}

struct Source {
  bool byPosition = false;
  PsfFont font;
};

const std::vector<uint8_t>* FindGlyph(const Source& source, uint8_t code) {
  if (source.byPosition) {
    if (code == 0x9B || code == 0x9D || code == 0xAF || code >= source.font.glyphs.size()) return nullptr;
    return &source.font.glyphs[code];
  }
  char32_t c = dvx::Cp437ToUnicode(code);
  auto it = source.font.byCodePoint.find(c);
  if (it == source.font.byCodePoint.end() && c == 0x00A0) it = source.font.byCodePoint.find(0x20);
  if (it == source.font.byCodePoint.end()) return nullptr;
  return &source.font.glyphs[it->second];
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "dvx_fontgen: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: dvx_fontgen OUTPUT.cpp HEIGHT=KIND:FONT ...");
  std::map<int, std::vector<Source>> sets;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto eq = arg.find('='), colon = arg.find(':');
    if (eq == std::string::npos || colon == std::string::npos || colon < eq) return Fail("bad source " + arg);
    const int height = std::stoi(arg.substr(0, eq));
    const std::string kind = arg.substr(eq + 1, colon - eq - 1), path = arg.substr(colon + 1);
    if (kind != "unicode" && kind != "cp865") return Fail("unknown kind " + kind);
    const auto data = ReadGzip(path);
    if (!data) return Fail("cannot read " + path);
    auto font = ParsePsf(*data);
    if (!font || font->height != height)
      return Fail(path + " is not an 8 x " + std::to_string(height) + " PSF font");
    if (kind == "unicode" && font->byCodePoint.empty()) return Fail(path + " has no Unicode table");
    sets[height].push_back(Source{kind == "cp865", std::move(*font)});
  }

  std::string out =
      "// Generated by dvx_fontgen from Debian's console fonts; do not edit.\n"
      "#include <cstdint>\n\nnamespace dvx::glyph_data {\n";
  for (const auto& [height, sources] : sets) {
    out +=
        "\nextern const uint8_t k8x" + std::to_string(height) + "[256 * " + std::to_string(height) + "];\n";
    out += "const uint8_t k8x" + std::to_string(height) + "[256 * " + std::to_string(height) + "] = {\n";
    for (int code = 0; code < 256; ++code) {
      std::vector<uint8_t> glyph(static_cast<size_t>(height), 0);
      if (code != 0) {
        const std::vector<uint8_t>* found = nullptr;
        for (const auto& source : sources) {
          if ((found = FindGlyph(source, static_cast<uint8_t>(code)))) break;
        }
        if (!found)
          return Fail("no 8 x " + std::to_string(height) + " glyph for code " + std::to_string(code));
        glyph = *found;
      }
      out += "   ";
      for (uint8_t b : glyph) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " 0x%02X,", b);
        out += hex;
      }
      out += "  // " + std::to_string(code) + "\n";
    }
    out += "};\n";
  }
  out += "\n}  // namespace dvx::glyph_data\n";

  std::ofstream file(argv[1], std::ios::binary);
  file << out;
  return file.good() ? 0 : Fail(std::string("cannot write ") + argv[1]);
}
