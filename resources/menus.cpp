// Menus: 128 while no chord window is open, 129 while one is active. "&" marks the mnemonic and
// "\t" starts the shortcut column. Each item has its Japanese text, then its English one.
#include "framework/ids.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"

namespace tavlo_resources {
namespace {

constexpr MenuItem kSeparator{};

// Menu 128.
constexpr MenuItem kMainFile[] = {
    {ID_FILE_NEW, "新規作成(&N)\tCtrl+N", "&New\tCtrl+N"},
    kSeparator,
    {ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", "E&xit"},
};
constexpr MenuItem kMainHelp[] = {
    {ID_APP_ABOUT, "Tavlo のﾊﾞｰｼﾞｮﾝ情報(&A)...", "&About Tavlo..."},
};
constexpr MenuItem kMainBar[] = {
    {0, "ﾌｧｲﾙ(&F)", "&File", kMainFile},
    {0, "ﾍﾙﾌﾟ(&H)", "&Help", kMainHelp},
};

// Menu 129.
constexpr MenuItem kChordFile[] = {
    {ID_FILE_NEW, "新規(&N)\tCtrl+N", "&New\tCtrl+N"},
    kSeparator,
    {ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", "E&xit"},
};
// The window submenu sits inside the view menu, so the menu bar has no window menu of its own.
constexpr MenuItem kChordWindow[] = {
    {ID_WINDOW_NEW, "新しいｳｨﾝﾄﾞｳを開く(&N)", "&New Window"},
    {ID_WINDOW_CASCADE, "重ねて表示(&C)", "&Cascade"},
    {ID_WINDOW_TILE_HORZ, "縦に並べて表示(&T)\tCtrl+W", "Tile &Horizontally\tCtrl+W"},
    {ID_WINDOW_TILE_VERT, "横に並べて表示(&T)", "Tile &Vertically"},
    {ID_WINDOW_ARRANGE, "ｱｲｺﾝの整列(&A)", "&Arrange Icons"},
};
constexpr MenuItem kChordView[] = {
    {ids::kToggleKeyboardBar, "鍵盤\t&K", "&Keyboard\tAlt+K"},
    {ids::kToggleChordBar, "ｺｰﾄﾞﾊﾞｰ\t&C", "&Chord Bar\tAlt+C"},
    {ids::kToggleNoteBar, "ﾉｰﾄバー\t&N", "&Note Bar\tAlt+N"},
    kSeparator,
    // The point modes' English names say what the marks show: Roman numerals, Arabic numerals,
    // note names.
    {ids::kFirstPointMode + 0, "ﾉｰﾏﾙﾎﾟｲﾝﾄ\t&Q", "&Roman Numerals\tAlt+Q"},
    {ids::kFirstPointMode + 1, "ﾛｰﾏ数字ﾎﾟｲﾝﾄ\t&W", "&Arabic Numerals\tAlt+W"},
    {ids::kFirstPointMode + 2, "ｺｰﾄﾞﾎﾟｲﾝﾄ\t&E", "N&ote Names\tAlt+E"},
    kSeparator,
    {0, "ｳｨﾝﾄﾞｳ(&W)", "&Window", kChordWindow},
};
constexpr MenuItem kChordNotes[] = {
    {ids::kShowNotes, "音の表示", "&Show Notes"},
    kSeparator,
    {ids::kFirstRoot + 0, "C\t&1"},
    {ids::kFirstRoot + 1, "Db\t&2"},
    {ids::kFirstRoot + 2, "D\t&3"},
    {ids::kFirstRoot + 3, "Eb\t&4"},
    {ids::kFirstRoot + 4, "E\t&5"},
    {ids::kFirstRoot + 5, "F\t&6"},
    {ids::kFirstRoot + 6, "Gb\t&7"},
    {ids::kFirstRoot + 7, "G\t&8"},
    {ids::kFirstRoot + 8, "Ab\t&9"},
    {ids::kFirstRoot + 9, "A\t&0"},
    {ids::kFirstRoot + 10, "Bb\t&-"},
    {ids::kFirstRoot + 11, "B\t&^"},
};
constexpr MenuItem kChordSettings[] = {
    {ids::kMaterial, "機材", "&Instrument..."},
};
constexpr MenuItem kChordHelp[] = {
    {ID_APP_ABOUT, "Tavlo のﾊﾞｰｼﾞｮﾝ情報(&A)...", "&About Tavlo..."},
};
constexpr MenuItem kChordBar[] = {
    {0, "ﾌｧｲﾙ(&F)", "&File", kChordFile}, {0, "表示(&T)", "&View", kChordView},
    {0, "音(&R)", "&Root", kChordNotes},  {0, "設定(S)", "&Settings", kChordSettings},
    {0, "情報(&H)", "&Help", kChordHelp},
};

// The board's zoom, a submenu of the right-click menu.
constexpr MenuItem kChordZoom[] = {
    {ids::kZoomIn, "拡大(&I)\tCtrl++", "Zoom &In\tCtrl++"},
    {ids::kZoomOut, "縮小(&O)\tCtrl+-", "Zoom &Out\tCtrl+-"},
    kSeparator,
    {ids::kFirstZoom + 0, "等倍(&1)\tCtrl+0", "&1x\tCtrl+0"},
    {ids::kFirstZoom + 1, "2倍(&2)", "&2x"},
    {ids::kFirstZoom + 2, "3倍(&3)", "&3x"},
    {ids::kFirstZoom + 3, "4倍(&4)", "&4x"},
    {ids::kZoomFit, "ｳｨﾝﾄﾞｳに合わせる(&F)", "&Fit to Window"},
};

// The chord window's right-click menu: printing that window, and the sheet of every open chord
// window. Each feature of the chord window adds its own items here.
constexpr MenuItem kChordWindowItems[] = {
    {ids::kPlayPosition, "位置の音を鳴らす(&P)", "Play &Position"},
    {ids::kPlayStrum, "ｽﾄﾛｰｸで鳴らす(&S)\tF5", "&Strum\tF5"},
    {ids::kPlayBlock, "同時に鳴らす(&B)\tShift+F5", "Play &Block Chord\tShift+F5"},
    kSeparator,
    {ID_FILE_PRINT, "印刷...", "P&rint..."},
    {ID_FILE_PRINT_PREVIEW, "印刷ﾌﾟﾚﾋﾞｭｰ", "Print Prev&iew"},
    kSeparator,
    {ids::kSheetPrint, "ｺｰﾄﾞｼｰﾄの印刷...", "Print Chord Shee&t..."},
    {ids::kSheetPreview, "ｺｰﾄﾞｼｰﾄの印刷ﾌﾟﾚﾋﾞｭｰ", "Chord Sheet Previe&w"},
    {ids::kSheetExport, "ｺｰﾄﾞｼｰﾄをﾌｧｲﾙに保存...", "Save Chord Sheet to &File..."},
    kSeparator,
    {0, "表示倍率(&Z)", "&Zoom", kChordZoom},
    {ids::kLeftHanded, "左利き用ﾈｯｸ(&L)", "&Left-Handed Neck"},
    // Chord shapes: the chord's first shapes, each item named by its frets as the menu opens.
    kSeparator,
    {ids::kFirstShapeItem + 0, "ﾌｫｰﾑ 1", "Shape 1"},
    {ids::kFirstShapeItem + 1, "ﾌｫｰﾑ 2", "Shape 2"},
    {ids::kFirstShapeItem + 2, "ﾌｫｰﾑ 3", "Shape 3"},
    {ids::kFirstShapeItem + 3, "ﾌｫｰﾑ 4", "Shape 4"},
    {ids::kFirstShapeItem + 4, "ﾌｫｰﾑ 5", "Shape 5"},
    {ids::kFirstShapeItem + 5, "ﾌｫｰﾑ 6", "Shape 6"},
    {ids::kFirstShapeItem + 6, "ﾌｫｰﾑ 7", "Shape 7"},
    {ids::kFirstShapeItem + 7, "ﾌｫｰﾑ 8", "Shape 8"},
    {ids::kFirstShapeItem + 8, "ﾌｫｰﾑ 9", "Shape 9"},
    {ids::kFirstShapeItem + 9, "ﾌｫｰﾑ 10", "Shape 10"},
    {ids::kFirstShapeItem + 10, "ﾌｫｰﾑ 11", "Shape 11"},
    {ids::kFirstShapeItem + 11, "ﾌｫｰﾑ 12", "Shape 12"},
    kSeparator,
    {ids::kNextShape, "次のﾌｫｰﾑ(&N)\tAlt+→", "&Next Shape\tAlt+→"},
    {ids::kPreviousShape, "前のﾌｫｰﾑ(&V)\tAlt+←", "Pre&vious Shape\tAlt+←"},
    {ids::kEndShapes, "ﾌｫｰﾑ表示の終了(&E)\tEsc", "&End Shapes\tEsc"},
    {ids::kShowPickedChord, "押さえたｺｰﾄﾞを表示(&C)", "Show the Fretted &Chord"},
};
constexpr MenuItem kChordWindowPopup[] = {
    {0, "ｺｰﾄﾞ ｳｨﾝﾄﾞｳ", "Chord Window", kChordWindowItems},
};

constexpr MenuTemplate kMenus[] = {
    {ids::kMainFrame, kMainBar},
    {ids::kChordWindow, kChordBar},
    {ids::kChordWindowPopup, kChordWindowPopup},
};

}  // namespace

std::span<const MenuTemplate> Menus() {
  return kMenus;
}

}  // namespace tavlo_resources
