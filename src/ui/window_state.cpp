/*
 * Holds one process-wide rule; each announced state runs it before returning.
 */
#include "ui/window_state.h"

namespace qm {

static CommandStatesRule g_rule = nullptr;

void SetCommandStatesRule(CommandStatesRule rule) { g_rule = rule; }

void ApplyCommandStates(WindowState state) {
  if (g_rule) g_rule(state);
}

}  // namespace qm
