// Padfiles: the ZIP-packed raw record file, its names, and opening, saving and closing pads.
#pragma once

#include <string>

namespace qm {

struct PadPaths {
  std::string padfilePath;  // full path of the padfile last opened or created
  std::string folder;       // folder of the padfile, with a trailing "\"
  std::string padfileName;  // file name of the padfile (the archive name after a save)
  std::string rawPath;      // raw record file of the open pad; empty when none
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

void OpenPadFile(const std::string& path);
void LoadPad(const std::string& rawPath);
void SavePad();
void ArchivePad(const std::string& rawPath);
void ExtractPad(const std::string& padfilePath);
void OpenCommand();
void SaveCommand();
void NewPad();
void SavePadAs();
void ClosePad();

// The standard failure report: the system's text for the last error, "Error Info :".
void ShowErrorInfo();
// Timer 4 tick of the archive progress animation.
void ArchiveProgressTick();
// Timer 5: the one-shot archiving of a new pad.
void NewPadArchiveTick();
// Timer 6: the Please wait countdown.
void PleaseWaitTick();

}  // namespace qm
