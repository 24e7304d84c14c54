#include "board/sheet_fonts.h"

#include <QString>
#include <QStringList>

QFont SheetFont() {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  // Without the stand-in registered (a tool that lays out no dialog) IPA P Gothic is still found.
  font.setFamilies(QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                               QStringLiteral("IPA Pゴシック")});
  font.setStyleStrategy(QFont::PreferOutline);
  return font;
}
