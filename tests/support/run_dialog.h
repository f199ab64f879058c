// Runs a modal dialog's entry point on the test window with the user's actions, and keeps
// what the dialog showed when the actions were done.
#pragma once

#include <functional>

#include "fake_ui.h"

namespace qm::test {

inline FakeDialog RunDialog(FakeWindow& window, const std::function<void()>& open,
                            const std::function<void(FakeDialog&, DialogHandler&)>& actions) {
  FakeDialog shown;
  window.onDialog = [&](DialogHost& host, DialogHandler& h) {
    auto& d = static_cast<FakeDialog&>(host);
    actions(d, h);
    shown = d;
  };
  open();
  window.onDialog = nullptr;
  return shown;
}

}  // namespace qm::test
