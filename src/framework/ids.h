#pragma once
// Every id, style and code of the framework that programs and resource tables name: window and
// bar styles, framework commands and strings, notification codes, show states, message box
// styles and answers. Constants only, so resource tables need no framework class.

// Window styles the program names.
inline constexpr unsigned WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr unsigned FWS_ADDTOTITLE = 0x00008000;
inline constexpr unsigned WS_CHILD = 0x40000000;
inline constexpr unsigned WS_VISIBLE = 0x10000000;

// Control bar styles: alignment (which edges a bar may dock at) and behaviour.
inline constexpr unsigned CBRS_ALIGN_LEFT = 0x1000;
inline constexpr unsigned CBRS_ALIGN_TOP = 0x2000;
inline constexpr unsigned CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr unsigned CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr unsigned CBRS_ALIGN_ANY = 0xF000;
inline constexpr unsigned CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr unsigned CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr unsigned CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | 0x0200;
inline constexpr unsigned CBRS_FLYBY = 0x0020;
inline constexpr unsigned CBRS_TOOLTIPS = 0x0010;
inline constexpr unsigned CBRS_HIDE_INPLACE = 0x0008;

// Framework command ids.
enum FrameworkCommand : unsigned {
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_PRINT_SETUP = 57606,
  ID_FILE_PRINT = 57607,
  ID_FILE_PRINT_DIRECT = 57608,
  ID_FILE_PRINT_PREVIEW = 57609,
  ID_WINDOW_NEW = 57648,
  ID_WINDOW_ARRANGE = 57649,
  ID_WINDOW_CASCADE = 57650,
  ID_WINDOW_TILE_HORZ = 57651,
  ID_WINDOW_TILE_VERT = 57652,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_NEXT_PANE = 57680,
  ID_PREV_PANE = 57681,
  AFX_IDS_APP_TITLE = 57344,
  AFX_IDS_IDLEMESSAGE = 57345,
  AFX_IDW_STATUS_BAR = 59393,
  ID_INDICATOR_EXT = 59136,
  ID_INDICATOR_CAPS = 59137,
  ID_INDICATOR_NUM = 59138,
  ID_INDICATOR_SCRL = 59139,
  ID_INDICATOR_KANA = 59142,
  ID_SEPARATOR = 0,
};

// Message box styles and answers.
enum MessageBoxStyle : unsigned {
  MB_OK = 0x0,
  MB_ICONHAND = 0x10,
  MB_ICONSTOP = MB_ICONHAND,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
};
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Notification codes. kCommand is a plain command; kUpdateCommandUi asks an update handler to set
// the state of a menu item or control. The others are the control notifications the program uses.
enum NotifyCode : int {
  kCommand = 0,
  kUpdateCommandUi = -1,
  CBN_SELCHANGE = 1,
  CBN_SELENDOK = 9,
  EN_CHANGE = 0x0300,
  EN_KILLFOCUS = 0x0200,
  BN_CLICKED = kCommand,
};

// Show states (ShowWindow).
enum ShowCommand : int {
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_SHOWMAXIMIZED = 3,
  SW_SHOW = 5,
  SW_MINIMIZE = 6,
  SW_RESTORE = 9
};

// The answer of a list that refuses an item.
inline constexpr int CB_ERR = -1;

// String ids of the data-exchange messages.
inline constexpr unsigned AFX_IDP_PARSE_INT = 61712;
inline constexpr unsigned AFX_IDP_PARSE_INT_RANGE = 61714;

// Strings of the framework's own: the message for a document that does not open (%1: its name),
// and the items of a child window's system menu, which the platform names on Windows.
inline constexpr unsigned AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
// Printing needs the module tavlo_print, which a broken installation may lack.
inline constexpr unsigned AFX_IDP_NO_PRINT_MODULE = 61740;
enum SystemMenuString : unsigned {
  IDS_SYSMENU_RESTORE = 61824,
  IDS_SYSMENU_MOVE,
  IDS_SYSMENU_SIZE,
  IDS_SYSMENU_MINIMIZE,
  IDS_SYSMENU_MAXIMIZE,
  IDS_SYSMENU_CLOSE,
  IDS_SYSMENU_NEXT,
};

// Scroll-size mapping modes; the program uses pixels.
inline constexpr int MM_TEXT = 1;
