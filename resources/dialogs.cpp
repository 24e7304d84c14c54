// Dialog templates: the three dialog bars of the main window, the instrument dialog and the
// About box. Rectangles are x, y, width, height in dialog units of the template's font. Each text
// has its Japanese form, then its English one; an English rectangle or size, where there is one,
// is the English layout's.
#include <array>

#include "framework/ids.h"
#include "model/chord_library.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"

namespace tavlo_resources {
namespace {

constexpr std::string_view kFont = "ＭＳ Ｐゴシック";
constexpr int kFontPoints = 9;

constexpr unsigned kList = kTabStop | kVScroll;  // drop-down list, not sorted

// Chord bar, template 102: the twelve root buttons and the chord list.
constexpr auto kChordBarControls = [] {
  std::array<ControlTemplate, 13> controls{};
  for (int k = 0; k < 12; ++k) {
    controls[k] = {ControlKind::kPushButton,
                   static_cast<int>(ids::kFirstRoot) + k,
                   RootButtonNames[static_cast<std::size_t>(k)],
                   {},
                   QRect(4 + 15 * k, 1, 15, 15),
                   kTabStop};
  }
  // The height includes the dropped list.
  controls[12] = {
      ControlKind::kComboDropList, ids::kChordList, {}, {}, QRect(185, 2, 103, 194), kList};
  return controls;
}();

// Keyboard bar, template 104: the keyboard picture (bitmap 145, 257 x 36 pixels), then one dot
// (bitmap 146, 8 x 8 pixels) per key of its three octaves, made after the picture so that they
// lie above it. Pictures take their bitmap's size; the rectangles give that size in dialog units.
constexpr auto kKeyboardBarControls = [] {
  constexpr int kDotX[ids::kDotCount] = {
      7,   11,  15,  18,  22,  29,  32,  35,  39,  42,  46,  49,   // lowest octave
      56,  58,  63,  66,  70,  77,  80,  83,  87,  90,  94,  97,   // middle octave
      104, 107, 111, 114, 118, 125, 128, 131, 135, 138, 142, 145,  // highest octave
  };
  std::array<ControlTemplate, 1 + ids::kDotCount> controls{};
  controls[0] = {ControlKind::kPicture, ids::kKeyboardPicture, "145", {}, QRect(5, 0, 147, 24), 0};
  for (int k = 0; k < ids::kDotCount; ++k) {
    const int semitone = k % 12;
    const bool black =
        semitone == 1 || semitone == 3 || semitone == 6 || semitone == 8 || semitone == 10;
    controls[1 + k] = {ControlKind::kPicture,
                       ids::kFirstDot + k,
                       "146",
                       {},
                       QRect(kDotX[k], black ? 9 : 16, 5, 5),
                       0};
  }
  return controls;
}();

// Note bar, template 108: the note of the active chord, wrapping at the field's width.
constexpr ControlTemplate kNoteBarControls[] = {
    {ControlKind::kMultiLineEdit,
     ids::kNoteField,
     {},
     {},
     QRect(5, 1, 287, 39),
     kTabStop | kVScroll},
};

// Instrument dialog, template 132, in tab order. The tuning lists' items are added by the dialog.
constexpr auto kMaterialControls = [] {
  constexpr std::string_view kLowStrings[] = {"１弦", "２弦", "３弦", "４弦", "５弦", "６弦"};
  constexpr std::string_view kHighStrings[] = {"７弦",   "８弦",   "９弦",
                                               "１０弦", "１１弦", "１２弦"};
  constexpr std::string_view kLowStringsEnglish[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
  constexpr std::string_view kHighStringsEnglish[] = {"7th", "8th", "9th", "10th", "11th", "12th"};
  std::array<ControlTemplate, 36> controls{};
  std::size_t n = 0;
  controls[n++] = {ControlKind::kEdit,    ids::kStringsField,    {}, {},
                   QRect(30, 55, 30, 12), kNumberOnly | kTabStop};
  controls[n++] = {ControlKind::kSpin, ids::kStringsSpin, {}, {}, QRect(55, 55, 9, 10), 0};
  controls[n++] = {ControlKind::kEdit,     ids::kFretsField,      {}, {},
                   QRect(115, 55, 30, 12), kNumberOnly | kTabStop};
  controls[n++] = {ControlKind::kSpin, ids::kFretsSpin, {}, {}, QRect(139, 55, 9, 10), 0};
  // Heights include the dropped part.
  for (int k = 0; k < 6; ++k) {
    controls[n++] = {ControlKind::kComboDropList,
                     ids::kFirstTuningList + k,
                     {},
                     {},
                     QRect(35, 80 + 15 * k, 35, 100),
                     kList};
  }
  for (int k = 0; k < 6; ++k) {
    controls[n++] = {ControlKind::kComboDropList,
                     ids::kFirstTuningList + 6 + k,
                     {},
                     {},
                     QRect(115, 80 + 15 * k, 35, 120),
                     kList};
  }
  controls[n++] = {ControlKind::kDefPushButton, IDOK, "OK", {}, QRect(45, 180, 50, 14), kTabStop};
  controls[n++] = {ControlKind::kPushButton, IDCANCEL, "ｷｬﾝｾﾙ", "Cancel",
                   QRect(105, 180, 50, 14),  kTabStop};
  // "Strings" needs a little more room, up to the number field.
  controls[n++] = {ControlKind::kLabel, -1, "弦数", "Strings", QRect(5, 55, 20, 10), kVCenter,
                   QRect(5, 55, 24, 10)};
  controls[n++] = {ControlKind::kLabel, -1, "フレット数", "Frets", QRect(80, 55, 30, 10), kVCenter};
  controls[n++] = {ControlKind::kGroupBox, -1, "チューニング", "Tuning", QRect(5, 70, 155, 105), 0};
  for (int k = 0; k < 6; ++k) {
    controls[n++] = {ControlKind::kLabel,
                     -1,
                     kLowStrings[k],
                     kLowStringsEnglish[k],
                     QRect(10, 80 + 15 * k, 20, 10),
                     kAlignRight};
  }
  for (int k = 0; k < 6; ++k) {
    controls[n++] = {ControlKind::kLabel,
                     -1,
                     kHighStrings[k],
                     kHighStringsEnglish[k],
                     QRect(90, 80 + 15 * k, 20, 10),
                     kAlignRight};
  }
  controls[n++] = {ControlKind::kIcon, -1, "128", {}, QRect(10, 20, 20, 20), 0};
  controls[n++] = {
      ControlKind::kComboDropList, ids::kPresetList, {}, {}, QRect(45, 30, 80, 90), kList};
  controls[n++] = {ControlKind::kLabel,   -1,      "機材設定の読み出し", "Load a preset",
                   QRect(45, 20, 70, 10), kVCenter};
  return controls;
}();

// About box, template 100. The picture is the splash screen's (bitmap 110, 320 x 160 pixels).
constexpr ControlTemplate kAboutControls[] = {
    {ControlKind::kPicture, -1, "110", {}, QRect(5, 5, 183, 107), kSunken},
    {ControlKind::kLabel, -1, "Tavlo ﾊﾞｰｼﾞｮﾝ 1.1", "Tavlo Version 1.1", QRect(5, 120, 185, 8),
     kAlignCenter | kNoPrefix},
    {ControlKind::kLabel, -1,
     "ﾌﾚｯﾄ楽器のｺｰﾄﾞを指板の上に表示するｿﾌﾄです。\n"
     "ご意見・ご感想はﾒｰﾙでお寄せください。\n"
     "tavlo@tavlo.example.org\n"
     "ｺｰﾄﾞ表を作ってくれた K.M. さんと\n"
     "ﾃﾞｻﾞｲﾝを手伝ってくれた S.T. さんに感謝します。",
     "Shows the chords of fretted instruments on the neck.\n"
     "Comments and suggestions are welcome by e-mail:\n"
     "tavlo@tavlo.example.org\n"
     "Thanks to K.M. for the chord table\n"
     "and to S.T. for help with the design.",
     QRect(5, 135, 185, 40), kAlignCenter},
    {ControlKind::kLabel, -1,
     "最新版は次のﾎｰﾑﾍﾟｰｼﾞで公開しています。\n"
     "https://tavlo.example.org/\n"
     "https://www.example.org/tavlo/\n"
     "ｱﾄﾞﾊﾞｲｽもそちらへお寄せください。",
     "The latest version is published at\n"
     "https://tavlo.example.org/\n"
     "https://www.example.org/tavlo/\n"
     "Advice is welcome there too.",
     QRect(5, 180, 180, 36), kAlignCenter},
    {ControlKind::kDefPushButton, IDOK, "OK", {}, QRect(75, 220, 50, 14), kTabStop},
};

constexpr DialogTemplate kDialogs[] = {
    {ids::kChordBarTemplate, {}, {}, QSize(292, 17), kFont, kFontPoints, kChordBarControls},
    {ids::kKeyboardBarTemplate, {}, {}, QSize(152, 24), kFont, kFontPoints, kKeyboardBarControls},
    {ids::kNoteBarTemplate, {}, {}, QSize(297, 41), kFont, kFontPoints, kNoteBarControls},
    {ids::kMaterialDialog, "機材の設定", "Instrument", QSize(169, 199), kFont, kFontPoints,
     kMaterialControls},
    {ids::kAboutDialog, "The Tavlo", "About Tavlo", QSize(195, 239), kFont, kFontPoints,
     kAboutControls},
};

}  // namespace

std::span<const DialogTemplate> Dialogs() {
  return kDialogs;
}

}  // namespace tavlo_resources
