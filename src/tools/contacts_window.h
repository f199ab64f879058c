// The contacts tool window and its file Contacts.dat.
#pragma once

#include "platform/platform.h"

namespace qm {

// Command kCmdContacts.
void OpenContacts();

// The window's table, for tests.
DialogLayout ContactsLayout();

}  // namespace qm
