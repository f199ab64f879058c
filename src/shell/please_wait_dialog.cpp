// The Please wait dialog: a countdown of two seconds with the new pad's animation, the padfile
// made at its first second, and a button that ends it only once the padfile is there.
#include "shell/please_wait_dialog.h"

#include <string>

#include "appearance/theme.h"
#include "base/ids.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "ui/lang.h"

namespace qm {

namespace {

using namespace please_wait_dialog;

constexpr unsigned kTick = 1000, kMakeDelay = 1000;
constexpr int kCountdownSeconds = 2;

class PleaseWaitDialog : public DialogHandler {
 public:
  explicit PleaseWaitDialog(const std::function<bool()>& make) : make_(make) {}

  void OnInit(DialogHost& d) override {
    NotebookState& nb = Notebook();
    if (nb.noPad) {
      EnterPadState();
      // The dialog stands over the new pad's table of contents, not over a blank list.
      const ThemeColorSet& c = ThemeColors();
      ColorList& list = *Sys().list;
      list.SetRedraw(false);
      list.Clear();
      list.SetColors(c.ListBack, c.ListText, c.ListHighlight, c.ListHighlightText);
      for (int row = 0; row < kNoteCount; ++row) list.AddRow(TocLine(row + 1, ""), PlainRowColor(row));
      list.SetRedraw(true);
    }
    if (nb.view == ViewMode::kPage) {
      nb.view = ViewMode::kToc;
      ShowView();
    }
    d.PlayAnimation(kAnimation, "NEW_PAD");
    d.Center();
    d.UseIconTitleFont(kCountdown);
    d.UseIconTitleFont(kText);
    d.Enable(kCountdown, false);
    d.SetTimer(kTimerNewPadArchive, kMakeDelay);
    d.SetTimer(kTimerPleaseWait, kTick);
  }

  void OnTimer(DialogHost& d, int id) override {
    if (id == kTimerNewPadArchive) {
      d.KillTimer(kTimerNewPadArchive);
      state_ = make_() ? State::kMade : State::kFailed;
      if (state_ == State::kFailed) {
        d.KillTimer(kTimerPleaseWait);
        d.Close(0);
      } else if (countdown_ <= 0) {
        Ready(d);
      }
    } else if (id == kTimerPleaseWait) {
      --countdown_;
      d.SetText(kCountdown, "(  " + std::to_string(countdown_) + " )");
      if (countdown_ > 0) return;
      d.KillTimer(kTimerPleaseWait);
      if (state_ == State::kMade) Ready(d);
    }
  }

  void OnCommand(DialogHost& d, int id) override {
    // Esc and the close box would leave a half-made pad: only the button ends the dialog.
    if (id != kCountdown || state_ != State::kMade || countdown_ > 0) return;
    d.Close(1);
  }

 private:
  enum class State { kMaking, kMade, kFailed };

  void Ready(DialogHost& d) {
    d.SetText(kText, Tr("Your padfile is ready !\r\npress [Space] to use it.",
                        "Votre bloc-notes est prêt !\r\nPresser [Espace] pour l'utiliser."));
    d.SetText(kCountdown, "&Okay");
    d.Enable(kCountdown, true);
    d.Focus(kCountdown);
    d.StopAnimation(kAnimation);
  }

  const std::function<bool()>& make_;
  State state_ = State::kMaking;
  int countdown_ = kCountdownSeconds;
};

}  // namespace

DialogLayout PleaseWaitLayout() {
  bool en = InterfaceEnglish();
  return DialogLayout{
      TrUi("Please wait", "Patientez SVP"), 220, 94, false,
      {{kCountdown, ControlKind::kDefaultButton, "( 2 )", 80, 67, 70, 22},
       {kText, ControlKind::kCenteredLabel,
        TrUi("Please wait :\r\n building new file ...", "Un moment :\r\n Création du fichier ..."),
        en ? 40 : 45, 25, 164, 38},
       {kAnimation, ControlKind::kAnimation, "", 10, 20, 32, 32}}};
}

bool ShowPleaseWaitDialog(const std::function<bool()>& make) {
  PleaseWaitDialog handler(make);
  return Sys().window->RunModalDialog(PleaseWaitLayout(), handler) == 1;
}

}  // namespace qm
