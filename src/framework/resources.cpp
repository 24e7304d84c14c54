#include "framework/resources.h"

#include <QFontMetrics>

#include "framework/codepage.h"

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

std::optional<QString> LoadResourceString(unsigned id) {
  for (const StringEntry& entry : installed.strings) {
    if (entry.id == id) {
      return codepage::FromUtf8(entry.text);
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
  return QPixmap(QStringLiteral(":/bitmaps/%1").arg(id));
}

QPixmap LoadBitmapResource(unsigned id, double devicePixelRatio) {
  QPixmap single = LoadBitmapResource(id);
  if (devicePixelRatio < 1.5 || single.isNull())
    return single;
  QPixmap doubled(QStringLiteral(":/bitmaps/%1@2x").arg(id));
  // Anything but twice the size would put the picture's parts where the layout does not expect
  // them; Qt then enlarges the bitmap above instead.
  if (doubled.isNull() || doubled.size() != single.size() * 2)
    return single;
  doubled.setDevicePixelRatio(2);
  return doubled;
}

DialogUnits::DialogUnits(std::string_view fontName, int pointSize)
    : font_(codepage::FromUtf8(fontName), pointSize) {
  const QFontMetrics metrics(font_);
  const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Rounded as the platform rounds it: (total width / 26 + 1) / 2.
  baseWidth_ = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
  baseHeight_ = metrics.height();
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
