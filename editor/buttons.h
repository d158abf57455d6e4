#pragma once
// Check boxes, toggle areas (kind::Box) and push buttons (kind::Button) in the
// editor: the focus marks drawn when one is entered, the press by Enter, by
// the button's own key or by the mouse, and the release that reports the
// button's key code (its Attr) to the caller.
#include <string>

#include "editor_context.h"

namespace dvx {

// Field entry, for every field: a check-box rectangle still drawn on
// another field goes; a check box gets its focus rectangle, a push button
// its focus frame over the saved strips of the screen (not while the mouse
// holds it: it is drawn pressed at once).
void EnterButtonField(EditorContext& ctx, const FieldDefs& fields, int field, bool mouseCaptured);
// Puts back the screen under a push button's focus frame, if it is saved.
void RemoveFocusFrame(EditorContext& ctx);
// The check-box rectangle is erased when its field is left.
void EraseCheckBoxRectangle(EditorContext& ctx, const FieldDefs& fields);
// The screen under the focus marks is gone (the host redrew it): forget them.
void ForgetFocusMarks(EditorContext& ctx);
// No press in progress.
void ClearPresses(EditorContext& ctx);

// Enter on the button `field` that has the focus: it is drawn pressed (a
// toggle flips its text and state first). A press by a key is ended later
// by ReleaseByKey.
void PressByEnter(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state, int field,
                  bool mouseCaptured);
// The current button's own key (its key code; a lower-case letter for an
// upper-case one; F2 to F10): Enter goes into the keyboard buffer so that
// the next call presses it. Returns true when the key was the button's.
// `afterRelease`: the key is the one a mouse release just made.
bool PressByOwnKey(EditorContext& ctx, const FieldDef& field, EditState& state, bool afterRelease);
// The mouse let go of the current button: it is drawn released and its key
// code becomes the call's key string. Returns true when the call ends there
// (a plain check box, KeyCode its key code).
bool ReleaseByMouse(EditorContext& ctx, FieldDefs& fields, EditState& state, std::string& key);
// A key moved the focus off the button the mouse holds: it is drawn
// released and reports nothing, as a press that never ended.
void CancelPress(EditorContext& ctx, const FieldDefs& fields);
// A press by a key ends when the key is no longer held (or the focus has
// gone): KeyCode is the button's key code. Returns true when the call ends
// there, which is always but for PgUp and PgDn: they become the call's key
// string and go on to change page. False, with `key` untouched, while held.
bool ReleaseByKey(EditorContext& ctx, FieldDefs& fields, EditState& state, std::string& key);

}  // namespace dvx
