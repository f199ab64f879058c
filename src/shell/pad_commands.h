// Opening, saving, creating and closing padfiles: the use cases behind the commands, with
// their boxes, the status bar's reports and the Please wait dialog.
#pragma once

#include <string>

#include "pad/padfile.h"

namespace qm {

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
