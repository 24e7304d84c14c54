#pragma once
// Frame windows, control bars and the multiple-document interface, for code that uses them
// together.
#include "framework/control_bars.h"
#include "framework/frame_wnd.h"
#include "framework/ids.h"
#include "framework/mdi.h"
