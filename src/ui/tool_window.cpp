// The single-instance rule of the tool windows.
#include "ui/tool_window.h"
#include "ui/behaviours.h"

#include "pad/pad.h"
#include "ui/shell_state.h"

namespace qm {

void ToolWindow::Open() {
  if (open_) {
    Flash();
    return;
  }
  open_ = true;  // before Create: a window that closes while it is made calls Closed
  Create();
}

void ToolWindow::Closed(bool activateMain) {
  if (!open_) return;
  open_ = false;
  // A window hidden in the notification area stays there.
  if (activateMain && !Shell().inTray) ActivateMainWindow();
}

void DialogToolWindow::Create() {
  host_ = Sys().window->ShowModelessDialog(layout_(), handler_);
  if (!host_) Closed();
}

void DialogToolWindow::Flash() {
  if (host_) host_->Frame()->Flash(6, 500);
}

void DialogToolWindow::Gone() {
  host_ = nullptr;
  Closed();
}

}  // namespace qm
