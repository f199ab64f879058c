// The note page's texts in the status bar.
#include "notebook/page.h"

#include "pad/pad.h"
#include "platform/platform.h"
#include "shell/lang.h"

namespace qm {

void UpdateCharCount() {
  if (Notebook().view != ViewMode::kPage) return;
  Kernel& k = *Sys().kernel;
  std::string count = k.ByteSizeText(int64_t(Sys().page->Text().size()));
  Sys().window->SetStatusText(0, count + " / " + k.ByteSizeText(kPageLimit) +
                                     Tr(" in this note", " dans cette note"));
}

std::string ClockText() {
  Kernel& k = *Sys().kernel;
  return k.FormatDate("dddd',' dd MMMM yyyy") + " (" + k.FormatTime("HH':'mm") + ")";
}

}  // namespace qm
