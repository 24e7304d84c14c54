// Tavlo: a chord chart for fretted string instruments.
#include <QApplication>

#include "resources/tavlo_resources.h"
#include "shell/tvl_app.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavlo"));
  InstallTavloResources();
  CTvlApp app;
  return app.Run();
}
