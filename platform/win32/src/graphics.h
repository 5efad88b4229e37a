// Whether Qt starts with OpenGL, decided before Qt starts.
#pragma once

namespace win32::detail {

// True when the user turned Qt's OpenGL off himself (QT_XCB_GL_INTEGRATION=none). Everywhere
// else Qt starts with OpenGL, also on a machine with no graphics device, where that OpenGL is
// Mesa's software rasterizer: the engine runs WebGL on it and draws canvas games many times
// faster than on its own no-GPU path, which has no WebGL at all.
bool UserTurnedOpenGlOff();

// Tunes Mesa's software rasterizer (llvmpipe) for the engine's WebGL, where the user has not set
// the same variables himself; other OpenGL drivers do not read them. Mesa reads them once, for
// the first OpenGL context: before the application object exists, which makes one to share.
//
// Its "linear" path for simple 2D shaders costs a browser's WebGL more than it gives: with it
// off, a PixiJS 8 scene's first frame came in half the time (1.9-2.4 s -> 0.9-1.2 s on Qt
// WebEngine 6.4, 1.8-2.6 s -> 1.0-1.1 s on 6.8) and on 6.4 its frames took a third of the CPU,
// with three.js and Phaser's WebGL as before (bench/README.md).
void TuneSoftwareRasterizer();

}  // namespace win32::detail
