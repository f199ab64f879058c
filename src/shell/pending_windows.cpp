// Windows that are not built yet: their commands open nothing for now.

namespace qm {


}  // namespace qm
