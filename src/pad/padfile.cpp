// The padfile paths of the open pad and the rules of their names.
#include "pad/padfile.h"

namespace qm {

PadPaths& Pads() {
  static PadPaths paths;
  return paths;
}

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  size_t slash = path.rfind('\\');
  if (slash == std::string::npos) {
    folder.clear();
    name = path;
  } else {
    folder = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
  }
}

std::string WorkingName(const std::string& fileName) {
  size_t dot = fileName.find('.');
  return dot == std::string::npos ? std::string() : fileName.substr(0, dot + 1);
}

std::string RawPathFor(const std::string& padfilePath) {
  std::string folder, name;
  SplitPath(padfilePath, folder, name);
  return folder + WorkingName(name) + "qmn";
}

std::string ArchivePathFor(const std::string& rawPath) {
  std::string folder, name;
  SplitPath(rawPath, folder, name);
  return folder + WorkingName(name) + "qmz";
}

}  // namespace qm
