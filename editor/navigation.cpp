/*
 * Moves the focus between the fields of a form and from page to page. A page is a header at
 * PageStart followed by its fields up to lastField, all in one array. MoveUp and MoveDown may
 * leave CurField just outside the page; CheckPage then turns that into a page change, so it has to
 * run before CurField is used as an index. PassForward and PassBackward carry the focus over
 * fields with Skip set, and they and the page changes call each other.
 */
#include "editor/navigation.h"

#include <algorithm>

namespace dvx {
namespace {

// Fields a move may see: indices inside the array.
bool Exists(const Navigation& nav, int i) { return i >= 0 && static_cast<size_t>(i) < nav.fields.size(); }
const FieldDef& At(const Navigation& nav, int i) { return nav.fields[static_cast<size_t>(i)]; }
bool Stops(const Navigation& nav, int i) { return Exists(nav, i) && At(nav, i).Skip == 0; }

int FirstField(const Navigation& nav) { return nav.state.PageStart + 1; }

int16_t Clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

bool PageHasStop(const Navigation& nav) {
  for (int i = FirstField(nav); i <= nav.editor.lastField; ++i)
    if (Stops(nav, i)) return true;
  return false;
}

// Last field of the page whose header is at h, kept inside the array.
int LastFieldOf(const Navigation& nav, int h) {
  const int last = h + At(nav, h).FieldCount();
  // A count that runs past the array is cut to its last element, so loops up to lastField stay
  // inside it.
  return std::clamp(last, h, static_cast<int>(nav.fields.size()) - 1);
}

// A page on which no field takes the focus keeps it on its first field.
bool RestOnPage(Navigation& nav) {
  // Without this test the passing loops would run off a page that has no stop and leave it at
  // once.
  if (PageHasStop(nav)) return false;
  nav.state.CurField = Clamp16(FirstField(nav));
  return true;
}

bool NextPage(Navigation& nav) {
  const int h = nav.editor.lastField + 1;
  // The header needs at least one element after it, and the bound is tested before At reads it. A
  // count of 0 also ends the form.
  if (h < static_cast<int>(nav.fields.size()) - 1 && At(nav, h).FieldCount() != 0) {
    nav.state.PageStart = Clamp16(h);
    nav.state.CurField = Clamp16(h + 1);
    nav.editor.lastField = LastFieldOf(nav, h);
    PassForward(nav);
    nav.action = 1;
    return true;
  }
  nav.state.CurField = Clamp16(nav.editor.lastField);
  nav.state.PrevField = 0;
  // On the last page the focus falls back to the last field, then backward to one that stops.
  // PassBackward finds one or rests on the first field, so the calls do not go round in circles.
  if (!Stops(nav, nav.state.CurField)) return PassBackward(nav);
  return false;
}

bool PreviousPage(Navigation& nav) {
  int h = nav.state.PageStart - 1;
  while (h >= 0 && At(nav, h).Kind != kind::PageHeader) --h;
  if (h >= 0) {
    // Taken from the old PageStart, so it must come before the next line. With headers at 0 and 5,
    // going back from the second page puts the focus on 4.
    nav.state.CurField = Clamp16(nav.state.PageStart - 1);
    nav.state.PageStart = Clamp16(h);
    nav.editor.lastField = LastFieldOf(nav, h);
    PassBackward(nav);
    nav.action = 1;
    return true;
  }
  nav.state.CurField = Clamp16(FirstField(nav));
  nav.state.PrevField = 0;
  if (!Stops(nav, nav.state.CurField)) return PassForward(nav);
  return false;
}

// A field's place in text cells for Up and Down: its row (for a
// pixel-placed field the converted top or bottom y) and its column span.
struct Place {
  int row;
  int left;
  int right;
};

Place CandidatePlace(const Navigation& nav, const FieldDef& f, bool bottomEdge) {
  if (!IsPixelPlaced(f)) return {f.Row, f.LeftCol, f.RightCol};
  const int y = bottomEdge ? f.Bottom : f.Row;
  // Pixels become 1-based cells: with a character height of 16, y 40 is row 3, and x 100 is column
  // 13.
  return {y / nav.charHeight + 1, f.LeftCol / 8 + 1, f.RightCol / 8 + 1};
}

Place Reference(const Navigation& nav, const FieldDef& c) {
  if (!IsPixelPlaced(c)) {
    // A text field is left from the cursor's column, not its whole span: start column 10 and
    // cursor 3 give column 12.
    const int col = nav.editor.startCol + nav.state.CursorPos - 1;
    return {c.Row, col, col};
  }
  return CandidatePlace(nav, c, true);
}

bool IsCandidate(const Navigation& nav, int i) {
  return i != nav.state.CurField && Exists(nav, i) && At(nav, i).Kind < kind::HScrollBar &&
         At(nav, i).Skip == 0;
}

// Column spans meet; a pixel-placed candidate that only touches the current
// field's edge does not count.
bool Covers(const FieldDef& candidate, const Place& p, const FieldDef& current, const Place& ref) {
  if (IsPixelPlaced(candidate) &&
      (candidate.LeftCol == current.RightCol || candidate.RightCol == current.LeftCol))
    return false;
  return p.left <= ref.right && p.right >= ref.left;
}

// The move of Up (up) or Down; returns the field found, or 0.
int Nearest(const Navigation& nav, bool up) {
  const FieldDef& current = At(nav, nav.state.CurField);
  const Place ref = Reference(nav, current);
  // 0 can stand for nothing found, because a page's fields come after its header and so start at 1
  // or higher.
  int best = 0;
  int bestRow = 0;
  for (int i = FirstField(nav); i <= nav.editor.lastField; ++i) {
    if (!IsCandidate(nav, i)) continue;
    const FieldDef& f = At(nav, i);
    const Place p = CandidatePlace(nav, f, up);
    if (!Covers(f, p, current, ref)) continue;
    // A field on the reference row itself still counts here, whereas the second search wants a row
    // strictly beyond it.
    if (up ? p.row > ref.row : p.row < ref.row) continue;
    // The strict comparison leaves a tie with the field that comes first in the array.
    if (best == 0 || (up ? p.row > bestRow : p.row < bestRow)) {
      best = i;
      bestRow = p.row;
    }
  }
  if (best != 0) return best;
  // Nothing covers the cursor's column: the nearest row beyond the
  // reference row, and on it the field furthest left.
  int bestLeft = 0;
  for (int i = FirstField(nav); i <= nav.editor.lastField; ++i) {
    if (!IsCandidate(nav, i)) continue;
    // Rows are measured from the top edge in both directions here, unlike the first search, which
    // uses the bottom edge for Up.
    const Place p = CandidatePlace(nav, At(nav, i), false);
    if (up ? p.row >= ref.row : p.row <= ref.row) continue;
    const bool nearer = up ? p.row > bestRow : p.row < bestRow;
    if (best == 0 || nearer || (p.row == bestRow && p.left < bestLeft)) {
      best = i;
      bestRow = p.row;
      bestLeft = p.left;
    }
  }
  return best;
}

}  // namespace

// True means that the page changed; false means the focus settled on the current one.
bool PassForward(Navigation& nav) {
  if (RestOnPage(nav)) return false;
  while (nav.state.CurField <= nav.editor.lastField) {
    if (Stops(nav, nav.state.CurField)) return false;
    ++nav.state.CurField;
  }
  return NextPage(nav);
}

bool PassBackward(Navigation& nav) {
  if (RestOnPage(nav)) return false;
  while (nav.state.CurField > nav.state.PageStart) {
    if (Stops(nav, nav.state.CurField)) return false;
    --nav.state.CurField;
  }
  return PreviousPage(nav);
}

bool CheckPage(Navigation& nav) {
  if (nav.state.CurField > nav.editor.lastField) return NextPage(nav);
  if (nav.state.CurField <= nav.state.PageStart) return PreviousPage(nav);
  return false;
}

void MoveUp(Navigation& nav) {
  if (nav.state.CurField == FirstField(nav)) {
    // One before the header, which CheckPage reads as a move to the previous page.
    nav.state.CurField = Clamp16(nav.state.PageStart - 1);
    return;
  }
  const int found = Nearest(nav, true);
  nav.state.CurField = Clamp16(found != 0 ? found : FirstField(nav));
}

void MoveDown(Navigation& nav) {
  if (nav.state.CurField >= nav.editor.lastField) {
    nav.state.CurField = Clamp16(nav.editor.lastField + 1);
    return;
  }
  const int found = Nearest(nav, false);
  nav.state.CurField = Clamp16(found != 0 ? found : nav.editor.lastField);
}

int PixelFieldAt(const Navigation& nav, int16_t x, int16_t y) {
  for (int i = FirstField(nav); i <= nav.editor.lastField; ++i) {
    const FieldDef& f = At(nav, i);
    // The top edge is left out and the bottom edge included, so where one field ends at y 100 and
    // the next starts there, a click at 100 goes to the upper one.
    if (IsPixelPlaced(f) && f.LeftCol <= x && x <= f.RightCol && f.Row < y && y <= f.Bottom) return i;
  }
  return 0;
}

int TextFieldAt(const Navigation& nav, int16_t row, int16_t col) {
  for (int i = FirstField(nav); i <= nav.editor.lastField; ++i) {
    const FieldDef& f = At(nav, i);
    if (IsPixelPlaced(f) || f.Skip != 0) continue;
    // Only a notes field spans several rows; for other text fields Bottom is not looked at.
    const int bottom = f.Kind == kind::Notes ? f.Bottom : f.Row;
    if (f.Row <= row && row <= bottom && f.LeftCol <= col && col <= f.RightCol) return i;
  }
  return 0;
}

}  // namespace dvx
