// The AES front-end dialog: encrypts and decrypts padfiles with the user's AESCmd.exe.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace qm {

constexpr const char* kAesToolName = "AESCmd.exe";

// One argument written so that the C runtime's parser gives it back exactly; quoted when it
// holds a blank, a tab or a quote, is empty, or when always is set.
std::string QuoteArgument(const std::string& argument, bool always = false);
// The input name up to its last "." (all of it without one), then ".aes" or ".qmz".
std::string AesOutputName(const std::string& input, bool encrypt);
// The whole command line: the tool's path, -e or -d, -p and the password, -o and the output.
std::string AesCommandLine(const std::string& toolPath, bool encrypt, const std::string& password,
                           const std::string& input);
// Whether a file name belongs in the list of a mode: its extension is ".qmz" (encrypt) or
// ".aes" (decrypt), letters in any case, and nothing after it.
bool AesListed(const std::string& name, bool encrypt);

enum class AesOutcome {
  kDone,            // output made and checked; the input deleted
  kOutputExisted,   // the output name was taken: nothing run, nothing touched
  kNotStarted,      // the tool could not be started
  kToolFailed,      // non-zero exit, or no usable output; the input kept
  kInputKept,       // the output is good but the input could not be deleted
  kNotPadfile,      // decrypted, but the result does not read as a padfile: both files kept
};
// Runs the tool on one file of folder (with its trailing "\") and applies the rules for its
// result: the input goes only when the tool exited with 0 and left a new, non-empty output
// that (when decrypting) reads as a padfile. A failed run's new output is removed; a
// decryption that is not a padfile is the user's own file and stays, beside its ".aes".
AesOutcome ProcessAesFile(const std::string& folder, const std::string& input, bool encrypt,
                          const std::string& password);

// The bar with centred text drawn over the folder button while files are processed.
void PaintProgressText(Canvas& canvas, int width, int height, const std::string& text, int percent,
                       Color highlight, Color face);

DialogLayout AesLayout();

// Command kCmdAesCrypt, after the pad was saved and closed.
void ShowAesDialog();

}  // namespace qm
