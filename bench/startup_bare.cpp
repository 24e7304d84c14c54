// The reference for the start-up benchmark: a bare Qt program with the main window Tavlo has
// (an MDI area and three tool bars, each in its own row) at the size Tavlo opens at, shown, and
// ended after its first paint.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

namespace {

class ExitAfterFirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(object) != nullptr) {
      qApp->removeEventFilter(this);
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  ExitAfterFirstPaint exitAfterFirstPaint;
  qt.installEventFilter(&exitAfterFirstPaint);
  QMainWindow window;
  window.setCentralWidget(new QMdiArea);
  for (const char* name : {"chords", "keyboard", "note"}) {
    window.addToolBarBreak();
    window.addToolBar(QString::fromLatin1(name))->addWidget(new QLabel(QString::fromLatin1(name)));
  }
  // The size Tavlo's main window opens at, so both first paints cover the same area.
  window.resize(QGuiApplication::primaryScreen()->availableGeometry().size() * 3 / 4);
  window.show();
  return QApplication::exec();
}
