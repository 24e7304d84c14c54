#include "base/resources.h"

#include <png.h>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPixmapCache>
#include <QScreen>
#include <QSysInfo>
#include <vector>

#include "base/codepage.h"

namespace {
ResourceSet installed;
}

void InstallResources(const ResourceSet& set) {
  installed = set;
}

const MenuTemplate* FindMenu(unsigned id) {
  for (const MenuTemplate& menu : installed.menus) {
    if (menu.id == id)
      return &menu;
  }
  return nullptr;
}

const AcceleratorTable* FindAccelerators(unsigned id) {
  for (const AcceleratorTable& table : installed.accelerators) {
    if (table.id == id)
      return &table;
  }
  return nullptr;
}

const DialogTemplate* FindDialogTemplate(unsigned id) {
  for (const DialogTemplate& dialog : installed.dialogs) {
    if (dialog.id == id)
      return &dialog;
  }
  return nullptr;
}

QRect ControlTemplate::ShownRect() const {
  return InterfaceLanguage() == Language::kEnglish && englishRect.isValid() ? englishRect : rect;
}

QSize DialogTemplate::ShownSize() const {
  return InterfaceLanguage() == Language::kEnglish && englishSize.isValid() ? englishSize : size;
}

std::optional<QString> LoadResourceString(unsigned id) {
  for (const StringEntry& entry : installed.strings) {
    if (entry.id == id) {
      return codepage::FromUtf8(InInterfaceLanguage(entry.text, entry.english));
    }
  }
  return std::nullopt;
}

QString PromptOf(unsigned id) {
  return LoadResourceString(id).value_or(QString()).section(u'\n', 0, 0);
}

QString TooltipOf(unsigned id) {
  const QString text = LoadResourceString(id).value_or(QString());
  const qsizetype lineFeed = text.indexOf(u'\n');
  return lineFeed < 0 ? QString() : text.mid(lineFeed + 1);
}

QPixmap LoadBitmapResource(unsigned id) {
  return QPixmap::fromImage(LoadPngResource(QStringLiteral(":/bitmaps/%1").arg(id)));
}

QImage LoadPngResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray bytes = file.readAll();
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, bytes.constData(),
                                       static_cast<std::size_t>(bytes.size())) == 0)
    return {};
  const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Four bytes a pixel in the order of QImage's 32-bit formats, alpha 255 when the file has none.
  png.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  QImage image(static_cast<int>(png.width), static_cast<int>(png.height),
               alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) {
    png_image_free(&png);
    return {};
  }
  if (png_image_finish_read(&png, nullptr, image.bits(),
                            static_cast<png_int_32>(image.bytesPerLine()), nullptr) == 0)
    return {};
  return image;
}

QIcon LoadIconResource(const QString& path) {
  const QImage image = LoadPngResource(path);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QPixmap ReadBitmapResource(unsigned id, double devicePixelRatio) {
  const bool dense = devicePixelRatio >= 1.5;
  QPixmap single = LoadBitmapResource(id);
  if (!dense || single.isNull())
    return single;
  QPixmap doubled = QPixmap::fromImage(LoadPngResource(QStringLiteral(":/bitmaps/%1@2x").arg(id)));
  // Anything but twice the size would put the picture's parts where the layout does not expect
  // them; Qt then enlarges the bitmap above instead.
  if (doubled.isNull() || doubled.size() != single.size() * 2)
    return single;
  doubled.setDevicePixelRatio(2);
  return doubled;
}

QPixmap LoadBitmapResource(unsigned id, double devicePixelRatio) {
  // A bar shows one picture many times over (the keyboard's 36 dots): it is read once and the
  // copies share it. Qt's pixmap cache lets go of it with the application.
  const bool dense = devicePixelRatio >= 1.5;
  const QString key = QStringLiteral("tavlo-bitmap-%1-%2").arg(id).arg(dense ? 2 : 1);
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap))
    return pixmap;
  pixmap = ReadBitmapResource(id, devicePixelRatio);
  if (!pixmap.isNull())
    QPixmapCache::insert(key, pixmap);
  return pixmap;
}

namespace {

// The installed family of that name, as the system spells it; empty when there is none.
QString InstalledSpelling(const QStringList& installed, const QString& name) {
  for (const QString& family : installed) {
    if (family.compare(name, Qt::CaseInsensitive) == 0)
      return family;
  }
  return {};
}

}  // namespace

QString InstalledFamily(const QString& family) {
  static QHash<QString, QString> resolved;
  if (const auto known = resolved.constFind(family); known != resolved.cend())
    return *known;
  const QStringList installed = QFontDatabase::families();
  QString found = InstalledSpelling(installed, family);
  // Qt keeps substitutes in lower case; the system's spelling is the family's name.
  const QStringList substitutes = QFont::substitutes(family);
  for (auto it = substitutes.begin(); found.isEmpty() && it != substitutes.end(); ++it)
    found = InstalledSpelling(installed, *it);
  if (found.isEmpty())
    found = family;
  resolved.insert(family, found);
  return found;
}

namespace {

// A font's base units at the resolution fonts were measured at (the primary screen's).
struct MeasuredFont {
  QString family;
  int pointSize = 0;
  QSizeF dpi;
  int baseWidth = 0;
  int baseHeight = 0;
};

QSizeF FontResolution() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? QSizeF(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY())
                           : QSizeF();
}

}  // namespace

DialogUnits::DialogUnits(std::string_view fontName, int pointSize)
    : font_(InstalledFamily(codepage::FromUtf8(fontName)), pointSize) {
  // The bars and dialogs share a few fonts: each is measured once.
  static std::vector<MeasuredFont> measured;
  const QSizeF dpi = FontResolution();
  for (const MeasuredFont& known : measured) {
    if (known.pointSize == pointSize && known.dpi == dpi && known.family == font_.family()) {
      baseWidth_ = known.baseWidth;
      baseHeight_ = known.baseHeight;
      return;
    }
  }
  const QFontMetrics metrics(font_);
  const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Rounded as the platform rounds it: (total width / 26 + 1) / 2.
  baseWidth_ = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
  baseHeight_ = metrics.height();
  measured.push_back({font_.family(), pointSize, dpi, baseWidth_, baseHeight_});
}

namespace {
// value * numerator / denominator, rounded half away from zero as the platform maps dialog
// units, so that a control's edges land where a dialog laid out there puts them.
int MulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}
}  // namespace

QRect DialogUnits::ToPixels(const QRect& dlu) const {
  return QRect(MulDiv(dlu.x(), baseWidth_, 4), MulDiv(dlu.y(), baseHeight_, 8),
               MulDiv(dlu.width(), baseWidth_, 4), MulDiv(dlu.height(), baseHeight_, 8));
}

QSize DialogUnits::ToPixels(const QSize& dlu) const {
  return QSize(MulDiv(dlu.width(), baseWidth_, 4), MulDiv(dlu.height(), baseHeight_, 8));
}
