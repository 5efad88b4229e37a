// Where windows are and whether they show: the shared work of ShowWindow, SetWindowPos,
// SetWindowPlacement and the style bits, in three parts. Main thread only.
#pragma once

#include "coordinates.h"
#include "show_state.h"
#include "work_area.h"
