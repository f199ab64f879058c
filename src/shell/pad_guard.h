// What keeps leaving a pad or saving it from losing notes: the changes since the last save or
// open (Close asks before it discards them), and the version of the padfile that another
// program left on disk (kept under a name of its own before a save writes over it).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pad/padfile_stamp.h"

namespace qm {

struct SavedPad {
  // The store as the padfile holds it, from the last open or save; empty when the padfile
  // does not hold the store's notes (recovered from a working copy, or unreadable).
  std::string image;
  // The file a save writes over (ArchivePathFor(rawPath)) and its stamp, from the same moment.
  std::string stampPath;
  PadfileStamp stamp;
  // The copy made for the save at hand, until the save has been told of.
  std::string keptCopy;
};
SavedPad& LastSaved();

// After an open that loaded the pad from rawPath: the store is what the padfile holds when
// storeIsPadfile, else every note counts as changed until a save.
void RememberOpenedPad(const std::string& rawPath, bool storeIsPadfile);
// The same from an open that holds the store's image already, and the stamp of readPath from
// the bytes it read (nullptr when it read none): used when readPath is the file a save writes
// over, else that file's stamp is read from the disk.
void RememberOpenedPad(const std::string& rawPath, bool storeIsPadfile, const std::string& image,
                       const std::string& readPath, const PadfileStamp* readStamp);
// The store no longer is what the padfile holds (notes recovered into it after the open).
void ForgetSavedNotes();

// Whether leaving the pad now would lose anything: a note's text, state or place differs
// from the padfile's, or the page holds an edit not yet in its note. Moving the caret,
// scrolling, selecting and viewing notes change nothing.
bool PadHasChanges();

// Close: with changes, asks whether to save them first (Yes saves, and a failed save keeps the
// pad open; No discards them; Cancel keeps the pad as it is).
void CloseCommand();

// Before a save writes over the padfile of rawPath: when another program has changed that file
// since the last open or save, keeps its version as a conflict copy. False when the copy could
// not be made: that is reported (with consequence) and the padfile must not be written.
bool KeepPadfileChangedElsewhere(const std::string& rawPath,
                                 const std::function<std::string(uint32_t)>& consequence);
// After that save: saved with the image written, the stamp and the notes are the padfile's
// now; a conflict copy kept for it is told of in a box (not while the session ends).
void PadfileSaveDone(const std::string& rawPath, bool saved, const std::string& image);

}  // namespace qm
