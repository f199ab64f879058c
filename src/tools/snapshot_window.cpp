// The Snapshot window: press on the crosshair, drag it over a window or control, release, and
// the area of what lies under the pointer is saved as a BMP in the program folder.
#include "tools/snapshot_window.h"

#include "platform/dialog_rows.h"
#include "base/ids.h"
#include "ui/lang.h"
#include "ui/report.h"
#include "ui/tool_window.h"
#include "tools/screen_capture.h"

namespace qm {

namespace {

using namespace snapshot_window;

// Lets the user drag a crosshair onto a window and saves a picture of that window's area. A press
// on the crosshair captures the mouse and sets dragging_; the release goes to Take, which finds
// the target under the pointer and passes it to SaveSnapshot. Idle restores the resting look,
// while the callers end the drag and give the mouse back. When another program's window becomes
// involved in an activation, the drag ends without a picture.
const char* IdleText() {
  return Tr("Click and hold left mouse button on crosshair.", "Click Gauche sur la croix\r\net maintenir appuyé.");
}

// Writes the area beside the final name first, so a failed write keeps an earlier snapshot.
bool SaveSnapshot(const ScreenRect& area, const std::string& path) {
  std::vector<uint16_t> pixels;
  std::string bmp;
  // A failed capture or encoding ends without a message; errors are shown for the writing of the
  // file.
  if (!Sys().screen->CaptureScreen(area, pixels)) return false;
  if (!EncodeBmp16(area.right - area.left, area.bottom - area.top, pixels, bmp)) return false;
  std::string temp = path + ".tmp";
  FileSystem& files = *Sys().files;
  if (!files.WriteFile(temp, bmp) || !files.ReplaceFile(temp, path)) {
    // Fetched before the temporary file is deleted, because that call may change the last error.
    uint32_t code = Sys().kernel->LastError();
    files.DeleteFile(temp);
    ShowErrorInfo(code, path, Tr("No snapshot was saved.", "Aucune capture n'a été enregistrée."));
    return false;
  }
  return true;
}

class SnapshotWindow : public ToolWindow, public DialogHandler {
 public:
  void OnInit(DialogHost& d) override {
    d.SetBitmap(kCrosshair, "TGET1");
    d.Frame()->SetTopmost(true);
    d.CenterOnScreen();
  }

  void OnCommand(DialogHost& d, int id) override {
    if (id == kEscape) {
      d.Close(0);
    } else if (id == kCrosshair && !dragging_) {
      d.Capture()->SetCrosshair(true);
      d.Capture()->MovePointerToControl(kCrosshair, 15, 18);
      d.SetBitmap(kCrosshair, "TGET2");
      d.SetText(kLabel, Tr("Now drag over a window or control.",
                           "Déplacer le curseur sur une fenêtre\r\nou un contrôle."));
      // With the mouse captured, the release reaches OnLeftButtonUp even when the pointer is over
      // another window.
      d.Capture()->CaptureMouse(true);
      dragging_ = true;
    }
  }

  // Without a drag this is a click on the window's own surface: nothing to take.
  void OnLeftButtonUp(DialogHost& d) override {
    if (!dragging_) return;
    // Idle comes first because it resets the label; after Take it would wipe out the name of the
    // saved file.
    Idle(d);
    Take(d);
    dragging_ = false;
    d.Capture()->CaptureMouse(false);
  }

  void OnActivate(DialogHost& d, bool, bool otherIsOurs) override {
    // Activation among the program's own windows, such as an error message from Take, does not
    // cancel the drag.
    if (!dragging_ || otherIsOurs) return;
    Idle(d);
    dragging_ = false;
    d.Capture()->CaptureMouse(false);
  }

  void OnDestroy(DialogHost&) override {
    host_ = nullptr;
    dragging_ = false;
    Closed();
  }

 protected:
  void Create() override {
    host_ = Sys().window->ShowModelessDialog(Layout(), *this);
    if (!host_) Closed();
  }
  void Flash() override {
    if (host_) host_->Frame()->Flash(6, 500);
  }

 private:
  static DialogLayout Layout() {
    DialogLayout l;
    l.caption = "Snapshot";
    l.width = 245, l.height = 40;
    l.pixels = true;
    l.icon = "Snapshot";
    RowStyle bold{kTahoma8Bold, ColorRole::kButton};
    l.controls = {
        EscapeRow(kEscape),
        Control(bold, kCrosshair, ControlKind::kBitmap, "TGET1", {5, 1, 32, 32}, kNotify),
        Control(bold, kLabel, ControlKind::kLabel,
                TrUi("Click and hold left mouse button on crosshair.", "Clicker gauche et maintenir sur la\r\ncroix."),
                {44, 1, 240, 40}),
    };
    return l;
  }

  static void Idle(DialogHost& d) {
    d.Capture()->SetCrosshair(false);
    d.SetBitmap(kCrosshair, "TGET1");
    d.SetText(kLabel, IdleText());
  }

  // The label names the file once it is on disk.
  static void Take(DialogHost& d) {
    ScreenTools& screen = *Sys().screen;
    // The stamp is taken before the capture and the writing, so the name tells the time of the
    // release.
    std::string stamp = FileTimeStamp(screen.UtcNow());
    int x = 0, y = 0;
    screen.CursorPos(x, y);
    ScreenRect base;
    std::vector<ScreenRect> descendants;
    if (!screen.WindowsAt(x, y, base, descendants)) return;
    ScreenRect target = PickTarget(x, y, base, descendants);
    // An empty rectangle has no pixels to save; the label then stays at the idle text.
    if (target.right <= target.left || target.bottom <= target.top) return;
    if (!SaveSnapshot(target, Sys().kernel->ProgramFolder() + stamp + ".bmp")) return;
    d.SetText(kLabel, std::string(Tr("Bitmap saved as :\r\n", "Bitmap enregistrée sous :\r\n")) + stamp + ".bmp");
  }

  DialogHost* host_ = nullptr;
  bool dragging_ = false;
};

// One object for the whole run, so opening the tool again meets the same host_ and drag state.
SnapshotWindow& Tool() {
  static SnapshotWindow tool;
  return tool;
}

}  // namespace

void OpenSnapshot() { Tool().Open(); }

}  // namespace qm
