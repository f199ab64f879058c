// The open pad's working journal over its life: what is typed or changed reaches the journal
// file beside the raw record file within seconds, written on the workers so that typing never
// waits for the disk; a save or a close deletes it; an open offers the one a crash left.
#pragma once

#include <string>

#include "pad/journal.h"

namespace qm {

// A page edit, or a command that may have changed notes: restarts the idle timer, and starts
// the burst timer at the first change since the last write. Nothing while no pad is
// journalled.
void JournalChanged();
// kTimerJournalIdle or kTimerJournalBurst: both stop, and the notes of now (the page folded
// in as StorePage would) go to the workers when they differ from the last written.
void JournalTick();

// An open is about to replace the store: the pad that was open is journalled no more.
void StopJournal();
// After an open's load of rawPath: base is the store as loaded (its image and CRC-32). A
// journal beside it that holds changes is offered: Yes applies them (the journal stays until
// the next save), No sets it aside as name + ".old". One that does not read is set aside
// without a word, one without changes is deleted. Then the pad is journalled.
void OfferJournal(const std::string& rawPath, JournalBase base);
// A save wrote image into the padfile: the journal goes, image is the new base.
void JournalSaved(const std::string& image);
// Save As moved the pad to rawPath, image written: the old pad's journal goes, and the pad is
// journalled beside its new raw record file.
void JournalSavedAs(const std::string& rawPath, const std::string& image);
// A normal close: the journal goes and the pad is journalled no more.
void CloseJournal();

// Returns once every write handed to the workers is done.
void WaitForJournal();
// The keeper's record back to no pad (ResetProgramState).
void ResetJournalKeeper();

}  // namespace qm
