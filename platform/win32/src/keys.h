// Windows virtual-key codes for Qt's keys, and X11 key symbols for virtual keys. Pure
// functions; any thread.
#pragma once

#include <windows.h>

#include <Qt>

namespace win32::detail {

// The virtual key of a Qt key event, or 0 when Windows has no code for it. Shifted symbols of
// the US layout ('!', '{', ...) give the key they are on, as a virtual key names a key and not
// a character.
UINT VirtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers);

// The X11 key symbol (XK_*) of a virtual key, or 0 when there is none here.
unsigned long KeysymFromVirtualKey(UINT vk);

}  // namespace win32::detail
