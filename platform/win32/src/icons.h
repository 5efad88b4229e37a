// LoadIconW: icons compiled into the executable as Qt resources, behind stable HICONs.
//
// Any thread may load an icon; the icons live until ReleaseIcons (the layer's end), so an
// HICON stays valid as long as windows may use it.
#pragma once

#include "registry.h"

namespace win32::detail {

// The Qt resource path of an icon resource: ":/win32/icons/<id>.png" (or .svg).
QString IconResourcePath(LPCWSTR name);

// Gives the window's widget the big icon of WM_SETICON (the small one when there is none).
void ApplyWindowIcon(const RecordPtr& record);

void ReleaseIcons();

}  // namespace win32::detail
