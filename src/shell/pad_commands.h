// Opening, saving, creating and closing padfiles: the use cases behind the commands, with
// their boxes, the status bar's reports and the archive progress. The steps on the disk are
// pad/padfile.h's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pad/padfile.h"

namespace qm {

// Operations that can fail return whether they did their work, and have reported the failure
// themselves. consequence, when given, is added to the error box: what the caller does not
// do because of the failure.

// What the store holds when another padfile is opened: the open pad's notes, saved before
// they are replaced, or notes already saved (a new pad is being made).
enum class BeforeOpen { kSaveOpenPad, kNothingToSave };
// False when nothing was opened (refused, failed, or a text file in the table of contents).
bool OpenPadFile(const std::string& path, BeforeOpen before = BeforeOpen::kSaveOpenPad);
// reportMissing: a raw record file that does not exist is reported (it is not when the
// extraction that should have made it has already been reported). False when no whole record
// was read; the store is then left as it was.
// image: the raw record file's bytes when the caller has just written them (not read again).
// reportOther false: no failure is told, since it follows one already told (the padfile's).
// storeIsImage: set to whether the store now holds image byte for byte.
bool LoadPad(const std::string& rawPath, bool reportMissing = true, const std::string* image = nullptr,
             bool reportOther = true, bool* storeIsImage = nullptr);
// Saves the open pad into its padfile and removes its raw record file, as leaving the pad
// does (exit, another padfile, a new one, the encryption tool). True when no pad is open.
bool SavePad(const std::string& consequence = std::string());
// The same, with the consequence that fits the error code that stopped the save.
using ConsequenceOf = std::function<std::string(uint32_t error)>;
bool SavePad(const ConsequenceOf& consequence);
// The Save command: the same, keeping the raw record file for the work that goes on.
bool SaveCommand();
void OpenCommand();
void NewPad();
void SavePadAs();
void ClosePad();
// The no-pad state; deleteRawFile false keeps a raw record file the program did not make.
void LeavePadState(bool deleteRawFile);

// The archive progress animation in the status bar's first part; endText replaces it there
// when it is over.
struct ArchiveProgress {
  int percent = 0;
  std::string endText;
};
ArchiveProgress& Progress();
void StartArchiveProgress(const std::string& endText);
// A tick of kTimerArchiveProgress.
void ArchiveProgressTick();

}  // namespace qm
