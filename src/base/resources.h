#pragma once
// The program's resources as data: menus, accelerator tables, dialog templates, strings and
// bitmaps, each found by its resource id. The resources library fills a ResourceSet and installs
// it once at start-up; every window, dialog and picture reads from it.
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/language.h"

// Every text below has a Japanese form and an English one beside it; the interface shows the one
// of its language (base/language.h). An English form left empty is the Japanese text, for
// texts of no language such as note names.

// One item of a menu: a command, a separator (id 0, empty text), or a popup with children.
struct MenuItem {
  unsigned id = 0;
  std::string_view text;  // UTF-8; "\t" separates the shortcut column
  std::string_view english = {};
  std::span<const MenuItem> popup = {};
  bool IsSeparator() const { return id == 0 && text.empty() && popup.empty(); }
  std::string_view ShownText() const { return InInterfaceLanguage(text, english); }
};

struct MenuTemplate {
  unsigned id;
  std::span<const MenuItem> bar;  // the menu bar's popups, in order
};

// One accelerator. A virtual-key entry matches a key with exactly these modifiers; a character
// entry matches the typed character with Alt, whatever key and Shift state produce it.
struct Accelerator {
  enum Modifier : unsigned { kNone = 0, kAlt = 1, kCtrl = 2, kShift = 4 };
  int key = 0;             // Qt::Key for a virtual-key entry
  char16_t character = 0;  // the typed character for a character entry
  unsigned modifiers = kNone;
  unsigned command = 0;
};

struct AcceleratorTable {
  unsigned id;
  std::span<const Accelerator> entries;
};

// Control kinds that dialog templates use.
enum class ControlKind {
  kPushButton,
  kDefPushButton,
  kComboDropList,  // drop-down list without edit field
  kEdit,           // single-line edit
  kMultiLineEdit,  // multi-line, word-wrapping, vertical scroll bar
  kPicture,        // a bitmap at its own size
  kIcon,
  kLabel,  // static text
  kGroupBox,
  kSpin,  // up-down control attached to the control before it
};

struct ControlTemplate {
  ControlKind kind;
  int id;                 // -1 for controls without an id of their own
  std::string_view text;  // UTF-8 text, or the bitmap/icon id as decimal text for pictures
  std::string_view english;
  QRect rect;              // dialog units: x, y, width, height
  unsigned style = 0;      // kind-specific flags, below
  QRect englishRect = {};  // where the English text needs more room than `rect` gives
  std::string_view ShownText() const { return InInterfaceLanguage(text, english); }
  QRect ShownRect() const;
};

// Control style flags.
enum ControlStyle : unsigned {
  kTabStop = 1u << 0,
  kNumberOnly = 1u << 1,
  kAlignRight = 1u << 2,
  kAlignCenter = 1u << 3,
  kVCenter = 1u << 4,
  kSunken = 1u << 5,
  kNoPrefix = 1u << 6,  // "&" shown literally
  kVScroll = 1u << 7,
};

struct DialogTemplate {
  unsigned id;
  std::string_view caption;  // UTF-8; empty for dialog bars
  std::string_view englishCaption;
  QSize size;                 // dialog units
  std::string_view fontName;  // UTF-8
  int pointSize;
  std::span<const ControlTemplate> controls;
  QSize englishSize = {};  // where the English layout needs more room than `size` gives
  std::string_view ShownCaption() const { return InInterfaceLanguage(caption, englishCaption); }
  QSize ShownSize() const;
};

struct StringEntry {
  unsigned id;
  std::string_view text;  // UTF-8
  std::string_view english = {};
};

struct ResourceSet {
  std::span<const MenuTemplate> menus;
  std::span<const AcceleratorTable> accelerators;
  std::span<const DialogTemplate> dialogs;
  std::span<const StringEntry> strings;
  // Bitmaps are looked up as ":/bitmaps/<id>" in Qt's resource system.
};

void InstallResources(const ResourceSet& set);

const MenuTemplate* FindMenu(unsigned id);
const AcceleratorTable* FindAccelerators(unsigned id);
const DialogTemplate* FindDialogTemplate(unsigned id);
// The string with that id, or nothing.
std::optional<QString> LoadResourceString(unsigned id);
// A command's status-bar prompt (before the first line feed) and tooltip (after it).
QString PromptOf(unsigned id);
QString TooltipOf(unsigned id);
// A bitmap resource; a null pixmap when there is none.
QPixmap LoadBitmapResource(unsigned id);
// The bitmap for a screen of that device pixel ratio: from 1.5 up the one drawn at twice the
// size (":/bitmaps/<id>@2x", device pixel ratio 2, so it covers the same space), when there is
// one of exactly twice the size; otherwise the one above.
QPixmap LoadBitmapResource(unsigned id, double devicePixelRatio);
// The same bitmap read anew, kept by nobody else: for a picture shown once, whose memory should
// go with its last copy.
QPixmap ReadBitmapResource(unsigned id, double devicePixelRatio);
// A PNG file of the resources (":/..."): 8 bits a channel, RGB32 when it has no alpha channel,
// ARGB32 when it has; a null image when there is none or it cannot be read. Qt's image reader
// would start by loading every image format plugin to ask each whether it reads PNG.
QImage LoadPngResource(const QString& path);
// An icon of the resources (":/icons/<name>"), read as LoadPngResource reads it.
QIcon LoadIconResource(const QString& path);

// The family that draws text in `family`: itself where it is installed, else the first of its
// substitutes (QFont::insertSubstitutions) that is, else itself. Qt, asked for a family the system
// lacks, searches the system's fonts for its fallbacks before it tries the substitutes, at every
// script of the first texts shown; naming the substitute spares that search.
QString InstalledFamily(const QString& family);

// Converts dialog units to pixels with the dialog font's average character width (over A-Z and
// a-z) and height: x = dlu * width / 4, y = dlu * height / 8, each rounded to the nearest pixel.
class DialogUnits {
 public:
  DialogUnits(std::string_view fontName, int pointSize);
  QRect ToPixels(const QRect& dlu) const;
  QSize ToPixels(const QSize& dlu) const;
  const QFont& font() const { return font_; }
  int baseWidth() const { return baseWidth_; }
  int baseHeight() const { return baseHeight_; }

 private:
  QFont font_;
  int baseWidth_;
  int baseHeight_;
};
