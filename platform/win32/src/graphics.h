// Whether Qt starts with OpenGL, decided before Qt starts.
#pragma once

namespace win32::detail {

// True when the user turned Qt's OpenGL off himself (QT_XCB_GL_INTEGRATION=none). Everywhere
// else Qt starts with OpenGL, also on a machine with no graphics device, where that OpenGL is
// Mesa's software rasterizer: the engine runs WebGL on it and draws canvas games many times
// faster than on its own no-GPU path, which has no WebGL at all.
bool UserTurnedOpenGlOff();

}  // namespace win32::detail
