// The client interfaces whose events this layer does not deliver over Qt WebEngine: a client may
// derive from them and return them from its getters, and Qt WebEngine's own behaviour applies
// (context menus, file dialogs, downloads, dragging, find, focus, geolocation, JavaScript
// dialogs, keyboard and windowed rendering).
#pragma once

#include "cef_base.h"

class CefContextMenuHandler : public virtual CefBase {};
class CefDialogHandler : public virtual CefBase {};
class CefDownloadHandler : public virtual CefBase {};
class CefDragHandler : public virtual CefBase {};
class CefFindHandler : public virtual CefBase {};
class CefFocusHandler : public virtual CefBase {};
class CefGeolocationHandler : public virtual CefBase {};
class CefJSDialogHandler : public virtual CefBase {};
class CefKeyboardHandler : public virtual CefBase {};
class CefRenderHandler : public virtual CefBase {};
