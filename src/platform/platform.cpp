// The one platform instance the program runs on.
#include "platform/platform.h"

namespace qm {

Platform& Sys() {
  static Platform platform;
  return platform;
}

}  // namespace qm
