// Tavlo: a chord chart for fretted string instruments.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "base/language.h"
#include "framework/app.h"
#include "resources/tavlo_resources.h"
#include "shell/tvl_app.h"

namespace {

// Ends the program, settings saved as at any exit, once its main window has been painted for the
// first time. The start-up benchmark sets TAVLO_EXIT_AFTER_FIRST_PAINT to time a run to that
// moment.
class ExitAfterFirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(object) != nullptr) {
      qApp->removeEventFilter(this);
      // After the whole window, children included, is painted and on the screen.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  PreloadFontConfiguration();
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavlo"));
  SetInterfaceLanguage(LanguageOf(LocaleVariablesOfEnvironment()));
  InstallTavloResources();
  ExitAfterFirstPaint exitAfterFirstPaint;
  if (qEnvironmentVariableIsSet("TAVLO_EXIT_AFTER_FIRST_PAINT"))
    qt.installEventFilter(&exitAfterFirstPaint);
  CTvlApp app;
  return app.Run();
}
