// String table: window titles, the document template string, status-bar texts, messages, and the
// prompts of commands and bar controls (status-bar prompt, a line feed, then the tooltip). Each
// entry has its Japanese text, then its English one.
#include "framework/ids.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"

namespace tavlo_resources {
namespace {

constexpr StringEntry kStrings[] = {
    // Titles and the chord-window document template: window title, untitled base name, type
    // name, filter name, extension, registry type id, registry type name.
    {ids::kMainFrame, "Tavlo"},
    {ids::kChordWindow, "\nTavlo\nTavlo\nTavlo ﾌｧｲﾙ (*.tvl)\n.tvl\nTavlo.Document\nTavlo Document",
     "\nTavlo\nTavlo\nTavlo Files (*.tvl)\n.tvl\nTavlo.Document\nTavlo Document"},
    {AFX_IDS_APP_TITLE, "Tavlo"},

    // Status bar.
    {AFX_IDS_IDLEMESSAGE, "ﾚﾃﾞｨ", "Ready"},
    {ID_INDICATOR_KANA, "ｶﾅ", "KANA"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},

    // Messages.
    {ids::kBitmapError, "ビットマップ操作でエラー発生", "A bitmap operation failed"},
    // Why the note field refused a change.
    {ids::kNoteTooLong, "ﾉｰﾄはこれ以上長くできません (509 ﾊﾞｲﾄまで)",
     "The note cannot be longer (509 bytes at most)"},
    {ids::kNoteNotStorable, "この文字はﾉｰﾄに保存できません",
     "This character cannot be kept in a note"},
    // Why a note is not in the file; a note shown with stand-ins for broken bytes.
    {ids::kNoteNotSaved, "ﾉｰﾄを保存できません", "The note cannot be saved"},
    {ids::kNoteNotSavedReadOnly, "ﾉｰﾄを保存できません: TAVLO.INI かﾌｫﾙﾀﾞが読み取り専用です",
     "The note cannot be saved: TAVLO.INI or its folder is read-only"},
    {ids::kNoteNotSavedDiskFull, "ﾉｰﾄを保存できません: ﾃﾞｨｽｸがいっぱいです",
     "The note cannot be saved: the disk is full"},
    {ids::kNoteNotSavedUnreadable, "ﾉｰﾄを保存できません: TAVLO.INI を読み込めません",
     "The note cannot be saved: TAVLO.INI cannot be read"},
    {ids::kNoteBrokenBytes, "ﾉｰﾄの読めないﾊﾞｲﾄを \uFFFD で表示しています (編集すると除かれます)",
     "Unreadable bytes of the note are shown as \uFFFD (editing removes them)"},
    {ids::kNoteLoading, "ﾉｰﾄを読み込み中です", "Loading the note..."},
    // A settings file that exists but cannot be read at start-up (%1: the file's name).
    {ids::kFileNotAFile, "%1 を読み込めません: ﾌｧｲﾙではありません",
     "Cannot read %1: it is not a file"},
    {ids::kFileNoPermission, "%1 を読み込めません: 読み取りが許可されていません",
     "Cannot read %1: permission denied"},
    {ids::kFileLinkLoop, "%1 を読み込めません: ｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています",
     "Cannot read %1: its symbolic links form a loop"},
    {ids::kFileUnreadable, "%1 を読み込めません", "Cannot read %1"},
    {ids::kTuningMissing, "コードを入力して下さい", "Please choose a tuning for every string"},
    {AFX_IDP_PARSE_INT, "整数を入力してください。", "Please enter an integer."},
    {AFX_IDP_PARSE_INT_RANGE, "%1 から %2 までの整数を入力してください。",
     "Please enter an integer between %1 and %2."},

    // Chord bar.
    {ids::kChordList, "ｺｰﾄﾞﾁｪﾝｼﾞ\nｺｰﾄﾞﾁｪﾝｼﾞ", "Change the chord\nChord"},
    {ids::kFirstRoot + 0, "ﾙｰﾄCにﾁｪﾝｼﾞ\nﾙｰﾄC", "Change the root to C\nRoot C"},
    {ids::kFirstRoot + 1, "ﾙｰﾄDb/C#にﾁｪﾝｼﾞ\nﾙｰﾄDb/C#", "Change the root to Db/C#\nRoot Db/C#"},
    {ids::kFirstRoot + 2, "ﾙｰﾄDにﾁｪﾝｼﾞ\nﾙｰﾄD", "Change the root to D\nRoot D"},
    {ids::kFirstRoot + 3, "ﾙｰﾄEb/D#にﾁｪﾝｼﾞ\nﾙｰﾄEb/D#", "Change the root to Eb/D#\nRoot Eb/D#"},
    {ids::kFirstRoot + 4, "ﾙｰﾄEにﾁｪﾝｼﾞ\nﾙｰﾄE", "Change the root to E\nRoot E"},
    {ids::kFirstRoot + 5, "ﾙｰﾄFにﾁｪﾝｼﾞ\nﾙｰﾄF", "Change the root to F\nRoot F"},
    {ids::kFirstRoot + 6, "ﾙｰﾄGb/F#にﾁｪﾝｼﾞ\nﾙｰﾄGb/F#", "Change the root to Gb/F#\nRoot Gb/F#"},
    {ids::kFirstRoot + 7, "ﾙｰﾄGにﾁｪﾝｼﾞ\nﾙｰﾄG", "Change the root to G\nRoot G"},
    {ids::kFirstRoot + 8, "ﾙｰﾄAb/G#にﾁｪﾝｼﾞ\nﾙｰﾄAb/G#", "Change the root to Ab/G#\nRoot Ab/G#"},
    {ids::kFirstRoot + 9, "ﾙｰﾄAにﾁｪﾝｼﾞ\nﾙｰﾄA", "Change the root to A\nRoot A"},
    {ids::kFirstRoot + 10, "ﾙｰﾄBb/A#にﾁｪﾝｼﾞ\nﾙｰﾄBb/A#", "Change the root to Bb/A#\nRoot Bb/A#"},
    {ids::kFirstRoot + 11, "ﾙｰﾄBにﾁｪﾝｼﾞ\nﾙｰﾄB", "Change the root to B\nRoot B"},

    // Point modes.
    {ids::kFirstPointMode + 0, "ﾎﾟｲﾝﾄを普通に表示\nﾎﾟｲﾝﾄを普通に表示",
     "Label the marks with Roman numerals\nRoman numerals"},
    {ids::kFirstPointMode + 1, "ﾎﾟｲﾝﾄをﾛｰﾏ数字で表示\nﾎﾟｲﾝﾄをﾛｰﾏ数字で表示",
     "Label the marks with Arabic numerals\nArabic numerals"},
    {ids::kFirstPointMode + 2, "ﾎﾟｲﾝﾄを音で表示\nﾎﾟｲﾝﾄを音で表示",
     "Label the marks with note names\nNote names"},

    // Instrument, bars and notes.
    {ids::kMaterial, "機材の選択\n機材の選択", "Choose the instrument\nInstrument"},
    {ids::kToggleChordBar, "ｺｰﾄﾞ ﾊﾞｰの 表示/非表示\nｺｰﾄﾞ ﾊﾞｰの表示切り替え",
     "Show or hide the chord bar\nChord bar"},
    {ids::kToggleKeyboardBar, "鍵盤の 表示/非表示\n鍵盤の表示切り替え",
     "Show or hide the keyboard\nKeyboard"},
    {ids::kToggleNoteBar, "ﾉｰﾄ ﾊﾞｰの 表示/非表示\nﾉｰﾄ ﾊﾞｰの表示切り替え",
     "Show or hide the note bar\nNote bar"},
    {ids::kShowNotes, "ﾌﾚｯﾄ上に音を表示\nﾌﾚｯﾄ上に音を表示",
     "Show the notes on the frets\nShow notes"},

    // Sound.
    {ids::kPlayStrum, "ｺｰﾄﾞをｽﾄﾛｰｸで鳴らす\nｽﾄﾛｰｸで鳴らす", "Strum the chord\nStrum"},
    {ids::kPlayBlock, "ｺｰﾄﾞの音を同時に鳴らす\n同時に鳴らす",
     "Sound all notes of the chord at once\nBlock chord"},
    {ids::kPlayPosition, "ｸﾘｯｸした位置の音を鳴らす\n位置の音を鳴らす",
     "Sound the note at the position clicked\nPlay position"},
    {ids::kPlayKeyboard, "鍵盤のｺｰﾄﾞ音を鳴らす\n鍵盤を鳴らす",
     "Sound the chord's notes on the keyboard\nPlay keyboard"},
    {ids::kSoundNoSoundFont, "音を出せません: ｻｳﾝﾄﾞﾌｫﾝﾄがありません",
     "No sound: there is no SoundFont"},
    {ids::kSoundBadSoundFont, "音を出せません: ｻｳﾝﾄﾞﾌｫﾝﾄを読み込めません",
     "No sound: the SoundFont cannot be read"},
    {ids::kSoundNoAudioDevice, "音を出せません: ｵｰﾃﾞｨｵ ﾃﾞﾊﾞｲｽがありません",
     "No sound: there is no audio device"},
    {ids::kSoundNoPlayer, "音を出せません: 音源ﾓｼﾞｭｰﾙがありません",
     "No sound: the player module is missing"},

    // The chord window's right-click menu.
    {ID_FILE_PRINT, "作業中のｳｨﾝﾄﾞｳを印刷\n印刷", "Print the active window\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "作業中のｳｨﾝﾄﾞｳの印刷ｲﾒｰｼﾞを表示\n印刷ﾌﾟﾚﾋﾞｭｰ",
     "Show how the active window will print\nPrint preview"},
    {ids::kSheetPrint, "開いているすべてのｺｰﾄﾞをｺｰﾄﾞｼｰﾄに並べて印刷\nｺｰﾄﾞｼｰﾄの印刷",
     "Print every open chord on a chord sheet\nPrint chord sheet"},
    {ids::kSheetPreview, "ｺｰﾄﾞｼｰﾄの印刷ｲﾒｰｼﾞを表示\nｺｰﾄﾞｼｰﾄの印刷ﾌﾟﾚﾋﾞｭｰ",
     "Show how the chord sheet will print\nChord sheet preview"},
    {ids::kSheetExport, "ｺｰﾄﾞｼｰﾄを PDF、SVG、PNG のﾌｧｲﾙに保存\nｺｰﾄﾞｼｰﾄの保存",
     "Save the chord sheet as a PDF, SVG or PNG file\nSave chord sheet"},
    {ids::kSheetNotSaved, "%1 に保存できません", "Cannot save %1"},
    {ids::kSheetHeader, "%1　弦数 %2　フレット数 %3　チューニング %4",
     "%1   Strings %2   Frets %3   Tuning %4"},
    {ids::kSheetPdfFiles, "PDF ﾌｧｲﾙ (*.pdf)", "PDF Files (*.pdf)"},
    {ids::kSheetSvgFiles, "SVG ﾌｧｲﾙ (*.svg)", "SVG Files (*.svg)"},
    {ids::kSheetPngFiles, "PNG ﾌｧｲﾙ (*.png)", "PNG Files (*.png)"},
    // The board's zoom and hand, in the chord window's right-click menu.
    {ids::kZoomIn, "ﾌﾚｯﾄﾎﾞｰﾄﾞを拡大\n拡大", "Show the fretboard larger\nZoom in"},
    {ids::kZoomOut, "ﾌﾚｯﾄﾎﾞｰﾄﾞを縮小\n縮小", "Show the fretboard smaller\nZoom out"},
    {ids::kFirstZoom + 0, "ﾌﾚｯﾄﾎﾞｰﾄﾞを等倍で表示\n等倍",
     "Show the fretboard at its actual size\n1x"},
    {ids::kFirstZoom + 1, "ﾌﾚｯﾄﾎﾞｰﾄﾞを2倍で表示\n2倍", "Show the fretboard twice as large\n2x"},
    {ids::kFirstZoom + 2, "ﾌﾚｯﾄﾎﾞｰﾄﾞを3倍で表示\n3倍",
     "Show the fretboard three times as large\n3x"},
    {ids::kFirstZoom + 3, "ﾌﾚｯﾄﾎﾞｰﾄﾞを4倍で表示\n4倍",
     "Show the fretboard four times as large\n4x"},
    {ids::kZoomFit, "ﾌﾚｯﾄﾎﾞｰﾄﾞをｳｨﾝﾄﾞｳに合わせて表示\nｳｨﾝﾄﾞｳに合わせる",
     "Show the fretboard as large as the window allows\nFit to window"},
    {ids::kLeftHanded, "ﾌﾚｯﾄﾎﾞｰﾄﾞを左右反転して表示 (1 ﾌﾚｯﾄが右)\n左利き用ﾈｯｸ",
     "Mirror the fretboard for the left hand (fret 1 at the right)\nLeft-handed neck"},

    // Chord shapes (%1 frets, %2 fingers, %3 the shape's rank, %4 how many the chord has;
    // picked frets: %1 frets, %2 the chord's names or the sounding notes, none when every string
    // is muted).
    {ids::kNextShape, "次のﾌｫｰﾑを表示\n次のﾌｫｰﾑ", "Show the next shape of the chord\nNext shape"},
    {ids::kPreviousShape, "前のﾌｫｰﾑを表示\n前のﾌｫｰﾑ",
     "Show the previous shape of the chord\nPrevious shape"},
    {ids::kEndShapes, "ﾌｫｰﾑの表示をやめる\nﾌｫｰﾑ表示の終了", "Stop showing shapes\nEnd shapes"},
    {ids::kShowPickedChord, "押さえたﾌﾚｯﾄのｺｰﾄﾞを表示\n押さえたｺｰﾄﾞ",
     "Show the chord of the frets held\nFretted chord"},
    {ids::kFirstShapeItem + 0, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 1", "Show this shape\nShape 1"},
    {ids::kFirstShapeItem + 1, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 2", "Show this shape\nShape 2"},
    {ids::kFirstShapeItem + 2, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 3", "Show this shape\nShape 3"},
    {ids::kFirstShapeItem + 3, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 4", "Show this shape\nShape 4"},
    {ids::kFirstShapeItem + 4, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 5", "Show this shape\nShape 5"},
    {ids::kFirstShapeItem + 5, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 6", "Show this shape\nShape 6"},
    {ids::kFirstShapeItem + 6, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 7", "Show this shape\nShape 7"},
    {ids::kFirstShapeItem + 7, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 8", "Show this shape\nShape 8"},
    {ids::kFirstShapeItem + 8, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 9", "Show this shape\nShape 9"},
    {ids::kFirstShapeItem + 9, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 10", "Show this shape\nShape 10"},
    {ids::kFirstShapeItem + 10, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 11", "Show this shape\nShape 11"},
    {ids::kFirstShapeItem + 11, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 12", "Show this shape\nShape 12"},
    {ids::kShapeStatus, "%1  ﾌｨﾝｶﾞｰ %2  (%3/%4)", "%1  Fingers %2  (%3/%4)"},
    {ids::kNoShapes, "このｺｰﾄﾞのﾌｫｰﾑはありません", "This chord has no shapes"},
    {ids::kPickedChord, "%1  ｺｰﾄﾞ %2", "%1  Chord %2"},
    {ids::kPickedNoChord, "%1  ｺｰﾄﾞなし (%2)", "%1  No chord (%2)"},
    {ids::kPickedNothing, "%1  ｺｰﾄﾞなし", "%1  No chord"},

    // Framework commands.
    {ID_FILE_NEW, "新規作成\n新規", "Open a new chord window\nNew"},
    {ID_WINDOW_NEW, "作業中のｳｨﾝﾄﾞｳを複写して表示\n新規ｳｨﾝﾄﾞｳ",
     "Open another window on the active chord\nNew window"},
    {ID_WINDOW_ARRANGE, "ｳｨﾝﾄﾞｳの下部にｱｲｺﾝを整列\nｱｲｺﾝの整列",
     "Arrange the icons of minimized windows at the bottom\nArrange icons"},
    {ID_WINDOW_CASCADE, "ｳｨﾝﾄﾞｳを重ねて表示\n重ねて表示",
     "Arrange the windows overlapped\nCascade"},
    {ID_WINDOW_TILE_HORZ, "縦にｳｨﾝﾄﾞｳを並べて表示\n縦に並べて表示",
     "Arrange the windows as tiles one above another\nTile horizontally"},
    {ID_WINDOW_TILE_VERT, "横にｳｨﾝﾄﾞｳを並べて表示\n横に並べて表示",
     "Arrange the windows as tiles side by side\nTile vertically"},
    {ID_APP_ABOUT, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報",
     "Show the program's information, version and copyright\nAbout"},
    {ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了", "Quit the application\nExit"},
    {ID_NEXT_PANE, "次のｳｨﾝﾄﾞｳに切り替える\n次のﾍﾟｲﾝ", "Switch to the next window\nNext pane"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "%1 を開けません。", "Cannot open %1."},
    {AFX_IDP_NO_PRINT_MODULE, "印刷できません: 印刷ﾓｼﾞｭｰﾙがありません",
     "Cannot print: the print module is missing"},
    // A chord window's system menu.
    {IDS_SYSMENU_RESTORE, "元のサイズに戻す(&R)", "&Restore"},
    {IDS_SYSMENU_MOVE, "移動(&M)", "&Move"},
    {IDS_SYSMENU_SIZE, "サイズ変更(&S)", "&Size"},
    {IDS_SYSMENU_MINIMIZE, "最小化(&N)", "Mi&nimize"},
    {IDS_SYSMENU_MAXIMIZE, "最大化(&X)", "Ma&ximize"},
    {IDS_SYSMENU_CLOSE, "閉じる(&C)", "&Close"},
    {IDS_SYSMENU_NEXT, "次のウィンドウ(&T)", "Nex&t"},
    {ID_PREV_PANE, "前のｳｨﾝﾄﾞｳに切り替える\n前のﾍﾟｲﾝ",
     "Switch to the previous window\nPrevious pane"},
};

}  // namespace

std::span<const StringEntry> Strings() {
  return kStrings;
}

}  // namespace tavlo_resources
