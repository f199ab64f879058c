// The rule every tool window keeps (contacts, password generator, recorder, snapshot, loupe):
// one instance at a time; a second open flashes the one that is open; closing gives the main
// window back.
#pragma once

#include "platform/platform.h"

namespace qm {

class ToolWindow {
 public:
  virtual ~ToolWindow() = default;
  // Creates the window, or flashes and raises the one already open.
  void Open();
  // Called by the window once it has closed (or by Create when it could not open): forgets it
  // and activates the main window with the focus on its view.
  void Closed(bool activateMain = true);
  bool IsOpen() const { return open_; }

 protected:
  // Builds and shows the window, modeless, owned by the main window.
  virtual void Create() = 0;
  // Flashes the open window's caption and brings it to the front.
  virtual void Flash() = 0;

 private:
  bool open_ = false;
};

// A tool window that is one modeless dialog: its table and its handler, which calls Gone from
// its OnDestroy.
class DialogToolWindow : public ToolWindow {
 public:
  DialogToolWindow(DialogLayout (*layout)(), DialogHandler& handler) : layout_(layout), handler_(handler) {}
  void Gone();

 protected:
  void Create() override;
  // Six times at 500 ms.
  void Flash() override;

 private:
  DialogLayout (*layout_)();
  DialogHandler& handler_;
  DialogHost* host_ = nullptr;
};

}  // namespace qm
