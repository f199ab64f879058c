// Padfiles: the ZIP-packed raw record file, its names, and opening, saving and closing pads.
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

// Operations that can fail return whether they did their work, and have reported the failure
// themselves. consequence, when given, is added to the error box: what the caller does not
// do because of the failure.
// False when nothing was opened (refused, failed, or a text file in the table of contents).
bool OpenPadFile(const std::string& path);
// reportMissing: a raw record file that does not exist is reported (it is not when the
// extraction that should have made it has already been reported). False when no whole record
// was read; the store is then left as it was.
// image: the raw record file's bytes when the caller has just written them (not read again).
bool LoadPad(const std::string& rawPath, bool reportMissing = true, const std::string* image = nullptr);
bool SavePad(const std::string& consequence = std::string());
// A packing of the raw record file's bytes made while they were written (see SavePad).
struct PackedPad {
  std::string data, packed;
  zip::Error packing = zip::Error::kOk;
};
bool ArchivePad(const std::string& rawPath, const std::string& consequence = std::string(),
                const PackedPad* prepared = nullptr);
// image, when given, receives the bytes extracted (empty on failure).
bool ExtractPad(const std::string& padfilePath, std::string* image = nullptr);
void OpenCommand();
bool SaveCommand();
void NewPad();
void SavePadAs();
void ClosePad();
// The no-pad state; deleteRawFile false keeps a raw record file the program did not make.
void LeavePadState(bool deleteRawFile);

// Timer 4 tick of the archive progress animation.
void ArchiveProgressTick();
// Timer 5: the one-shot archiving of a new pad.
void NewPadArchiveTick();
// Timer 6: the Please wait countdown.
void PleaseWaitTick();

}  // namespace qm
