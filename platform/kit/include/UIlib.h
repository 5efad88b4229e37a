// The window kit: skinned windows built from XML skin files (format: skin/README.md), drawn with
// Qt, made and driven through the Windows API of platform/win32.
#pragma once

#include <windows.h>

#include "kit/dui_string.h"
#include "kit/notify.h"
#include "kit/control.h"
#include "kit/containers.h"
#include "kit/label.h"
#include "kit/message_map.h"
#include "kit/paint_manager.h"
#include "kit/skin_builder.h"
#include "kit/window_wnd.h"
#include "kit/window_impl_base.h"
