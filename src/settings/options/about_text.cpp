// The About page's scrolling text.
#include "settings/options/about_text.h"

#include "ui/lang.h"

namespace qm {

namespace {

// Builds, colours, paints and scrolls the About text. The table below supplies each line in two
// languages, AboutLines picks one, and PaintAboutText draws the result at an offset that
// NextAboutOffset moves between paints. The blanks are a line's only indentation, since painting
// starts each at the same x.
struct Line {
  int enBlanks;
  const char* en;
  int frBlanks;
  const char* fr;
};

// Row positions matter: AboutLineColor tints by index, and NextAboutOffset wraps by the row count,
// 23. Adding or moving a row means changing both.
const Line kLines[23] = {
    {22, "Quillmarks v1.0.4.6", 22, "Quillmarks v1.0.4.6"},
    {28, "", 28, ""},
    {10, "Features: create and store notes and lists, ", 3, "Fonctions: création et stockage de notes, Marques"},
    {0, " \"urgent\" and \"completed\" flags for task management. ", 3,
     "\"urgent\" et \"complété\" pour la gestion des tâches."},
    {13, "Tiny executable (crunched with UPX)", 13, "Petit éxécutable (compressé avec UPX), "},
    {26, "Portable by design, ", 27, "Portable par défaut, "},
    {25, "Small RAM footprint, ", 25, "Faible empreinte RAM, "},
    {24, "Stay resident in tray. ", 21, "Reste résident dans le tray. "},
    {28, "", 28, ""},
    {19, "_______________________", 19, "_________________________"},
    {28, "", 28, ""},
    {6, "This program uses the following components :", 11, "Le programme utilise ces composants :"},
    {28, "", 28, ""},
    {31, "AESCmd 32bits", 31, "AESCmd 32bits"},
    {26, "LAME 32bits 3.99.5", 27, "LAME 32bits 3.99.5"},
    {18, "CAB10 Dynamic Link Library", 18, "CAB10 Dynamic Link Library"},
    {28, "KPX controls pak", 29, "KPX controls pak"},
    {24, "Common controls pak", 25, "Common controls pak"},
    {28, "", 28, ""},
    {19, "_______________________", 19, "_________________________"},
    {28, "", 28, ""},
    {17, "Keep your notes with you.", 14, "Gardez vos notes avec vous."},
    {28, "", 28, ""},
};

}  // namespace

std::vector<std::string> AboutLines() {
  std::vector<std::string> lines;
  bool en = English();
  for (const Line& l : kLines) lines.push_back(std::string(size_t(en ? l.enBlanks : l.frBlanks), ' ') + (en ? l.en : l.fr));
  return lines;
}

Color AboutLineColor(int line, Color pageText) {
  uint32_t red = pageText & 0xFF, green = (pageText >> 8) & 0xFF, blue = (pageText >> 16) & 0xFF;
  if (line >= 13 && line <= 17) green += 100;
  if (line == 21) red += 100;
  // Parts are joined with OR, not added. A green of 200 raised to 300 leaves 44 in its byte and
  // sets blue's lowest bit, which changes nothing if blue is odd.
  return (blue << 16) | (green << 8) | red;
}

void PaintAboutText(Canvas& canvas, const std::vector<std::string>& lines, int offset, int width,
                    int height, Color text, Color back) {
  // Clears the previous frame first, or the moved text would smear over it.
  canvas.FillRect(0, 0, width, height, back);
  int lineHeight = canvas.TextHeight(kAboutFont);
  for (size_t i = 0; i < lines.size(); ++i) {
    int y = i == 0 ? offset : lineHeight * int(i) + offset + 2;
    canvas.Text(1, y, lines[i], AboutLineColor(int(i), text), kAboutFont);
  }
}

int NextAboutOffset(int offset, int lineHeight, int boxHeight) {
  --offset;
  // With lineHeight 10 and boxHeight 85, -229 steps to -230 and becomes 85, so the text re-enters
  // from below.
  if (offset <= -23 * lineHeight) offset = boxHeight;
  return offset;
}

}  // namespace qm
