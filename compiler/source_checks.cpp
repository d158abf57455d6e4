/*
 * Checks a compiled form for mistakes that show only when fields are compared with the screen or
 * with each other. CheckForm walks the pages in order and adds each page's names to one growing
 * map before it looks at that page's formulas, so a formula may use names of its own and earlier
 * pages. Cycles are searched once, after the last page. The record set on the error list tags
 * whatever is added next, so it must be set before each check. Fields marked exact escape the
 * checks, but formulas may still name them.
 */
#include "compiler/source_checks.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "calc/evaluate.h"
#include "compiler/formula_words.h"
#include "compiler/source_kinds.h"
#include "device/cp437.h"
#include "forms/ascii_case.h"

namespace dvx {
namespace {

std::string Describe(const CompiledField& f) {
  std::string name = f.record.TrimmedName();
  if (!name.empty()) return "field " + Quoted(name);
  return "the " + std::string(FieldKindName(f.record)) + " field at line " + std::to_string(f.line);
}

// The field and where it is: a field without a name is told by its line already.
std::string DescribeWithLine(const CompiledField& f) {
  if (f.record.TrimmedName().empty()) return Describe(f);
  return Describe(f) + " (line " + std::to_string(f.line) + ")";
}

// Pixel kinds count from 0 (x 0 to 639), text kinds from 1 (columns 1 to 80). One error is added
// at most: when both directions are wrong, it points at the line of the horizontal key.
void CheckOnScreen(const CompiledField& f, const FormScreen& screen, SourceErrors& errors) {
  const FieldDef& r = f.record;
  if (IsPixelKind(r.Kind)) {
    if (r.LeftCol < 0 || r.Row < 0 || r.RightCol > 639 || r.Bottom > screen.heightPx - 1)
      errors.Add(f.LineOf(r.LeftCol < 0 || r.RightCol > 639 ? "x" : "y"),
                 Describe(f) + " lies outside the 640 x " + std::to_string(screen.heightPx) + " screen");
    return;
  }
  // Notes fields reach down to Bottom; the other text kinds take a single row.
  const int bottomRow = r.Kind == kind::Notes ? r.Bottom : r.Row;
  if (r.Row < 1 || bottomRow > screen.textRows || r.LeftCol < 1 || r.RightCol > 80)
    errors.Add(f.LineOf(r.LeftCol < 1 || r.RightCol > 80 ? "col" : "row"),
               Describe(f) + " lies outside the 80 x " + std::to_string(screen.textRows) + " text screen");
}

// Corners are x1, y1, x2, y2, inclusive and in order. On the same rows, 0 to 79 and 79 to 100
// overlap, while 0 to 79 and 80 to 100 only touch.
bool Overlap(const std::array<int16_t, 4>& a, const std::array<int16_t, 4>& b) {
  return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

// Each field is checked against the earlier ones that share a tile of the
// screen with it, so a page of thousands of small fields takes time in
// proportion to their number. Places off the screen count as the edge tiles:
// two fields that overlap share the tile of a place they share.
void CheckOverlaps(const CompiledPage& page, int pageIndex, const FormScreen& screen, SourceErrors& errors) {
  constexpr int kTileShift = 5;  // tiles of 32 x 32 pixels
  constexpr int kTiles = 32;     // across and down: 1024 pixels, more than any screen
  // Pixel 639 falls in tile 639 >> 5 = 19; -5 shifts to -1 and is clamped to tile 0.
  auto tile = [](int16_t at) { return std::clamp(at >> kTileShift, 0, kTiles - 1); };
  std::vector<std::vector<size_t>> fieldsIn(kTiles * kTiles);  // earlier fields, first first
  std::vector<std::array<int16_t, 4>> pixels(page.fields.size());
  for (size_t i = 0; i < page.fields.size(); ++i) {
    const CompiledField& later = page.fields[i];
    if (later.exact) continue;
    pixels[i] = FieldPixels(later.record, screen.cellHeight);
    const auto& p = pixels[i];
    // The first earlier field it overlaps, as comparing with each in order finds it.
    size_t first = i;
    for (int ty = tile(p[1]); ty <= tile(p[3]); ++ty)
      for (int tx = tile(p[0]); tx <= tile(p[2]); ++tx)
        for (size_t j : fieldsIn[static_cast<size_t>(ty * kTiles + tx)]) {
          // Fields are filed in index order, so each tile's list ascends and nothing after this
          // point can be an earlier match. It also ends the scan when a wide field meets the same
          // match again in another tile.
          if (j >= first) break;
          if (Overlap(pixels[j], p)) first = j;
        }
    if (first != i) {
      errors.SetRecord(pageIndex, static_cast<int>(i));
      errors.Add(later.line, Describe(later) + " overlaps " + DescribeWithLine(page.fields[first]));
    }
    // Filed only after the search, so a field is never compared with itself.
    for (int ty = tile(p[1]); ty <= tile(p[3]); ++ty)
      for (int tx = tile(p[0]); tx <= tile(p[2]); ++tx)
        fieldsIn[static_cast<size_t>(ty * kTiles + tx)].push_back(i);
  }
}

}  // namespace

void WarnOfOverlapsAcrossPages(const CompiledForm& form, SourceErrors& warnings) {
  for (size_t q = 1; q < form.pages.size(); ++q)
    for (size_t i = 0; i < form.pages[q].fields.size(); ++i) {
      const CompiledField& later = form.pages[q].fields[i];
      if (later.exact) continue;
      const auto at = FieldPixels(later.record, form.screen.cellHeight);
      // Only pages before q are looked at, which gives each pair one warning, placed at the field
      // on the later page.
      for (size_t p = 0; p < q; ++p)
        for (const CompiledField& earlier : form.pages[p].fields) {
          if (earlier.exact || !(later.look.draw || earlier.look.draw)) continue;
          if (!Overlap(FieldPixels(earlier.record, form.screen.cellHeight), at)) continue;
          warnings.Add(later.line, "warning: " + Describe(later) + " of page " + std::to_string(q + 1) +
                                       " overlaps " + DescribeWithLine(earlier) + " of page " +
                                       std::to_string(p + 1) +
                                       ": the pages share one picture, so each shows the other's well");
        }
    }
}

namespace {

// The names loading knows when a page's formulas are prepared: those of its
// own and the earlier pages' records.
using NameLines = std::map<std::string, const CompiledField*>;

// Guesses why a word was not found. With a field QTY, the word "QTY#2" starts with that name and
// goes on with "#", so the advice is to write "(QTY)#2". An empty result means there is no advice.
std::string Hint(std::string_view word, const NameLines& names) {
  std::string upper(word);
  UpperCaseAscii(upper);
  if (upper != word && names.count(upper)) return " (field names are written in upper case)";
  auto nameCharacter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  };
  for (auto&& [name, field] : names) {
    if (word.size() > name.size() && word.starts_with(name) && !nameCharacter(word[name.size()]))
      return " (a name followed by \"" + std::string(1, word[name.size()]) + "\" is not recognised; write (" +
             name + ")" + std::string(word.substr(name.size())) + ")";
  }
  return "";
}

void CheckFormulaNames(const CompiledField& f, const NameLines& names, SourceErrors& errors) {
  for (const std::string& word : FormulaWords(f.formula)) {
    if (names.count(word) || IsFormulaKeyword(word)) continue;
    errors.Add(f.LineOf("formula"),
               "formula names " + Quoted(word) + ", which is no field" + Cp437ToUtf8(Hint(word, names)));
  }
}

// A formula that reaches itself makes recalculation recurse without end.
using Places = std::map<const CompiledField*, std::pair<int, int>>;  // page, field

// Walks the references depth first and reports a field that is reached again while still on the
// current path. If A uses B and B uses A, a walk starting at A gives "A -> B -> A" at A's formula.
// Unknown words are skipped, as CheckFormulaNames has reported them.
void CheckCycles(const Places& withFormula, const NameLines& names, SourceErrors& errors) {
  std::map<const CompiledField*, std::vector<const CompiledField*>> refs;
  for (auto&& [f, place] : withFormula)
    for (const std::string& word : FormulaWords(f->formula))
      if (auto it = names.find(word); it != names.end()) refs[f].push_back(it->second);

  std::map<const CompiledField*, int> state;  // 1 on the path, 2 done
  std::vector<const CompiledField*> path;
  std::set<const CompiledField*> reported;
  std::function<void(const CompiledField*)> visit = [&](const CompiledField* f) {
    state[f] = 1;
    path.push_back(f);
    // The nested visit may insert into refs while this loop runs over one of its vectors. That
    // works because a std::map does not move its elements on insertion.
    for (const CompiledField* next : refs[f]) {
      if (!withFormula.count(next)) continue;  // no formula, no further references
      if (state[next] == 1) {
        // Several loops can close at the same field; it is reported for the first one only.
        if (!reported.insert(next).second) continue;
        std::string chain;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
          chain += (*it)->record.TrimmedName() + " -> ";
        errors.SetRecord(withFormula.at(next).first, withFormula.at(next).second);
        errors.Add(next->LineOf("formula"),
                   "formula depends on itself: " + chain + next->record.TrimmedName());
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[f] = 2;
  };
  for (auto&& [f, place] : withFormula)
    if (state[f] == 0) visit(f);
}

}  // namespace

void CheckForm(const CompiledForm& form, SourceErrors& errors) {
  NameLines names;  // grows page by page
  // Separate from names because exact fields count there but not as duplicates here. The first
  // holder of a name stays, so a third use is also reported against the first line.
  std::map<std::string, const CompiledField*> described;
  Places withFormula;
  for (size_t p = 0; p < form.pages.size(); ++p) {
    const CompiledPage& page = form.pages[p];
    const int pageIndex = static_cast<int>(p);
    for (size_t i = 0; i < page.fields.size(); ++i) {
      const CompiledField& f = page.fields[i];
      errors.SetRecord(pageIndex, static_cast<int>(i));
      const std::string name = f.record.TrimmedName();
      if (!f.exact) {
        CheckOnScreen(f, form.screen, errors);
        if (!name.empty()) {
          if (auto [it, fresh] = described.emplace(name, &f); !fresh)
            errors.Add(f.LineOf("name"), "name " + Quoted(name) + " is used twice (first at line " +
                                             std::to_string(it->second->LineOf("name")) + ")");
        }
      }
      if (!name.empty()) names.emplace(name, &f);
    }
    CheckOverlaps(page, pageIndex, form.screen, errors);
    // A second pass, because a formula may name a field further down its own page.
    for (size_t i = 0; i < page.fields.size(); ++i) {
      const CompiledField& f = page.fields[i];
      if (f.exact || f.formula.empty()) continue;
      errors.SetRecord(pageIndex, static_cast<int>(i));
      CheckFormulaNames(f, names, errors);
      if (!ParenthesesPair(f.formula))
        errors.Add(f.LineOf("formula"), "formula '" + Cp437ToUtf8(f.formula) +
                                            "' cannot be evaluated: its parentheses do not pair up");
      withFormula.emplace(&f, std::make_pair(pageIndex, static_cast<int>(i)));
    }
  }
  CheckCycles(withFormula, names, errors);
  // Errors added after the checks must not be tagged with the last record looked at.
  errors.SetRecord(-1, -1);
}

}  // namespace dvx
