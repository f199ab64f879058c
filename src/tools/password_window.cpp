// The Password Generator tool window: Generate and Copy.
#include "tools/password_window.h"

#include "appearance/theme.h"
#include "platform/dialog_rows.h"
#include "base/ids.h"
#include "ui/lang.h"
#include "ui/report.h"
#include "ui/tool_window.h"
#include "tools/password_draw.h"

namespace qm {

namespace {

using namespace password_window;

// Keeps no state of its own: the password lives only in the edit box, where Generate puts it and
// Copy picks it up.
class PasswordHandler : public DialogHandler {
 public:
  void OnInit(DialogHost& d) override { d.CenterOnScreen(); }
  void OnCommand(DialogHost& d, int id) override;
  void OnDestroy(DialogHost& d) override;
};

DialogToolWindow& Tool() {
  static PasswordHandler handler;
  static DialogToolWindow tool(PasswordLayout, handler);
  return tool;
}

void PasswordHandler::OnCommand(DialogHost& d, int id) {
  switch (id) {
    case kEscape: d.Close(kIdCancel); break;
    case kGenerate: {
      std::string password;
      // The random source may be absent, so the pointer is tested before it is used. On either
      // failure the box keeps its earlier text, and the message says that nothing was made.
      if (!Sys().random || !GeneratePassword(*Sys().random, password)) {
        ShowErrorInfo(Sys().kernel->LastError(), "",
                      Tr("No password was made.", "Aucun mot de passe n'a été créé."));
        return;
      }
      d.SetText(kPassword, password);
      break;
    }
    case kCopy:
      // Copies what the box holds at this moment, not a remembered result of the last Generate.
      if (!Sys().desktop->PutClipboardText(d.Text(kPassword)))
        ShowErrorInfo(Sys().kernel->LastError(), "", Tr("Nothing was copied.", "Rien n'a été copié."));
      break;
    default: break;
  }
}

void PasswordHandler::OnDestroy(DialogHost&) {
  Tool().Gone();
}

}  // namespace

// Handed to the tool as a function and built anew at each call, so the language of the texts and
// the page colours are those in force at that time.
DialogLayout PasswordLayout() {
  RowStyle buttons{kTahoma8Bold, ColorRole::kButton};
  RowStyle field{kTahoma8Bold, ColorRole::kInput};
  DialogLayout l;
  l.caption = TrUi("Password Generator", "Générateur Mot de Passe");
  l.pixels = true;
  // The client area: the box and the buttons reach y 60 and need their margin below.
  l.width = 300;
  // The box (10 + 50) and the Copy button (38 + 22) both end at y 60, which leaves 15 pixels below
  // them. Moving either one down means raising this too.
  l.height = 75;
  l.icon = "Password";
  l.inputText = ThemeColors().PageText;
  l.inputBack = ThemeColors().PageBack;
  l.controls = {
      EscapeRow(kEscape),
      Control(field, kPassword, ControlKind::kMultiLineEdit, "", {18, 10, 180, 50}, kHover | kGroupStart),
      Control(buttons, kGenerate, ControlKind::kButton, TrUi("&Generate", "&Générer"), {214, 10, 70, 22}, kHover),
      Control(buttons, kCopy, ControlKind::kButton, TrUi("&Copy", "&Copier"), {213, 38, 70, 22}, kHover),
  };
  return l;
}

void OpenPasswordGenerator() { Tool().Open(); }

}  // namespace qm
