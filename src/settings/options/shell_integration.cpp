// The padfile association and the autostart shortcut.
#include "settings/options/shell_integration.h"

#include <utility>

#include "ui/lang.h"
#include "ui/report.h"

namespace qm {

namespace {

const char kHandler[] = "qmzFileHandler";
const char kIconFile[] = "QMZ.ico";
const char kShortcut[] = "Quillmarks.lnk";

std::string ClassesName(const std::string& key) { return "HKEY_CLASSES_ROOT\\" + key; }

bool Failed(uint32_t hresult) { return (hresult & 0x80000000u) != 0; }

// A COM failure that wraps a Windows error (FACILITY_WIN32) has that error's text.
uint32_t TextCode(uint32_t hresult) {
  return (hresult & 0xFFFF0000u) == 0x80070000u ? (hresult & 0xFFFFu) : hresult;
}

bool IsFile(const std::string& path) {
  uint32_t attributes = Sys().files->GetAttributes(path);
  return attributes != kInvalidAttributes && !(attributes & kAttrDirectory);
}

const char* NotAssociated() {
  return Tr("The padfile association is not complete.", "L'association des blocs-notes est incomplète.");
}

// Deletes a key unless it is gone already or something else still keeps keys below it.
uint32_t DeleteKeyIfBare(const std::string& key);

// What stood in the registry before an association was written, so that a failure midway
// can give back exactly that: the keys that existed and each value's previous data.
// The keys an attempt may create, deepest first: the association's own and the system's
// "Applications" above them, which a registry without it gets from the first value.
std::vector<std::string> KeysMade() {
  std::vector<std::string> keys = AssociationKeys();
  keys.push_back("Applications");
  return keys;
}

struct ClassesBefore {
  std::vector<bool> keyExisted;  // by KeysMade()
  std::vector<std::pair<bool, std::string>> values;  // by AssociationValues(): existed, data
  bool iconExisted = false;
};

ClassesBefore ReadClassesBefore(const std::vector<ClassesValue>& values, const std::string& iconPath) {
  ClassesBefore before;
  for (const std::string& key : KeysMade()) {
    int subkeys = 0;
    before.keyExisted.push_back(Sys().shell->CountClassesSubkeys(key, subkeys) != kErrorFileNotFound);
  }
  for (const ClassesValue& v : values) {
    std::string data;
    const bool existed = Sys().shell->QueryClassesValue(v.key, v.name, data) == 0;
    before.values.push_back({existed, data});
  }
  before.iconExisted = IsFile(iconPath);
  return before;
}

// Undoes the first `written` values, then removes the keys and the icon file this attempt
// made. Best effort: the box that follows shows what is left.
void UndoAssociation(const std::vector<ClassesValue>& values, size_t written, const ClassesBefore& before,
                     const std::string& iconPath) {
  for (size_t i = written; i-- > 0;) {
    if (before.values[i].first) Sys().shell->SetClassesValue(values[i].key, values[i].name, before.values[i].second);
    else Sys().shell->DeleteClassesValue(values[i].key, values[i].name);
  }
  const std::vector<std::string> keys = KeysMade();
  for (size_t i = 0; i < keys.size(); ++i)
    if (!before.keyExisted[i]) DeleteKeyIfBare(keys[i]);
  if (!before.iconExisted) Sys().files->DeleteFile(iconPath);
}

bool MakeAssociation() {
  std::string iconPath = Sys().kernel->ProgramFolder() + kIconFile;
  const std::vector<ClassesValue> values = AssociationValues();
  const ClassesBefore before = ReadClassesBefore(values, iconPath);
  std::string icon;
  uint32_t code = Sys().shell->ResourceData(kIconFileResourceType, kIconFileResourceId, icon);
  if (code == 0 && !Sys().files->WriteFile(iconPath, icon)) code = Sys().kernel->LastError();
  if (code != 0) {
    UndoAssociation(values, 0, before, iconPath);
    ShowErrorInfo(code, iconPath, NotAssociated());
    return IsAssociated();
  }
  for (size_t i = 0; i < values.size(); ++i) {
    code = Sys().shell->SetClassesValue(values[i].key, values[i].name, values[i].data);
    if (code != 0) {
      // A half-made association would open padfiles with parts of it: none of it stays.
      UndoAssociation(values, i, before, iconPath);
      ShowErrorInfo(code, ClassesName(values[i].key), NotAssociated());
      return IsAssociated();
    }
  }
  Sys().window->MessageBox(Tr("QMZ Filetype registered for Quillmarks !",
                              "Fichiers de type QMZ associés avec Quillmarks !"),
                           Tr("Padfiles association", "Association bloc-notes"), kMbInfoOk);
  return true;
}

uint32_t DeleteKeyIfBare(const std::string& key) {
  int subkeys = 0;
  uint32_t code = Sys().shell->CountClassesSubkeys(key, subkeys);
  if (code == kErrorFileNotFound) return 0;
  if (code != 0 || subkeys > 0) return code;
  code = Sys().shell->DeleteClassesKey(key);
  return code == kErrorFileNotFound ? 0 : code;
}

bool RemoveAssociation() {
  if (Sys().window->MessageBox(Tr("Remove the registry entries ?", "Supprimer les entrées du registre ?"),
                               Tr("Disable association", "Désactiver association"),
                               kMbInfoYesNo) != kIdYes)
    return true;
  // ".qmz" is left alone once another program has taken the extension over.
  std::string handler;
  uint32_t code = Sys().shell->QueryClassesValue(".qmz", "", handler);
  if (code != 0 && code != kErrorFileNotFound) {
    ShowErrorInfo(code, ClassesName(".qmz"), NotAssociated());
    return IsAssociated();
  }
  bool ours = code == 0 && handler == kHandler;
  const char* consequence = Tr("The padfile association was not removed completely.",
                               "L'association des blocs-notes n'a pas été entièrement supprimée.");
  for (const std::string& key : AssociationKeys()) {
    if (!ours && key.compare(0, 4, ".qmz") == 0) continue;
    code = DeleteKeyIfBare(key);
    if (code != 0) {
      ShowErrorInfo(code, ClassesName(key), consequence);
      return IsAssociated();
    }
  }
  std::string iconPath = Sys().kernel->ProgramFolder() + kIconFile;
  if (!Sys().files->DeleteFile(iconPath)) {
    code = Sys().kernel->LastError();
    if (code != kErrorFileNotFound) ShowErrorInfo(code, iconPath, consequence);
  }
  return IsAssociated();
}

}  // namespace

std::string AssociationCommand() {
  return "\"" + Sys().kernel->ProgramFolder() + "Quillmarks.exe\" \"%1\"";
}

std::vector<ClassesValue> AssociationValues() {
  std::string command = AssociationCommand();
  return {
      {"Applications\\Quillmarks.exe\\shell\\Open\\Command", "", command},
      {".qmz", "PerceivedType", "archive"},
      {".qmz", "Content Type", "text/plain"},
      {".qmz", "", kHandler},
      {".qmz\\OpenWithProgIDs", "qmzfile", ""},
      {".qmz\\PersistentHandler", "", "{5e941d80-bf96-11cd-b579-08002b30bfeb}"},
      {kHandler, "", "padfile"},
      {"qmzFileHandler\\DefaultIcon", "", Sys().kernel->ProgramFolder() + kIconFile},
      {"qmzFileHandler\\Shell\\Open\\Command", "", command},
  };
}

const std::vector<std::string>& AssociationKeys() {
  static const std::vector<std::string> keys = {
      "Applications\\Quillmarks.exe\\shell\\Open\\Command",
      "Applications\\Quillmarks.exe\\shell\\Open",
      "Applications\\Quillmarks.exe\\shell",
      "Applications\\Quillmarks.exe",
      ".qmz\\OpenWithProgIDs",
      ".qmz\\PersistentHandler",
      ".qmz",
      "qmzFileHandler\\DefaultIcon",
      "qmzFileHandler\\Shell\\Open\\Command",
      "qmzFileHandler\\Shell\\Open",
      "qmzFileHandler\\Shell",
      "qmzFileHandler",
  };
  return keys;
}

ShellLink AutostartLink() {
  std::string folder = Sys().kernel->ProgramFolder();
  ShellLink link;
  link.target = folder + "Quillmarks.exe";
  link.workingDirectory = folder;
  link.description = "Quillmarks For Windows !";
  // A full path: a bare file name is not found by the shell when it draws the shortcut.
  link.iconFile = link.target;
  link.iconIndex = kProgramIconIndex;
  return link;
}

bool IsAssociated() {
  std::string type;
  return Sys().shell->QueryClassesValue(".qmz", "PerceivedType", type) == 0 && type == "archive";
}

bool AutostartShortcutExists() {
  std::string folder;
  return Sys().shell->StartupFolder(false, folder) == 0 && !folder.empty() &&
         IsFile(folder + "\\" + kShortcut);
}

bool ToggleAssociation(bool checked) { return checked ? MakeAssociation() : RemoveAssociation(); }

bool ToggleAutostart() {
  const char* notEnabled = Tr("Autostart is not enabled.", "Auto-démarrage non activé.");
  std::string folder;
  if (Sys().shell->StartupFolder(false, folder) == 0 && !folder.empty() &&
      IsFile(folder + "\\" + kShortcut)) {
    std::string path = folder + "\\" + kShortcut;
    if (Sys().window->MessageBox(Tr("Remove the Startup shortcut ?", "Supprimer le raccourci de démarrage ?"),
                                 Tr("Disable Autostart", "Désactiver auto-démarrage"),
                                 kMbInfoYesNo) != kIdYes)
      return true;
    if (!Sys().files->DeleteFile(path)) {
      ShowErrorInfo(Sys().kernel->LastError(), path,
                    Tr("Autostart stays enabled.", "L'auto-démarrage reste activé."));
      return AutostartShortcutExists();
    }
    Sys().window->MessageBox(Tr("Autostart is disabled.", "Auto-démarrage désactivé."),
                             Tr("Shortcut erased !", "Raccourci supprimé !"), kMbInfoOk);
    return false;
  }

  uint32_t code = Sys().shell->StartupFolder(true, folder);
  if (code != 0 || folder.empty()) {
    ShowErrorInfo(code ? code : 3, Tr("Startup folder", "Dossier Démarrage"), notEnabled);
    return false;
  }
  std::string path = folder + "\\" + kShortcut;
  std::vector<uint32_t> steps = Sys().shell->CreateShellLink(AutostartLink(), path);
  uint32_t failure = steps.size() == size_t(kLinkSteps) ? 0 : 0x80004005u;  // E_FAIL
  for (uint32_t hr : steps)
    if (Failed(hr)) {
      failure = hr;
      break;
    }
  if (failure != 0) {
    ShowErrorInfo(TextCode(failure), path, notEnabled);
    return AutostartShortcutExists();
  }
  // This report has one text for both languages.
  Sys().window->MessageBox("Okay ! Shortcut has been \r\nadded To your Startup folder.",
                           "Autostart enabled.", kMbInfoOk);
  return true;
}

}  // namespace qm
