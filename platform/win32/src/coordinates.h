// The program's coordinates (Windows': the primary monitor from 0,0, a scaled window's own
// pixels) against Qt's. Main thread only.
#pragma once

#include "registry.h"

#include <windows.h>

#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

namespace win32::detail {

// Coordinates: Qt's are those of the X screen, in which the primary monitor may lie anywhere;
// the program's are Windows', where the primary monitor starts at 0,0. The layer translates at
// its boundary, so the program's "centred on the work area" and "full screen from 0,0" land on
// the monitor the desktop names primary.
QScreen* PrimaryScreen();
QPoint DesktopOrigin();  // the primary monitor's top-left in Qt's coordinates
QPoint ToProgram(QPoint qt);
QPoint FromProgram(QPoint program);

// A scaled window (SetWindowScale): the program's sizes and offsets in it, its children and the
// windows it owns and places over it are its own pixels; on the screen each takes `scale`
// pixels. Positions of a scaled top-level window are the program's screen coordinates; those of
// a window that shares its owner's scale are scaled about the owner's corner, so that an offset
// from the owner lands where the owner's drawing has that point. All of these are the identity
// (with ToProgram/FromProgram for screen positions) for an unscaled window.
double ScaleOf(const RecordPtr& record);
QSize QtSize(const RecordPtr& record, QSize program);
QSize ProgramSize(const RecordPtr& record, QSize qt);
QPoint QtFromClient(const RecordPtr& record, QPoint client);
QPoint ClientFromQt(const RecordPtr& record, QPointF qt);
QRect QtFromClientRect(const RecordPtr& record, const QRect& client);  // rounded outwards
QRect ClientFromQtRect(const RecordPtr& record, const QRect& qt);      // rounded outwards
// A top-level window's position: the program's screen coordinates and Qt's.
QPoint QtPosOfTopLevel(const RecordPtr& record, QPoint program);
QPoint ProgramPosOfTopLevel(const RecordPtr& record, QPoint qt);
// A point in Qt's global coordinates, in the program's screen coordinates as the window
// `record` (or its top-level window) sees the screen, and back.
QPoint ProgramFromQtGlobal(const RecordPtr& record, QPoint qt);
// Where the program's rectangle for a window (screen coordinates for a top-level window, the
// parent's client coordinates for a child) lies for Qt, and back.
QRect QtGeometry(const RecordPtr& record, const QRect& program);
QRect ProgramGeometry(const RecordPtr& record);

// A top-level window's rectangle in Qt's global coordinates, also for an embedded one (whose
// widget's own geometry is relative to its owner's).
QRect GlobalGeometry(const RecordPtr& record);
void SetGlobalGeometry(const RecordPtr& record, const QRect& global);

// The screen position of a widget's top-left corner.
QPoint ScreenOrigin(const QWidget* widget);

QRect ToQRect(const RECT& rect);
RECT ToRect(const QRect& rect);

}  // namespace win32::detail
