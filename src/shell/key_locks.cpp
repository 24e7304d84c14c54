#include "shell/key_locks.h"

#include "framework/frame.h"

#if TAVLO_HAVE_X11
#include <X11/XKBlib.h>

#include <QGuiApplication>
#endif

namespace {

#if TAVLO_HAVE_X11

// The X display of the running xcb platform; none on other platforms (offscreen, Wayland).
Display* XDisplay() {
  auto* x11 =
      qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->display() : nullptr;
}

// The indicator's bit in XkbGetIndicatorState's mask. Servers name their indicators; the bit is
// looked up by name once, since the keymap's indicator layout does not change while we run.
int IndicatorBit(Display* display, const char* name) {
  int index = -1;
  Bool on = False;
  Bool real = False;
  const Atom atom = XInternAtom(display, name, True);
  if (atom == None || !XkbGetNamedIndicator(display, atom, &index, &on, nullptr, &real))
    return -1;
  return index;
}

struct IndicatorBits {
  int caps;
  int num;
  int scroll;
};

const IndicatorBits& BitsFor(Display* display) {
  static Display* resolvedFor = nullptr;
  static IndicatorBits bits{-1, -1, -1};
  if (resolvedFor != display) {
    bits = {IndicatorBit(display, "Caps Lock"), IndicatorBit(display, "Num Lock"),
            IndicatorBit(display, "Scroll Lock")};
    resolvedFor = display;
  }
  return bits;
}

bool IndicatorOn(unsigned indicatorId) {
  Display* display = XDisplay();
  if (display == nullptr)
    return false;
  const IndicatorBits& bits = BitsFor(display);
  int bit = -1;
  switch (indicatorId) {
    case ID_INDICATOR_CAPS:
      bit = bits.caps;
      break;
    case ID_INDICATOR_NUM:
      bit = bits.num;
      break;
    case ID_INDICATOR_SCRL:
      bit = bits.scroll;
      break;
    default:
      return false;  // X has no Kana lock indicator of its own
  }
  unsigned state = 0;
  if (bit < 0 || XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success)
    return false;
  return (state & (1u << bit)) != 0;
}

#else

bool IndicatorOn(unsigned) {
  return false;
}

#endif

}  // namespace

bool IsKeyLockOn(unsigned indicatorId) {
  return IndicatorOn(indicatorId);
}
