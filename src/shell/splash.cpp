#include "shell/splash.h"

#include <QApplication>
#include <QBasicTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>
#include <utility>

#include "base/resources.h"
#include "framework/app.h"
#include "framework/frame.h"
#include "resources/resource_ids.h"

namespace {

// While the splash is up, a key press that some widget has bound as a shortcut (a menu bar
// mnemonic) must reach the application's first look like any other key press, so that it can be
// consumed there instead of opening a menu behind the picture.
class ShortcutHold : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride)
      return false;
    event->accept();  // delivered as a key press rather than as a shortcut
    return true;
  }
};

ShortcutHold* shortcutHold = nullptr;

void HoldShortcuts(bool hold) {
  if (hold && shortcutHold == nullptr && qApp != nullptr) {
    shortcutHold = new ShortcutHold;
    qApp->installEventFilter(shortcutHold);
  } else if (!hold && shortcutHold != nullptr) {
    delete shortcutHold;  // a deleted filter is removed from the application
    shortcutHold = nullptr;
  }
}

bool IsDismissingButton(Qt::MouseButton button) {
  return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

// The key presses and the presses of the three mouse buttons, in the client area or outside it.
bool IsDismissingInput(const QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      return IsDismissingButton(static_cast<const QMouseEvent&>(event).button());
    default:
      return false;
  }
}

// Centred on `area` and kept inside it.
QPoint CentredIn(const QRect& area, QSize size) {
  QRect rect(QPoint(0, 0), size);
  rect.moveCenter(area.center());
  rect.moveLeft(std::max(area.left(), std::min(rect.left(), area.right() - size.width() + 1)));
  rect.moveTop(std::max(area.top(), std::min(rect.top(), area.bottom() - size.height() + 1)));
  return rect.topLeft();
}

}  // namespace

// The splash's window: a borderless popup above its owner that hands its paint and timer events
// to the splash object and tells it when it is destroyed. It is a tool window rather than Qt's
// splash type, which would run the event loop as it is shown, in the middle of start-up.
class CSplashScreen::Window : public QWidget {
 public:
  Window(CSplashScreen& splash, QWidget* owner)
      : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
        splash_(&splash) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // no background: the picture covers the window
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::ArrowCursor);
  }
  ~Window() override {
    if (splash_ != nullptr)
      splash_->OnWindowGone();
  }
  // The splash object has let go of this window.
  void Release() { splash_ = nullptr; }
  QBasicTimer timer;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (splash_ != nullptr)
      splash_->OnPaint(*this);
  }
  void timerEvent(QTimerEvent* event) override {
    if (splash_ != nullptr && event->timerId() == timer.timerId())
      splash_->OnTimer(kTimerId);
  }

 private:
  CSplashScreen* splash_;
};

CSplashScreen::~CSplashScreen() {
  if (activeSplash == this)
    activeSplash = nullptr;
  HoldShortcuts(false);
  ReleaseWindow();  // deleted while its window still stands
}

void CSplashScreen::SetSplashEnabled(bool enabled) {
  splashEnabled = enabled;
}

namespace {

// The picture read ahead for the next splash window, with the pixel ratio it was read for. An
// image, not a pixmap, so that one never taken may outlive the application.
struct PictureAhead {
  QImage image;
  double devicePixelRatio = 0;
};

PictureAhead& Ahead() {
  static PictureAhead ahead;
  return ahead;
}

// The picture read ahead when it suits `devicePixelRatio`, else a null one; either way nothing
// is kept ahead any more.
QPixmap TakePictureAhead(double devicePixelRatio) {
  PictureAhead ahead = std::exchange(Ahead(), {});
  return ahead.devicePixelRatio == devicePixelRatio ? QPixmap::fromImage(std::move(ahead.image))
                                                    : QPixmap();
}

}  // namespace

void CSplashScreen::ReadPictureAhead() {
  if (!splashEnabled)
    return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
  Ahead() = {ReadBitmapResource(ids::kSplashBitmap, ratio).toImage(), ratio};
}

void CSplashScreen::ShowSplash(CWnd* owner) {
  if (!splashEnabled || activeSplash != nullptr)
    return;
  activeSplash = new CSplashScreen;
  if (!activeSplash->Create(owner)) {
    delete activeSplash;  // its destructor empties activeSplash again
    return;
  }
  activeSplash->UpdateWindow();
}

bool CSplashScreen::Create(CWnd* owner) {
  QWidget* ownerWidget = owner != nullptr ? owner->GetSafeWidget() : nullptr;
  const QScreen* screen = ownerWidget != nullptr ? ownerWidget->screen() : nullptr;
  if (screen == nullptr)
    screen = QGuiApplication::primaryScreen();
  devicePixelRatio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
  picture = TakePictureAhead(devicePixelRatio);
  if (picture.isNull())
    picture = ReadBitmapResource(ids::kSplashBitmap, devicePixelRatio);
  if (picture.isNull())
    return false;
  auto* window = new Window(*this, ownerWidget);
  AttachWidget(window, false);
  window->resize(picture.deviceIndependentSize().toSize());
  if (OnCreate() == -1) {
    ReleaseWindow();
    return false;
  }
  window->show();
  HoldShortcuts(true);
  return true;
}

int CSplashScreen::OnCreate() {
  QWidget* window = GetSafeWidget();
  QWidget* owner = window->parentWidget();
  // Over the owner while it is shown; at start-up the main window is still hidden, so the
  // picture stands in the middle of the screen's work area.
  if (owner != nullptr && owner->isVisible() && !owner->isMinimized()) {
    window->move(CentredIn(owner->frameGeometry(), window->size()));
  } else if (QScreen* screen =
                 owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen()) {
    window->move(CentredIn(screen->availableGeometry(), window->size()));
  }
  static_cast<Window*>(window)->timer.start(kTimerMs, window);
  return 0;
}

void CSplashScreen::OnPaint(QWidget& device) {
  if (picture.isNull())
    picture = ReadBitmapResource(ids::kSplashBitmap, devicePixelRatio);
  {
    QPainter painter(&device);
    painter.drawPixmap(0, 0, picture);
  }
  // The window's backing store keeps these pixels for every expose; the picture is read again
  // only when the window itself must be painted anew, which the splash's short life rarely sees.
  picture = QPixmap();
}

void CSplashScreen::OnTimer(int) {
  HideSplash();
}

bool CSplashScreen::FilterAppMessage(QEvent* event) {
  if (activeSplash == nullptr || event == nullptr || !IsDismissingInput(*event))
    return false;
  activeSplash->HideSplash();
  return true;
}

void CSplashScreen::HideSplash() {
  DestroyWindow();  // deletes this object
  // Nothing of the picture may remain on the main window.
  if (CFrameWnd* main = AfxGetMainWnd())
    main->UpdateWindow();
}

void CSplashScreen::DestroyWindow() {
  if (!IsWindow())
    return;
  ReleaseWindow();
  PostNcDestroy();
}

void CSplashScreen::ReleaseWindow() {
  auto* window = static_cast<Window*>(GetSafeWidget());
  if (window == nullptr)
    return;
  // The window may be the one whose event is being handled (a click on the picture, its own
  // timer): it leaves the screen now, and its widget is freed once that event is done.
  window->timer.stop();
  window->hide();
  window->Release();
  window->deleteLater();
  AttachWidget(nullptr, false);
}

void CSplashScreen::OnWindowGone() {
  // Destroyed from outside, with its owner: the widget is already on its way out.
  AttachWidget(nullptr, false);
  PostNcDestroy();
}

void CSplashScreen::PostNcDestroy() {
  delete this;
}
