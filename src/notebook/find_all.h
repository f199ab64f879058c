// Find in all notes: the search over every note of the pad and the texts its window shows.
// Plain logic; the window is find_all_window.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The most rows the list shows; the hits beyond are counted in one last row.
constexpr int kFindAllRowCap = 1000;

struct FindAllHit {
  int note = 0;     // 1 to 50
  int at = 0;       // byte offset of the hit in the text searched
  int ordinal = 0;  // the hit's place among the hits of its note, from 0
};

struct FindAllResult {
  std::vector<FindAllHit> hits;  // the first hits in note order, at most the cap
  int total = 0;                 // every hit, listed or not
  int notes = 0;                 // the notes with a hit
};

// The next hit at or after from, or npos. Letter case folds as code page 1252 lowers it
// (accented capitals included) unless matchCase; hits do not overlap when searched from the
// end of the one before.
size_t NextHitIn(std::string_view text, std::string_view search, bool matchCase, size_t from);
// The offset of a note's hit by its ordinal, or npos when the text has fewer hits.
size_t NthHitIn(std::string_view text, std::string_view search, bool matchCase, int ordinal);

// Searches texts[0] as note 1 and so on; an empty search finds nothing.
FindAllResult FindInNotes(const std::vector<std::string_view>& texts, std::string_view search, bool matchCase,
                          int cap = kFindAllRowCap);

// A list row: its text and the part of it that shows the found text.
struct FindAllRow {
  std::string text;
  int markStart = 0, markLength = 0;
};

// " 7 : Shopping  -  ...the line around the hit...": the note's number and title as the
// table shows them (a long title cut), then the hit's line, cut around the hit. A hit that
// runs past its line end is marked up to it.
FindAllRow HitRow(int note, const std::string& title, std::string_view text, size_t at, size_t length);
// The last row when the hits do not all fit: "and 57 more".
std::string MoreRowText(int more, bool english);
// "12 hits in 5 notes", "1 hit in 1 note"; "12 résultats dans 5 notes", "1 résultat dans 1 note".
std::string CountText(int hits, int notes, bool english);

}  // namespace qm
