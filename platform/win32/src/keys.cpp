// Key code tables.
#include "keys.h"

#include <X11/keysym.h>

namespace win32::detail {
namespace {

// Virtual keys that windows.h leaves out but Windows sends all the same.
constexpr UINT kVkCapital = 0x14;
constexpr UINT kVkSnapshot = 0x2C;
constexpr UINT kVkLWin = 0x5B;
constexpr UINT kVkApps = 0x5D;
constexpr UINT kVkNumpad0 = 0x60;
constexpr UINT kVkMultiply = 0x6A;
constexpr UINT kVkAdd = 0x6B;
constexpr UINT kVkSubtract = 0x6D;
constexpr UINT kVkDecimal = 0x6E;
constexpr UINT kVkDivide = 0x6F;
constexpr UINT kVkNumLock = 0x90;
constexpr UINT kVkScroll = 0x91;
constexpr UINT kVkOem1 = 0xBA;       // ;:
constexpr UINT kVkOemPlus = 0xBB;    // =+
constexpr UINT kVkOemComma = 0xBC;   // ,<
constexpr UINT kVkOemMinus = 0xBD;   // -_
constexpr UINT kVkOemPeriod = 0xBE;  // .>
constexpr UINT kVkOem2 = 0xBF;       // /?
constexpr UINT kVkOem3 = 0xC0;       // `~
constexpr UINT kVkOem4 = 0xDB;       // [{
constexpr UINT kVkOem5 = 0xDC;       // \|
constexpr UINT kVkOem6 = 0xDD;       // ]}
constexpr UINT kVkOem7 = 0xDE;       // '"

// Codes for keys that Windows tells apart on the keypad: Key_5 gives 0x60 + 5 = 0x65 instead of
// '5'. Returns 0 for the rest, such as Enter and the arrows, which sends the caller on to the
// ordinary tables.
UINT KeypadKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return kVkNumpad0 + static_cast<UINT>(key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk:
      return kVkMultiply;
    case Qt::Key_Plus:
      return kVkAdd;
    case Qt::Key_Minus:
      return kVkSubtract;
    // Some layouts type a comma with the keypad's decimal key, so both characters give one code.
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return kVkDecimal;
    case Qt::Key_Slash:
      return kVkDivide;
    default:
      return 0;
  }
}

}  // namespace

// Tries the keypad, then the contiguous ranges, then the switch. The keypad has to come first
// because digits and signs occur in both sets: Key_Plus is kVkAdd with the keypad modifier and
// kVkOemPlus without it.
UINT VirtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::KeypadModifier) {
    // A 0 falls through, so the keypad's Home still becomes VK_HOME.
    if (UINT vk = KeypadKey(key)) return vk;
  }
  // Letter keys have one code whatever the Shift state; upper or lower case is not carried in the
  // result.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>('0' + (key - Qt::Key_0));
  // Both sides number the function keys without gaps, so the offset carries over: F5 is VK_F1 + 4.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab, but it is the same physical key.
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Return:
    // Qt names the keypad's key Enter and the main one Return; both share one virtual key.
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Pause:
      return VK_PAUSE;
    case Qt::Key_Print:
      return kVkSnapshot;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return VK_MENU;
    // Left and right are not told apart: either Super key gives the left Windows key's code.
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
      return kVkLWin;
    case Qt::Key_Menu:
      return kVkApps;
    case Qt::Key_CapsLock:
      return kVkCapital;
    case Qt::Key_NumLock:
      return kVkNumLock;
    case Qt::Key_ScrollLock:
      return kVkScroll;
    // The US layout's shifted digits.
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    // Only an asterisk without the keypad modifier gets here, since KeypadKey has already taken
    // the other; it is Shift+8.
    case Qt::Key_Asterisk:
      return '8';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_ParenRight:
      return '0';
    // Punctuation keys, plain and shifted.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return kVkOem1;
    case Qt::Key_Equal:
    // Likewise the main keyboard's plus, on the key that types = without Shift.
    case Qt::Key_Plus:
      return kVkOemPlus;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return kVkOemComma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return kVkOemMinus;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return kVkOemPeriod;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return kVkOem2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return kVkOem3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return kVkOem4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return kVkOem5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return kVkOem6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return kVkOem7;
    default:
      return 0;
  }
}

// Not a full inverse of VirtualKeyFromQtKey: Shift, Control, Alt, the Windows and menu keys and
// the three lock keys have no entry and give 0. A caller has to take 0 as no key. Values outside
// the ranges and the switch end the same way.
unsigned long KeysymFromVirtualKey(UINT vk) {
  // Uses the lowercase symbols, which are what the keys give without Shift: 'C' becomes XK_a + 2,
  // that is XK_c.
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  // VK_F1 + 23 is F24, the same upper end as in VirtualKeyFromQtKey.
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return XK_F1 + (vk - VK_F1);
  // Keypad digits keep symbols of their own, so 0x65 becomes XK_KP_5 and not XK_5.
  if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9) return XK_KP_0 + (vk - kVkNumpad0);
  switch (vk) {
    case VK_ESCAPE:
      return XK_Escape;
    case VK_TAB:
      return XK_Tab;
    case VK_BACK:
      return XK_BackSpace;
    case VK_RETURN:
      // Names the main Return key only; the keypad's Enter has a different symbol, which this
      // function does not return.
      return XK_Return;
    case VK_SPACE:
      return XK_space;
    case VK_INSERT:
      return XK_Insert;
    case VK_DELETE:
      return XK_Delete;
    case VK_PAUSE:
      return XK_Pause;
    case kVkSnapshot:
      return XK_Print;
    case VK_HOME:
      return XK_Home;
    case VK_END:
      return XK_End;
    case VK_LEFT:
      return XK_Left;
    case VK_UP:
      return XK_Up;
    case VK_RIGHT:
      return XK_Right;
    case VK_DOWN:
      return XK_Down;
    case VK_PRIOR:
      return XK_Prior;
    case VK_NEXT:
      return XK_Next;
    case kVkMultiply:
      return XK_KP_Multiply;
    case kVkAdd:
      return XK_KP_Add;
    case kVkSubtract:
      return XK_KP_Subtract;
    case kVkDecimal:
      return XK_KP_Decimal;
    case kVkDivide:
      return XK_KP_Divide;
    // From here on each key gives its unshifted US symbol. A colon thus goes to kVkOem1 and comes
    // back as XK_semicolon, so Shift has to be carried separately.
    case kVkOem1:
      return XK_semicolon;
    case kVkOemPlus:
      return XK_equal;
    case kVkOemComma:
      return XK_comma;
    case kVkOemMinus:
      return XK_minus;
    case kVkOemPeriod:
      return XK_period;
    case kVkOem2:
      return XK_slash;
    case kVkOem3:
      return XK_grave;
    case kVkOem4:
      return XK_bracketleft;
    case kVkOem5:
      return XK_backslash;
    case kVkOem6:
      return XK_bracketright;
    case kVkOem7:
      return XK_apostrophe;
    default:
      return 0;
  }
}

}  // namespace win32::detail
