// Padfiles: the paths of the open pad, the rules of their names, the packing of a save.
#pragma once

#include "pad/zip_codec.h"

#include <string>

namespace qm {

struct PadPaths {
  std::string padfilePath;  // full path of the padfile last opened or created
  std::string folder;       // folder of the padfile, with a trailing "\"
  std::string padfileName;  // file name of the padfile (the archive name after a save)
  std::string rawPath;      // raw record file of the open pad; empty when none
  // A padfile that could not be read while the notes came from the raw record file beside
  // it; the first save over it keeps it as name + ".bad". Empty otherwise.
  std::string unreadablePadfile;
  bool skipSave = false;
  bool keepForSave = false;
  bool keepForSaveAs = false;
  int archiveDirection = 0;  // 0 extraction, 1 archiving
  int progress = 0;          // archive progress animation, percent
};
PadPaths& Pads();

// Names rules.
std::string WorkingName(const std::string& fileName);       // "my.notes.qmz" -> "my."
std::string RawPathFor(const std::string& padfilePath);     // folder + working name + "qmn"
std::string ArchivePathFor(const std::string& rawPath);     // folder + name to first "." + "qmz"
// Splits at the last "\": folder (with the "\") and file name.
void SplitPath(const std::string& path, std::string& folder, std::string& name);

constexpr const char* kPadFilter = "Quillmarks zipped Pad (*.qmz)|*.qmz|All Files (*.*)|*.*||";

// A packing of the raw record file's bytes made while they were written (see SavePad).
struct PackedPad {
  std::string data, packed;
  zip::Error packing = zip::Error::kOk;
};

}  // namespace qm
