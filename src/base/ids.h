// The program's fixed numbers: commands, toolbar buttons, controls, timers, notification
// codes and dialog controls, each named once. Plain constants only, so the end-to-end tests
// (MinGW, beside <windows.h>) include it as the program and the unit tests do.
#pragma once

namespace qm {

// Menu bar, accelerator and drop-down commands.
constexpr int kCmdNewPad = 10007;
constexpr int kCmdOpen = 10008;
constexpr int kCmdProperties = 10009;
constexpr int kCmdClose = 10010;
constexpr int kCmdSave = 10011;
constexpr int kCmdSaveAs = 10012;
constexpr int kCmdPrint = 10013;
constexpr int kCmdOptions = 10014;
constexpr int kCmdExit = 10015;
constexpr int kCmdUndo = 10016;
constexpr int kCmdCut = 10017;
constexpr int kCmdCopy = 10018;
constexpr int kCmdPaste = 10019;
constexpr int kCmdSelectAll = 10020;
constexpr int kCmdTimestamp = 10021;
constexpr int kCmdFind = 10022;
constexpr int kCmdReplace = 10023;
constexpr int kCmdViewNote = 10024;
constexpr int kCmdToc = 10025;
constexpr int kCmdPreviousNote = 10026;
constexpr int kCmdNextNote = 10027;
constexpr int kCmdFont = 10028;
constexpr int kCmdInsertNote = 10029;
constexpr int kCmdRemoveNote = 10030;
constexpr int kCmdMoveUp = 10031;
constexpr int kCmdMoveDown = 10032;
constexpr int kCmdUrgent = 10033;
constexpr int kCmdCompleted = 10034;
constexpr int kCmdCompact = 10035;
constexpr int kCmdAesCrypt = 10036;
constexpr int kCmdContacts = 10037;
constexpr int kCmdLoupe = 10038;
constexpr int kCmdPassword = 10039;
constexpr int kCmdRecorder = 10040;
constexpr int kCmdSnapshot = 10041;
constexpr int kCmdMailAuthor = 10042;
constexpr int kCmdAbout = 10043;
// Recent files 1 to 5: kCmdMruFirst + n - 1.
constexpr int kCmdMruFirst = 10044;
constexpr int kCmdMruLast = 10048;
constexpr int kCmdAutoscroll = 10049;
constexpr int kCmdSizeSmall = 10050;
constexpr int kCmdSizeMedium = 10051;
constexpr int kCmdSizeLarge = 10052;
// The six built-in schemes in the order of kThemeNames (text_rules.h).
constexpr int kCmdThemeClassic = 10053;
constexpr int kCmdThemeDeepsky = 10054;
constexpr int kCmdThemeMidnight = 10055;
constexpr int kCmdThemeOlive = 10056;
constexpr int kCmdThemePeru = 10057;
constexpr int kCmdThemeSunny = 10058;
constexpr int kCmdThemeFirst = kCmdThemeClassic;
constexpr int kCmdThemeLast = kCmdThemeSunny;
constexpr int kCmdUserThemes = 10059;
constexpr int kCmdEnglish = 10060;
constexpr int kCmdFrench = 10061;
// Every mark of the Themes and Lang submenus, which are cleared together.
constexpr int kCmdMarksFirst = kCmdThemeClassic;
constexpr int kCmdMarksLast = kCmdFrench;
constexpr int kCmdSearchToc = 10062;
constexpr int kCmdExport = 10063;
constexpr int kCmdManageRecent = 10064;
constexpr int kCmdFindAll = 10065;
// The block the menu commands are numbered in; its first numbers are not used.
constexpr int kMenuCommandsFirst = 10001;
constexpr int kMenuCommandsLast = kCmdFindAll;

// Context menu commands of the page and of the table of contents.
constexpr int kCtxUndo = 200;
constexpr int kCtxCut = 210;
constexpr int kCtxCopy = 220;
constexpr int kCtxPaste = 230;
constexpr int kCtxSelectAll = 240;
constexpr int kCtxVisitUrl = 250;
constexpr int kCtxInsertNote = 260;
constexpr int kCtxRemoveNote = 270;
constexpr int kCtxMoveUp = 280;
constexpr int kCtxMoveDown = 290;
constexpr int kCtxUrgent = 300;
constexpr int kCtxCompleted = 310;
constexpr int kCtxCompact = 320;
constexpr int kCtxFindAll = 330;
constexpr int kCtxLast = kCtxFindAll;

// Toolbar buttons; a click arrives as a control event with the button's number and code 0.
constexpr int kBtnToc = 2;
constexpr int kBtnPreviousNote = 3;
constexpr int kBtnNextNote = 4;
constexpr int kBtnTimestamp = 5;
constexpr int kBtnFind = 6;
constexpr int kBtnReplace = 7;
constexpr int kBtnEditNote = 8;
constexpr int kBtnUrgent = 9;
constexpr int kBtnCompleted = 10;
constexpr int kBtnFont = 11;
constexpr int kBtnTopmost = 12;
constexpr int kBtnOptions = 13;
constexpr int kBtnHelp = 14;
constexpr int kBtnAbout = 15;
constexpr int kBtnUndo = 16;
constexpr int kBtnCut = 17;
constexpr int kBtnCopy = 18;
constexpr int kBtnPaste = 19;
constexpr int kBtnSelectAll = 20;
constexpr int kBtnInsertNote = 21;
constexpr int kBtnRemoveNote = 22;
constexpr int kBtnMoveUp = 23;
constexpr int kBtnMoveDown = 24;
constexpr int kBtnCompact = 25;
constexpr int kBtnExport = 26;
constexpr int kBtnRecent = 27;  // drop-down
// Images of the Topmost check button in the first toolbar's strip.
constexpr int kImgTopmostOff = 10;
constexpr int kImgTopmostOn = 11;

// Controls of the main window.
constexpr int kListId = 999;     // the table of contents
constexpr int kPageId = 1000;    // the note page
constexpr int kSearchId = 1001;  // the search box under the table of contents
constexpr int kStatusId = 20;
constexpr int kToolbar1Id = 2000;
constexpr int kToolbar2Id = 2001;
// The chevron at the window's edge of a toolbar wider than the window: toolbar id + 2.
constexpr int kChevronOffset = 2;
constexpr int kTrayIconId = 1000;

// Positions in the menu bar.
constexpr int kMenuFile = 0;
constexpr int kMenuEdit = 1;
constexpr int kMenuView = 2;
constexpr int kMenuTable = 3;

// Timers of the main window.
constexpr int kTimerAlphaWatch = 1;
constexpr int kTimerAlphaFade = 2;
constexpr int kTimerClock = 3;
constexpr int kTimerArchiveProgress = 4;
// The Please wait dialog's own: the new padfile made, the countdown.
constexpr int kTimerNewPadArchive = 5;
constexpr int kTimerPleaseWait = 6;
constexpr int kTimerFindFlash = 7;
// The autoscroll cycle: step, then pause, then restart.
constexpr int kTimerScrollPause = 8;
constexpr int kTimerScrollStep = 9;
constexpr int kTimerScrollRestart = 10;
// The working journal: soon after the last change, and at most as long after the first of a burst.
constexpr int kTimerJournalIdle = 11;
constexpr int kTimerJournalBurst = 12;
constexpr int kTimerLast = kTimerJournalBurst;  // timers 0 to this are released at exit
constexpr int kTimerHeldOpens = 9998;           // runs the opens held while a modal loop ran
constexpr int kTimerActivate = 9999;             // one-shot: give the window its focus back

// Notification codes besides the platform's own (kListSelChange, kEditChange, ...).
constexpr int kCodeClick = 0;            // toolbar buttons
constexpr int kCodeSearchEnter = 0xA00;  // search box: Enter, reported by the program (2560)

// Window messages and virtual keys the program names, as Windows numbers them.
constexpr int kMsgTray = 2048;  // the tray icon's callback message
constexpr int kMsgRedrawMenuBar = 2049;  // the menu bar, once its menus' enables are set
constexpr int kWmKeyDown = 0x100;
constexpr int kWmChar = 0x102;
constexpr int kWmLButtonDown = 0x201;
constexpr int kWmLButtonUp = 0x202;
constexpr int kWmRButtonUp = 0x205;
constexpr int kVkBack = 0x08;
constexpr int kVkReturn = 0x0D;
constexpr int kVkControl = 0x11;
constexpr int kVkAlt = 0x12;
constexpr int kVkSpace = 0x20;
constexpr int kVkLeft = 0x25;
constexpr int kVkUp = 0x26;
constexpr int kVkRight = 0x27;
constexpr int kVkDown = 0x28;
constexpr int kVkInsert = 0x2D;
constexpr int kVkDelete = 0x2E;
constexpr int kVkF1 = 0x70;
constexpr int kVkF2 = 0x71;
constexpr int kVkF3 = 0x72;
constexpr int kVkF4 = 0x73;
constexpr int kVkF5 = 0x74;
constexpr int kVkF6 = 0x75;
constexpr int kVkF7 = 0x76;
constexpr int kVkF8 = 0x77;

// Non-client hit-test values of a mouse button press.
enum HitTest : int { kHitCaption = 2, kHitMinButton = 8, kHitMaxButton = 9 };

// Dialog controls, one enum per dialog. Esc and the close box arrive as kIdCancel (2).

namespace find_dialog {
enum Id : int { kIcon = 1, kLabel = 600, kSearch = 601, kNext = 602, kClose = 603, kExact = 604 };
}

namespace replace_dialog {
enum Id : int { kIcon = 1, kLabel = 700, kSearch = 701, kNext = 702, kClose = 703, kExact = 704,
                kWithLabel = 705, kReplacement = 706, kReplace = 707, kReplaceAll = 708 };
}

namespace please_wait_dialog {
enum Id : int { kCountdown = 1, kText = 2, kAnimation = 4 };
}

namespace recent_dialog {
enum Id : int { kList = 1, kUp = 3, kDown = 4, kRemove = 5, kPath = 6, kClose = 7,
                kPathLabel = 8, kPathLine = 9, kFooterLine = 10 };
}

// The snapshot tool window's controls.
namespace snapshot_window {
enum Id : int { kEscape = 2, kCrosshair = 3, kLabel = 4 };
}

// The loupe's screen copy.
constexpr int kTimerLoupe = 0;

// Here id 2 is Record: Esc and the close box reach the window by their own events.
namespace recorder_window {
enum Id : int { kLog = 1, kRecord = 2, kStop = 3, kConvert = 4, kStatusGroup = 5, kStatus = 6, kElapsed = 7,
                kTapeIcon = 8, kAudioCd = 9, kRadio = 10, kPhone = 11, kWavGroup = 12, kWavSpec = 13,
                kWavIcon = 14, kMp3Group = 15, kPreset = 16, kPrevious = 17, kNext = 18, kLameIcon = 19,
                kFolderLabel = 20, kFolder = 21, kBrowse = 22, kFolderLine = 23, kFooterLine = 24,
                kMainPage = 99, kOptionsPage = 100 };
}

namespace export_dialog {
enum Id : int { kLine = 5, kRangeGroup = 6, kFromLabel = 7, kFirst = 8, kFirstSpin = 9, kToLabel = 10,
                kLast = 11, kLastSpin = 12, kFolderGroup = 13, kFolder = 14, kBrowse = 15, kIcon = 16,
                kCount = 17, kStatus = 18, kClose = 4, kProceed = 3 };
}

namespace properties_dialog {
enum Id : int { kIcon = 1, kFacts = 3, kPathLabel = 9, kFolder = 16, kRatio = 17, kFooterLine = 18,
                kMore = 19, kClose = 20, kPathLine = 21 };
}

namespace contacts_window {
enum Id : int { kStatus = 1, kEscape = 2, kList = 3, kTabs = 4, kSave = 5, kModify = 6, kDelete = 7,
                kName = 8, kPhone = 9, kEmail = 10, kWeb = 11, kSearch = 12, kFrame = 13, kLine = 14,
                kPersonIcon = 107, kPhoneIcon = 108, kEmailIcon = 109, kWebIcon = 110 };
}

namespace password_window {
enum Id : int { kEscape = 2, kPassword = 3, kGenerate = 4, kCopy = 5 };
}

namespace user_themes_dialog {
enum Id : int { kSchemeGroup = 1, kEscape = 2, kElements = 3, kPickLabel = 4, kColorsLabel = 5,
                kBackSwatch = 6, kTextSwatch = 7, kName = 8, kSave = 9, kModify = 10, kDelete = 11,
                kApply = 12, kSwatchIcon = 13, kThemeGroup = 14, kTabs = 15, kListGroup = 16,
                kThemes = 17, kThemeIcon = 18 };
}

// The Options window; each page's controls lie in a range of their own (settings/options).
namespace options_dialog {
enum Id : int {
  kTabs = 1, kEscape = 2, kOk = 398, kApply = 399,
  // Main page
  kBehaviour = 400, kOnStartup = 401, kOpenLast = 402, kUseThisPad = 403, kPadFile = 404, kChoosePad = 405,
  kAssociate = 406, kAutostart = 407, kRememberPlace = 408, kCloseToTray = 409, kAlphablend = 410,
  kSticky = 411, kStartInTray = 412, kUseHotkey = 413, kHint = 414,
  // Other page
  kBrowserGroup = 415, kBrowser = 416, kChooseBrowser = 417, kBrowserIcon = 418, kBrowserAlways = 419,
  kHideAtLaunch = 420, kTimestampGroup = 421, kSample = 422, kClockIcon = 423, kSysDate = 424,
  kLongDate = 425, kShortDate = 426, kSysTime = 427, kDateFirst = 428, kTimeFirst = 429,
  // System page
  kEnvironment = 432, kSystemLine = 433, kRamIcon = 434, kMemoryTitle = 435, kDriveIcon = 438,
  kDriveTitle = 439, kDriveFill = 440, kDriveFree = 441, kLoadLabel = 442, kLoadFill = 443, kLoadText = 444,
  kFreeLabel = 445, kFreeFill = 446, kFreeText = 447, kLoadTrack = 448, kFreeTrack = 449, kDriveTrack = 450,
  // About page
  kAppIcon = 502, kTitle = 503, kVersion = 504, kAboutLine1 = 505, kAboutText = 506, kHomepage = 507,
  kAuthorLabel = 508, kAuthorLink = 509, kThanksLabel = 510, kThanks = 511, kAboutLine2 = 512, kCoffee = 513,
  // Every page; the hotkey field takes the "Use global hotkey" box's place while it captures.
  kPageIcon = 616, kHotkey = 1000,
};
}

// The AES front-end. Here id 2 is "Select All": Esc selects every row.
namespace aes_dialog {
enum Id : int { kPassword = 1, kSelectAll = 2, kDeselectAll = 3, kProceed = 4, kClose = 5, kFiles = 6,
                kHome = 7, kPasswordLabel = 8, kFolder = 10, kEncrypt = 11, kDecrypt = 12, kModeLabel = 13,
                kProgress = 14, kFrame = 500, kModeIcon = 501 };
}

// The Find in All Notes window; Enter arrives as kIdOk.
namespace find_all_window {
enum Id : int { kLabel = 3, kSearch = 4, kMatchCase = 5, kCount = 6, kList = 7 };
}

}  // namespace qm
