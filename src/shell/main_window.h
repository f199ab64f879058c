// What the main window is made of: menus, accelerators, toolbars, layout and painting.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace qm {

std::vector<MenuEntry> MainMenuBar(bool english);
std::vector<Accelerator> MainAccelerators();
ToolbarLayout Toolbar1(bool english);
ToolbarLayout Toolbar2(bool english);
// The list's context menu (kCtxInsertNote to kCtxCompact).
std::vector<MenuEntry> ListContextMenu(bool english);

// Builds the controls' initial state, the menu bar, accelerators and both toolbars.
void BuildMainWindow();
void LayoutMainWindow();
void PaintToolbarBand(Canvas& canvas, int width);
void PaintEmptyWindow(Canvas& canvas, int right, int bottom);

}  // namespace qm
