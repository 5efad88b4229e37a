// CefRenderProcessHandler: the application's hooks inside render processes. Qt WebEngine's render
// processes run its own QtWebEngineProcess, never this program, so nothing here is called.
#pragma once

#include "cef_base.h"

class CefRenderProcessHandler : public virtual CefBase {};
