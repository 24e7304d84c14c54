#pragma once
// Resource, command and control ids shared by the program's layers and its resource tables.
#include "model/chord_marks.h"

namespace ids {

// Frames, menus, accelerators and templates.
inline constexpr unsigned kMainFrame = 128;    // menu, accelerators, icon, title string
inline constexpr unsigned kChordWindow = 129;  // chord-window menu, icon, template string
inline constexpr unsigned kAboutDialog = 100;
inline constexpr unsigned kMaterialDialog = 132;
inline constexpr unsigned kChordBarTemplate = 102;
inline constexpr unsigned kKeyboardBarTemplate = 104;
inline constexpr unsigned kNoteBarTemplate = 108;

// Bars.
inline constexpr unsigned kChordBar = 103;
inline constexpr unsigned kKeyboardBar = 105;
inline constexpr unsigned kNoteBar = 109;

// Controls.
inline constexpr int kChordList = 1018;
inline constexpr int kKeyboardPicture = 1022;
inline constexpr int kFirstDot = 2000;  // dots 2000 to 2035, one per key
inline constexpr int kDotCount = kKeyboardKeys;
inline constexpr int kNoteField = 1024;

// Commands.
inline constexpr unsigned kFirstRoot = 1400;  // roots 1400 to 1411
inline constexpr unsigned kLastRoot = 1411;
inline constexpr unsigned kFirstPointMode = 3000;  // point modes 3000 to 3002
inline constexpr unsigned kLastPointMode = 3002;
inline constexpr unsigned kMaterial = 32772;
inline constexpr unsigned kToggleChordBar = 32773;
inline constexpr unsigned kToggleKeyboardBar = 32775;
inline constexpr unsigned kToggleNoteBar = 32776;
inline constexpr unsigned kShowNotes = 32777;  // never handled, always disabled

// Bitmaps.
inline constexpr unsigned kBoardBitmap = 1300;
inline constexpr unsigned kRomanMarkBitmap = 137;
inline constexpr unsigned kArabicMarkBitmap = 1301;
inline constexpr unsigned kNoteMarkBitmap = 1302;
inline constexpr unsigned kKeyboardBitmap = 145;
inline constexpr unsigned kDotBitmap = 146;
inline constexpr unsigned kSplashBitmap = 110;

// Strings.
inline constexpr unsigned kBitmapError = 30000;

// Instrument dialog controls.
inline constexpr int kStringsField = 1012;
inline constexpr int kStringsSpin = 1017;
inline constexpr int kFretsField = 1013;
inline constexpr int kFretsSpin = 1018;
inline constexpr int kFirstTuningList = 1000;  // lists 1000 to 1011
inline constexpr int kPresetList = 1020;

}  // namespace ids

namespace ids {
// Status-bar texts of the note field's refusals.
inline constexpr unsigned kNoteTooLong = 30010;
inline constexpr unsigned kNoteNotStorable = 30011;
// Why the note on screen is not in the file, and a note shown with stand-ins for broken bytes.
inline constexpr unsigned kNoteNotSaved = 30012;
inline constexpr unsigned kNoteNotSavedReadOnly = 30013;
inline constexpr unsigned kNoteNotSavedDiskFull = 30014;
inline constexpr unsigned kNoteNotSavedUnreadable = 30015;
inline constexpr unsigned kNoteBrokenBytes = 30016;
inline constexpr unsigned kNoteLoading = 30022;
// A settings file that exists but cannot be read at start-up: the file's name follows.
inline constexpr unsigned kFileNotAFile = 30017;
inline constexpr unsigned kFileNoPermission = 30018;
inline constexpr unsigned kFileLinkLoop = 30019;
inline constexpr unsigned kFileUnreadable = 30021;
}  // namespace ids

namespace ids {
// The instrument dialog's message for a string whose tuning is not chosen.
inline constexpr unsigned kTuningMissing = 30020;
}  // namespace ids

namespace ids {
// Sound: the chord strummed (a block while no shape is shown), the chord as a block, the board
// position right-clicked, the keyboard bar's tones.
inline constexpr unsigned kPlayStrum = 32840;
inline constexpr unsigned kPlayBlock = 32841;
inline constexpr unsigned kPlayPosition = 32842;
inline constexpr unsigned kPlayKeyboard = 32843;
// Why nothing sounds.
inline constexpr unsigned kSoundNoSoundFont = 30040;
inline constexpr unsigned kSoundBadSoundFont = 30041;
inline constexpr unsigned kSoundNoAudioDevice = 30042;
inline constexpr unsigned kSoundNoPlayer = 30043;
}  // namespace ids

namespace ids {
// The chord window's right-click menu (a menu resource of one popup), and the commands of the
// sheet of all open chord windows.
inline constexpr unsigned kChordWindowPopup = 130;
inline constexpr unsigned kSheetPrint = 32790;
inline constexpr unsigned kSheetPreview = 32791;
inline constexpr unsigned kSheetExport = 32792;
// The message for a sheet that could not be saved (%1: the file's name).
inline constexpr unsigned kSheetNotSaved = 30030;
// A sheet's header line (%1 the instrument, %2 strings, %3 frets, %4 the tuning), and the file
// types it is saved as.
inline constexpr unsigned kSheetHeader = 30031;
inline constexpr unsigned kSheetPdfFiles = 30032;
inline constexpr unsigned kSheetSvgFiles = 30033;
inline constexpr unsigned kSheetPngFiles = 30034;
// The board's zoom: fit to the window, then 1 to 4 times (kZoomFit + n), one step up and down.
inline constexpr unsigned kZoomFit = 32810;
inline constexpr unsigned kFirstZoom = 32811;
inline constexpr unsigned kLastZoom = 32814;
inline constexpr unsigned kZoomIn = 32815;
inline constexpr unsigned kZoomOut = 32816;
// The board mirrored for a left hand.
inline constexpr unsigned kLeftHanded = 32820;
}  // namespace ids

namespace ids {
// Chord shapes in the chord window: stepping through the chord's shapes, leaving them, showing
// the chord named from picked frets, and the right-click menu's list of the first shapes.
inline constexpr unsigned kNextShape = 33101;
inline constexpr unsigned kPreviousShape = 33102;
inline constexpr unsigned kEndShapes = 33103;
inline constexpr unsigned kShowPickedChord = 33104;
inline constexpr unsigned kFirstShapeItem = 33110;  // shapes 1 to kShapeItems
inline constexpr unsigned kShapeItems = 12;
inline constexpr unsigned kLastShapeItem = kFirstShapeItem + kShapeItems - 1;
// Status-bar texts of a shown shape and of picked frets.
inline constexpr unsigned kShapeStatus = 30050;
inline constexpr unsigned kNoShapes = 30051;
inline constexpr unsigned kPickedChord = 30052;
inline constexpr unsigned kPickedNoChord = 30053;
inline constexpr unsigned kPickedNothing = 30054;
}  // namespace ids
