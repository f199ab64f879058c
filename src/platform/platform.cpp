// The one platform instance the program runs on.
#include "platform/platform.h"

namespace qm {

Platform& Sys() {
  static Platform platform;
  return platform;
}

static int modalDepth = 0;

int ModalDepth() { return modalDepth; }
ModalLoop::ModalLoop() { ++modalDepth; }
ModalLoop::~ModalLoop() { --modalDepth; }

}  // namespace qm
