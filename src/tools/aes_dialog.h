// The AES front-end dialog: encrypts and decrypts padfiles with the user's AESCmd.exe.
#pragma once

namespace qm {

// Command kCmdAesCrypt, after the pad was saved and closed.
void ShowAesDialog();

}  // namespace qm
