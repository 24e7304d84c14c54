#include "resources/tavlo_resources.h"

#include <QFont>
#include <QString>
#include <QtGlobal>

#include "resources/resource_tables.h"

// Resource files compiled into a static library register only when asked to; the functions
// Q_INIT_RESOURCE calls live in the global namespace.
static void InitQtResources() {
  Q_INIT_RESOURCE(bitmaps);
  Q_INIT_RESOURCE(icons);
}

const ResourceSet& TavloResources() {
  static const ResourceSet set{
      .menus = tavlo_resources::Menus(),
      .accelerators = tavlo_resources::AcceleratorTables(),
      .dialogs = tavlo_resources::Dialogs(),
      .strings = tavlo_resources::Strings(),
  };
  return set;
}

void InstallTavloResources() {
  InitQtResources();
  // The templates' font is a Windows font; IPA P Gothic stands in for it wherever they are laid
  // out, so the program, its tests and the chart tool measure dialog units alike.
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                             {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")});
  InstallResources(TavloResources());
}
