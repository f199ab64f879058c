// Builders for dialog control tables: one call per row, with its traits named.
#pragma once

#include <string>
#include <utility>

#include "platform/platform.h"

namespace qm {

// Where a control sits: dialog units, or pixels when the layout says so.
struct Box {
  int x, y, width, height;
};

// A builder trait besides the control's own (kGroupStart, kReadOnly, ...): text and
// background colours swap while the pointer is over the control.
constexpr unsigned kHover = 1u << 16;

// The font and colour role that rows of one dialog share.
struct RowStyle {
  DialogFont font;
  ColorRole colors;
};

inline DialogControl Control(const RowStyle& style, int id, ControlKind kind, std::string text, Box box,
                             unsigned traits = 0) {
  return {id,          kind,       std::move(text), box.x,       box.y, box.width, box.height,
          style.font,  style.colors, (traits & kHover) != 0, traits & ~kHover};
}

// The invisible button that lets Esc close the dialog; first in every table.
inline DialogControl EscapeRow(int id) { return {id, ControlKind::kHiddenButton, "Escape Close", 0, 0, 0, 0}; }

// An etched separator line, which takes no font or colours.
inline DialogControl LineRow(int id, Box box) {
  return {id, ControlKind::kEtchedLine, "", box.x, box.y, box.width, box.height};
}

}  // namespace qm
