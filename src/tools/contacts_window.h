// The contacts tool window and its file Contacts.dat.
#pragma once

namespace qm {

// Command kCmdContacts.
void OpenContacts();

}  // namespace qm
