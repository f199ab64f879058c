// The text export dialog: notes to text files.
#pragma once

#include <string>

#include "platform/platform.h"

namespace qm {

// Command kCmdExport, toolbar Export.
void ShowExportDialog();
DialogLayout ExportLayout();

// A page number as a box holds it: leading digits (a fraction rounds), saturating far above
// any page; 0 when there is no number.
int ParsePageNumber(const std::string& text);
// [ExportDir] as a real folder: empty or ".\" is the program folder, ".\rest" lies inside it.
std::string ResolveExportDir(const std::string& dir);
// The file of a page: the folder, a "\" when it has none, a blank, the number, ".txt".
std::string ExportFileName(const std::string& folder, int page);
// What the file of page n (1..50) holds, taken from a raw record image: the text up to its
// first zero byte and at most 32767 bytes, then CR LF. A record not in the image whole is an
// empty note, as the table of contents shows it.
std::string ExportedNoteBytes(const std::string& raw, int page);
// Writes pages first..last (within 1..50) of the raw record file into folder, each through a
// temporary file; reports every failure with the error-info box and returns the files written.
int ExportPages(const std::string& rawPath, const std::string& folder, int first, int last);

}  // namespace qm
