#pragma once
// For the window benchmarks: a key typed into an X11 window through the X
// server, as a person at the keyboard would type it (a press and a release).
#include <X11/Xlib.h>

namespace dvx::test {

inline void SendX11Key(::Display* display, ::Window window, KeySym symbol) {
  XKeyEvent key{};
  key.display = display;
  key.window = window;
  key.root = DefaultRootWindow(display);
  key.same_screen = True;
  key.keycode = XKeysymToKeycode(display, symbol);
  for (int type : {KeyPress, KeyRelease}) {
    key.type = type;
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&key));
  }
  XFlush(display);
}

}  // namespace dvx::test
