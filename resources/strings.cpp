// String table: window titles, the document template string, status-bar texts, messages, and the
// prompts of commands and bar controls (status-bar prompt, a line feed, then the tooltip).
#include "framework/ids.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"

namespace tavlo_resources {
namespace {

constexpr StringEntry kStrings[] = {
    // Titles and the chord-window document template: window title, untitled base name, type
    // name, filter name, extension, registry type id, registry type name.
    {ids::kMainFrame, "Tavlo"},
    {ids::kChordWindow, "\nTavlo\nTavlo\nTavlo ﾌｧｲﾙ (*.tvl)\n.tvl\nTavlo.Document\nTavlo Document"},
    {AFX_IDS_APP_TITLE, "Tavlo"},

    // Status bar.
    {AFX_IDS_IDLEMESSAGE, "ﾚﾃﾞｨ"},
    {ID_INDICATOR_KANA, "ｶﾅ"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},

    // Messages.
    {ids::kBitmapError, "ビットマップ操作でエラー発生"},
    // Why the note field refused a change.
    {ids::kNoteTooLong, "ﾉｰﾄはこれ以上長くできません (509 ﾊﾞｲﾄまで)"},
    {ids::kNoteNotStorable, "この文字はﾉｰﾄに保存できません"},
    // Why a note is not in the file; a note shown with stand-ins for broken bytes.
    {ids::kNoteNotSaved, "ﾉｰﾄを保存できません"},
    {ids::kNoteNotSavedReadOnly, "ﾉｰﾄを保存できません: TAVLO.INI かﾌｫﾙﾀﾞが読み取り専用です"},
    {ids::kNoteNotSavedDiskFull, "ﾉｰﾄを保存できません: ﾃﾞｨｽｸがいっぱいです"},
    {ids::kNoteNotSavedUnreadable, "ﾉｰﾄを保存できません: TAVLO.INI を読み込めません"},
    {ids::kNoteBrokenBytes, "ﾉｰﾄの読めないﾊﾞｲﾄを \uFFFD で表示しています (編集すると除かれます)"},
    {ids::kNoteLoading, "ﾉｰﾄを読み込み中です"},
    // A settings file that exists but cannot be read at start-up (%1: the file's name).
    {ids::kFileNotAFile, "%1 を読み込めません: ﾌｧｲﾙではありません"},
    {ids::kFileNoPermission, "%1 を読み込めません: 読み取りが許可されていません"},
    {ids::kFileLinkLoop, "%1 を読み込めません: ｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています"},
    {ids::kFileUnreadable, "%1 を読み込めません"},
    {ids::kTuningMissing, "コードを入力して下さい"},
    {AFX_IDP_PARSE_INT, "整数を入力してください。"},
    {AFX_IDP_PARSE_INT_RANGE, "%1 から %2 までの整数を入力してください。"},

    // Chord bar.
    {ids::kChordList, "ｺｰﾄﾞﾁｪﾝｼﾞ\nｺｰﾄﾞﾁｪﾝｼﾞ"},
    {ids::kFirstRoot + 0, "ﾙｰﾄCにﾁｪﾝｼﾞ\nﾙｰﾄC"},
    {ids::kFirstRoot + 1, "ﾙｰﾄDb/C#にﾁｪﾝｼﾞ\nﾙｰﾄDb/C#"},
    {ids::kFirstRoot + 2, "ﾙｰﾄDにﾁｪﾝｼﾞ\nﾙｰﾄD"},
    {ids::kFirstRoot + 3, "ﾙｰﾄEb/D#にﾁｪﾝｼﾞ\nﾙｰﾄEb/D#"},
    {ids::kFirstRoot + 4, "ﾙｰﾄEにﾁｪﾝｼﾞ\nﾙｰﾄE"},
    {ids::kFirstRoot + 5, "ﾙｰﾄFにﾁｪﾝｼﾞ\nﾙｰﾄF"},
    {ids::kFirstRoot + 6, "ﾙｰﾄGb/F#にﾁｪﾝｼﾞ\nﾙｰﾄGb/F#"},
    {ids::kFirstRoot + 7, "ﾙｰﾄGにﾁｪﾝｼﾞ\nﾙｰﾄG"},
    {ids::kFirstRoot + 8, "ﾙｰﾄAb/G#にﾁｪﾝｼﾞ\nﾙｰﾄAb/G#"},
    {ids::kFirstRoot + 9, "ﾙｰﾄAにﾁｪﾝｼﾞ\nﾙｰﾄA"},
    {ids::kFirstRoot + 10, "ﾙｰﾄBb/A#にﾁｪﾝｼﾞ\nﾙｰﾄBb/A#"},
    {ids::kFirstRoot + 11, "ﾙｰﾄBにﾁｪﾝｼﾞ\nﾙｰﾄB"},

    // Point modes.
    {ids::kFirstPointMode + 0, "ﾎﾟｲﾝﾄを普通に表示\nﾎﾟｲﾝﾄを普通に表示"},
    {ids::kFirstPointMode + 1, "ﾎﾟｲﾝﾄをﾛｰﾏ数字で表示\nﾎﾟｲﾝﾄをﾛｰﾏ数字で表示"},
    {ids::kFirstPointMode + 2, "ﾎﾟｲﾝﾄを音で表示\nﾎﾟｲﾝﾄを音で表示"},

    // Instrument, bars and notes.
    {ids::kMaterial, "機材の選択\n機材の選択"},
    {ids::kToggleChordBar, "ｺｰﾄﾞ ﾊﾞｰの 表示/非表示\nｺｰﾄﾞ ﾊﾞｰの表示切り替え"},
    {ids::kToggleKeyboardBar, "鍵盤の 表示/非表示\n鍵盤の表示切り替え"},
    {ids::kToggleNoteBar, "ﾉｰﾄ ﾊﾞｰの 表示/非表示\nﾉｰﾄ ﾊﾞｰの表示切り替え"},
    {ids::kShowNotes, "ﾌﾚｯﾄ上に音を表示\nﾌﾚｯﾄ上に音を表示"},

    // Sound.
    {ids::kPlayStrum, "ｺｰﾄﾞをｽﾄﾛｰｸで鳴らす\nｽﾄﾛｰｸで鳴らす"},
    {ids::kPlayBlock, "ｺｰﾄﾞの音を同時に鳴らす\n同時に鳴らす"},
    {ids::kPlayPosition, "ｸﾘｯｸした位置の音を鳴らす\n位置の音を鳴らす"},
    {ids::kPlayKeyboard, "鍵盤のｺｰﾄﾞ音を鳴らす\n鍵盤を鳴らす"},
    {ids::kSoundNoSoundFont, "音を出せません: ｻｳﾝﾄﾞﾌｫﾝﾄがありません"},
    {ids::kSoundBadSoundFont, "音を出せません: ｻｳﾝﾄﾞﾌｫﾝﾄを読み込めません"},
    {ids::kSoundNoAudioDevice, "音を出せません: ｵｰﾃﾞｨｵ ﾃﾞﾊﾞｲｽがありません"},
    {ids::kSoundNoPlayer, "音を出せません: 音源ﾓｼﾞｭｰﾙがありません"},

    // The chord window's right-click menu.
    {ID_FILE_PRINT, "作業中のｳｨﾝﾄﾞｳを印刷\n印刷"},
    {ID_FILE_PRINT_PREVIEW, "作業中のｳｨﾝﾄﾞｳの印刷ｲﾒｰｼﾞを表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
    {ids::kSheetPrint, "開いているすべてのｺｰﾄﾞをｺｰﾄﾞｼｰﾄに並べて印刷\nｺｰﾄﾞｼｰﾄの印刷"},
    {ids::kSheetPreview, "ｺｰﾄﾞｼｰﾄの印刷ｲﾒｰｼﾞを表示\nｺｰﾄﾞｼｰﾄの印刷ﾌﾟﾚﾋﾞｭｰ"},
    {ids::kSheetExport, "ｺｰﾄﾞｼｰﾄを PDF、SVG、PNG のﾌｧｲﾙに保存\nｺｰﾄﾞｼｰﾄの保存"},
    {ids::kSheetNotSaved, "%1 に保存できません"},
    // The board's zoom and hand, in the chord window's right-click menu.
    {ids::kZoomIn, "ﾌﾚｯﾄﾎﾞｰﾄﾞを拡大\n拡大"},
    {ids::kZoomOut, "ﾌﾚｯﾄﾎﾞｰﾄﾞを縮小\n縮小"},
    {ids::kFirstZoom + 0, "ﾌﾚｯﾄﾎﾞｰﾄﾞを等倍で表示\n等倍"},
    {ids::kFirstZoom + 1, "ﾌﾚｯﾄﾎﾞｰﾄﾞを2倍で表示\n2倍"},
    {ids::kFirstZoom + 2, "ﾌﾚｯﾄﾎﾞｰﾄﾞを3倍で表示\n3倍"},
    {ids::kFirstZoom + 3, "ﾌﾚｯﾄﾎﾞｰﾄﾞを4倍で表示\n4倍"},
    {ids::kZoomFit, "ﾌﾚｯﾄﾎﾞｰﾄﾞをｳｨﾝﾄﾞｳに合わせて表示\nｳｨﾝﾄﾞｳに合わせる"},
    {ids::kLeftHanded, "ﾌﾚｯﾄﾎﾞｰﾄﾞを左右反転して表示 (1 ﾌﾚｯﾄが右)\n左利き用ﾈｯｸ"},

    // Chord shapes (%1 frets, %2 fingers, %3 the shape's rank, %4 how many the chord has;
    // picked frets: %1 frets, %2 the chord's names or the sounding notes).
    {ids::kNextShape, "次のﾌｫｰﾑを表示\n次のﾌｫｰﾑ"},
    {ids::kPreviousShape, "前のﾌｫｰﾑを表示\n前のﾌｫｰﾑ"},
    {ids::kEndShapes, "ﾌｫｰﾑの表示をやめる\nﾌｫｰﾑ表示の終了"},
    {ids::kShowPickedChord, "押さえたﾌﾚｯﾄのｺｰﾄﾞを表示\n押さえたｺｰﾄﾞ"},
    {ids::kFirstShapeItem + 0, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 1"},
    {ids::kFirstShapeItem + 1, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 2"},
    {ids::kFirstShapeItem + 2, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 3"},
    {ids::kFirstShapeItem + 3, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 4"},
    {ids::kFirstShapeItem + 4, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 5"},
    {ids::kFirstShapeItem + 5, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 6"},
    {ids::kFirstShapeItem + 6, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 7"},
    {ids::kFirstShapeItem + 7, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 8"},
    {ids::kFirstShapeItem + 8, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 9"},
    {ids::kFirstShapeItem + 9, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 10"},
    {ids::kFirstShapeItem + 10, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 11"},
    {ids::kFirstShapeItem + 11, "このﾌｫｰﾑを表示\nﾌｫｰﾑ 12"},
    {ids::kShapeStatus, "%1  ﾌｨﾝｶﾞｰ %2  (%3/%4)"},
    {ids::kNoShapes, "このｺｰﾄﾞのﾌｫｰﾑはありません"},
    {ids::kPickedChord, "%1  ｺｰﾄﾞ %2"},
    {ids::kPickedNoChord, "%1  ｺｰﾄﾞなし (%2)"},

    // Framework commands.
    {ID_FILE_NEW, "新規作成\n新規"},
    {ID_WINDOW_NEW, "作業中のｳｨﾝﾄﾞｳを複写して表示\n新規ｳｨﾝﾄﾞｳ"},
    {ID_WINDOW_ARRANGE, "ｳｨﾝﾄﾞｳの下部にｱｲｺﾝを整列\nｱｲｺﾝの整列"},
    {ID_WINDOW_CASCADE, "ｳｨﾝﾄﾞｳを重ねて表示\n重ねて表示"},
    {ID_WINDOW_TILE_HORZ, "縦にｳｨﾝﾄﾞｳを並べて表示\n縦に並べて表示"},
    {ID_WINDOW_TILE_VERT, "横にｳｨﾝﾄﾞｳを並べて表示\n横に並べて表示"},
    {ID_APP_ABOUT, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
    {ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
    {ID_NEXT_PANE, "次のｳｨﾝﾄﾞｳに切り替える\n次のﾍﾟｲﾝ"},
    {ID_PREV_PANE, "前のｳｨﾝﾄﾞｳに切り替える\n前のﾍﾟｲﾝ"},
};

}  // namespace

std::span<const StringEntry> Strings() {
  return kStrings;
}

}  // namespace tavlo_resources
