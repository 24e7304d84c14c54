// What the program shows over its main window: the splash screen at start-up, the About box,
// and their pictures and the keyboard's on a screen of twice the pixel density.
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "base/resources.h"
#include "main_frame_fixture.h"
#include "pointer.h"
#include "shell/about_dlg.h"
#include "shell/splash.h"

namespace testing_shell {
namespace {

// ---------------------------------------------------------------------------------------------
// Splash screen

class SplashTest : public MainFrameTest {
 protected:
  void ShowSplashOverHiddenMain() {
    Window()->hide();
    CSplashScreen::SetSplashEnabled(true);
    CSplashScreen::ShowSplash(&main());
  }
  QWidget* SplashWindow() const {
    return CSplashScreen::ActiveSplash() != nullptr ? CSplashScreen::ActiveSplash()->GetSafeWidget()
                                                    : nullptr;
  }
};

TEST_F(SplashTest, ShowsThePictureCentredOnTheScreenWhileTheMainWindowIsHidden) {
  ShowSplashOverHiddenMain();
  QWidget* splash = SplashWindow();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->size(), LoadBitmapResource(ids::kSplashBitmap).size());
  const QRect area = Window()->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(splash->geometry()));
  EXPECT_LE((splash->geometry().center() - area.center()).manhattanLength(), 2);
  // Its pixels are the picture's.
  EXPECT_EQ(splash->grab().toImage().convertToFormat(QImage::Format_RGB32),
            LoadBitmapResource(ids::kSplashBitmap).toImage().convertToFormat(QImage::Format_RGB32));
  // Shown once per run: a second request makes no second window.
  CSplashScreen* first = CSplashScreen::ActiveSplash();
  CSplashScreen::ShowSplash(&main());
  EXPECT_EQ(CSplashScreen::ActiveSplash(), first);
}

TEST_F(SplashTest, GoesByItselfAfterItsTimer) {
  ShowSplashOverHiddenMain();
  QPointer<QWidget> splash = SplashWindow();
  ASSERT_FALSE(splash.isNull());
  // Its timer runs once the program looks at events again.
  ASSERT_TRUE(QTest::qWaitFor([] { return CSplashScreen::ActiveSplash() == nullptr; }, 10000));
  EXPECT_TRUE(splash.isNull() || !splash->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(splash.isNull());  // the window is freed, the object with it
}

TEST_F(SplashTest, FirstClickOnlyDismissesASecondActs) {
  CTvlDoc* doc = NewWindow();
  Idle();
  Window()->show();
  CSplashScreen::SetSplashEnabled(true);
  CSplashScreen::ShowSplash(&main());
  ASSERT_NE(CSplashScreen::ActiveSplash(), nullptr);
  pointer::ClickAt(*RootButton(2));
  EXPECT_EQ(CSplashScreen::ActiveSplash(), nullptr);
  EXPECT_EQ(doc->root, 0);
  pointer::ClickAt(*RootButton(2));
  EXPECT_EQ(doc->root, 2);
}

TEST_F(SplashTest, FirstKeyOnlyDismissesEvenWhenAShortcutWantsIt) {
  CTvlDoc* doc = NewWindow();
  int shortcutRuns = 0;
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F9), Window());
  shortcut->setContext(Qt::ApplicationShortcut);
  QObject::connect(shortcut, &QShortcut::activated, Window(), [&] { ++shortcutRuns; });
  Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));  // window shortcuts need an active window
  CSplashScreen::SetSplashEnabled(true);
  CSplashScreen::ShowSplash(&main());
  Press(Qt::Key_F9);
  EXPECT_EQ(CSplashScreen::ActiveSplash(), nullptr);
  EXPECT_EQ(shortcutRuns, 0);
  Press(Qt::Key_3, Qt::AltModifier);  // from now on keys act
  EXPECT_EQ(doc->root, 2);
  Press(Qt::Key_F9);
  EXPECT_EQ(shortcutRuns, 1);
}

TEST_F(SplashTest, EndsWithTheMainWindow) {
  ShowSplashOverHiddenMain();
  QPointer<QWidget> splash = SplashWindow();
  ASSERT_FALSE(splash.isNull());
  app_.reset();  // the program ends with the picture still up
  EXPECT_TRUE(splash.isNull());
  EXPECT_EQ(CSplashScreen::ActiveSplash(), nullptr);
}

struct SwitchCase {
  const char* argument;
  bool splash;
};

TEST_F(SplashTest, EmbeddingAndAutomationSwitchesSuppressIt) {
  const SwitchCase cases[] = {
      {"/Embedding", false},  {"-embedding", false},  {"/AUTOMATION", false},
      {"-Automation", false}, {"/automation", false}, {"Embedding", true},  // a file name
      {"/Embed", true},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.argument);
    const QString argument = QString::fromLatin1(c.argument);
    const bool flag = argument.startsWith(u'/') || argument.startsWith(u'-');
    CCommandLineInfo info;
    info.ParseParam(flag ? argument.mid(1) : argument, flag, true);
    CSplashScreen::SetSplashEnabled(info.showSplash);
    CSplashScreen::ShowSplash(&main());
    EXPECT_EQ(CSplashScreen::ActiveSplash() != nullptr, c.splash);
    if (CSplashScreen::ActiveSplash() != nullptr)
      CSplashScreen::ActiveSplash()->HideSplash();
  }
}

TEST_F(SplashTest, WithoutSplashEveryInputActsFromTheFirst) {
  CTvlDoc* doc = NewWindow();
  Idle();
  CSplashScreen::SetSplashEnabled(false);
  CSplashScreen::ShowSplash(&main());
  EXPECT_EQ(CSplashScreen::ActiveSplash(), nullptr);
  EXPECT_FALSE(CSplashScreen::FilterAppMessage(nullptr));
  pointer::ClickAt(*RootButton(4));
  EXPECT_EQ(doc->root, 4);
}

// ---------------------------------------------------------------------------------------------
// About box

struct CloseCase {
  const char* name;
  std::function<void(QDialog&)> close;
  int result;
};

TEST_F(MainFrameTest, AboutBoxShowsThePictureOverTheMainWindowAndCloses) {
  const CloseCase cases[] = {
      {"OK",
       [](QDialog& dialog) {
         for (QPushButton* button : dialog.findChildren<QPushButton*>())
           pointer::ClickAt(*button);
       },
       IDOK},
      {"Enter", [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); }, IDOK},
      {"Esc", [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, IDCANCEL},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    CAboutDlg about;
    ASSERT_TRUE(about.CreateForTesting());
    QDialog& dialog = *about.dialog();
    EXPECT_EQ(dialog.parentWidget(), Window());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("The Tavlo"));
    const QImage picture = LoadBitmapResource(ids::kSplashBitmap).toImage();
    bool shown = false;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (!label->pixmap().isNull())
        shown = shown || label->pixmap().toImage() == picture;
    }
    EXPECT_TRUE(shown);
    bool wasVisible = false;
    QTimer::singleShot(0, &dialog, [&] {
      wasVisible = dialog.isVisible();
      c.close(dialog);
    });
    EXPECT_EQ(about.DoModal(), c.result);
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(dialog.isVisible());
  }
}

// ---------------------------------------------------------------------------------------------
// Pictures on a screen of twice the pixel density (run again under QT_SCALE_FACTOR=2 as
// main_frame_test_2x)

// A bitmap is read once and shared by every picture that shows it; the forms for plain and dense
// screens must not stand in for each other whichever is asked for first.
TEST_F(MainFrameTest, BitmapsAreReadOnceAndKeepTheirFormPerDensity) {
  for (const double ratio : {2.0, 1.0, 2.0, 1.0}) {
    SCOPED_TRACE(ratio);
    const QPixmap picture = LoadBitmapResource(ids::kDotBitmap, ratio);
    const QString path = QStringLiteral(":/bitmaps/%1%2")
                             .arg(ids::kDotBitmap)
                             .arg(ratio > 1 ? QStringLiteral("@2x") : QString());
    EXPECT_EQ(picture.devicePixelRatio(), ratio);
    EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_RGB32),
              QImage(path).convertToFormat(QImage::Format_RGB32));
  }
  const auto dot = [this](int k) {
    return qobject_cast<QLabel*>(
        main().keyboardBar.GetDlgItem(ids::kFirstDot + k)->GetSafeWidget());
  };
  ASSERT_NE(dot(0), nullptr);
  ASSERT_NE(dot(35), nullptr);
  EXPECT_EQ(dot(0)->pixmap().cacheKey(), dot(35)->pixmap().cacheKey());
}

class HighDensityPictureTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (Window()->devicePixelRatioF() < 1.5)
      GTEST_SKIP() << "needs a high-density screen: run with QT_SCALE_FACTOR=2";
  }
  // The bitmap drawn at twice the size, as the artwork generator wrote it.
  static QImage Doubled(unsigned id) {
    return QImage(QStringLiteral(":/bitmaps/%1@2x").arg(id)).convertToFormat(QImage::Format_RGB32);
  }
  // The label's pixels on the screen, without its frame.
  static QImage Shown(QLabel& label) {
    return label.grab(label.contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(HighDensityPictureTest, KeyboardAndDotsShowTheDoubledArtworkInTheirOwnPlace) {
  Window()->show();
  struct PictureCase {
    int control;
    unsigned bitmap;
  };
  const PictureCase cases[] = {{ids::kKeyboardPicture, ids::kKeyboardBitmap},
                               {ids::kFirstDot, ids::kDotBitmap},
                               {ids::kFirstDot + 35, ids::kDotBitmap}};
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.control);
    auto* label = qobject_cast<QLabel*>(main().keyboardBar.GetDlgItem(c.control)->GetSafeWidget());
    ASSERT_NE(label, nullptr);
    label->show();
    // The layout is that of the 1x bitmap; only the pixels are finer.
    EXPECT_EQ(label->contentsRect().size(), LoadBitmapResource(c.bitmap).size());
    EXPECT_EQ(Shown(*label), Doubled(c.bitmap));
  }
}

TEST_F(HighDensityPictureTest, SplashAndAboutBoxShowTheDoubledTitlePicture) {
  const QImage doubled = Doubled(ids::kSplashBitmap);
  Window()->hide();
  CSplashScreen::SetSplashEnabled(true);
  CSplashScreen::ShowSplash(&main());
  ASSERT_NE(CSplashScreen::ActiveSplash(), nullptr);
  QWidget* splash = CSplashScreen::ActiveSplash()->GetSafeWidget();
  EXPECT_EQ(splash->size(), LoadBitmapResource(ids::kSplashBitmap).size());
  EXPECT_EQ(splash->grab().toImage().convertToFormat(QImage::Format_RGB32), doubled);
  CSplashScreen::ActiveSplash()->HideSplash();

  CAboutDlg about;
  ASSERT_TRUE(about.CreateForTesting());
  about.dialog()->show();
  int shown = 0;
  for (QLabel* label : about.dialog()->findChildren<QLabel*>()) {
    if (!label->pixmap().isNull()) {
      ++shown;
      EXPECT_EQ(Shown(*label), doubled);
    }
  }
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace testing_shell
