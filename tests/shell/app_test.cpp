// Start-up and shut-down of the real application object: the command line, the first chord
// window, the chord list, and the settings written at exit, also after a start that failed.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "base/codepage.h"
#include "model/profile/profile_file.h"
#include "pointer.h"
#include "shell/sheet_commands.h"
#include "shell/splash.h"
#include "shell/tvl_app.h"
#include "shell_fixture.h"

namespace testing_shell {
namespace {

const std::string kLibrary = "[VOICE]\r\nM=10005008\r\nm=10040008\r\n7=10005008007\r\n";
const std::string kPresets =
    "[GUITER]\r\nFLET=15\r\nLINE=6\r\nTUNE01=4\r\nTUNE02=11\r\nTUNE03=7\r\nTUNE04=2\r\n"
    "TUNE05=9\r\nTUNE06=4\r\n"
    "[BASS]\r\nFLET=20\r\nLINE=4\r\nTUNE01=7\r\nTUNE02=2\r\nTUNE03=9\r\nTUNE04=4\r\n";

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    WriteFile("TAVLO.INI", kLibrary);
    WriteFile("MATERIAL.INI", kPresets);
    SetMessageBoxHookForTesting([this](const QString& text, unsigned style) {
      messages_.push_back({text, style});
      return IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxHookForTesting(nullptr);
    app_.reset();
    QCoreApplication::processEvents();
  }

  CTvlApp& MakeApp(const QStringList& arguments = {}) {
    app_.reset();  // one application object at a time
    app_ = std::make_unique<CTvlApp>();
    app_->data.folder = dir_.path().toStdString();
    app_->commandLine = arguments;
    return *app_;
  }
  // Starts it as Run does, without the message loop.
  static bool Start(CTvlApp& app) {
    app.InitApplication();
    return app.InitInstance();
  }
  // Runs the program as main does; `whileRunning` sees it in its message loop and then the
  // user exits from the File menu.
  int RunProgram(const std::function<void()>& whileRunning = [] {}) {
    WhenRunning([this, whileRunning] {
      whileRunning();
      app_->mainWnd()->RunUserCommand(ID_APP_EXIT);
    });
    return app_->Run();
  }
  // Start-up may process events before it is done (showing the splash screen does), so this
  // waits for the main window to be shown.
  void WhenRunning(const std::function<void()>& work) {
    QTimer::singleShot(0, [this, work] {
      const CFrameWnd* main = app_->mainWnd();
      if (main == nullptr || main->mainWindow() == nullptr || !main->mainWindow()->isVisible())
        return WhenRunning(work);
      work();
    });
  }

  std::string Path(const char* name) const {
    return (dir_.path() + u'/' + QString::fromLatin1(name)).toStdString();
  }
  void WriteFile(const char* name, const std::string& bytes) const {
    QFile file(QString::fromStdString(Path(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  std::string Setting(const char* key) const {
    return profile::GetString(Path("APP.INI"), "DEFAULT", key, "<none>", 256);
  }

  CMainFrame& main() const { return *dynamic_cast<CMainFrame*>(app_->mainWnd()); }
  CTvlDoc* ActiveDocument() const {
    return dynamic_cast<CTvlDoc*>(main().GetActiveFrame()->GetActiveDocument());
  }
  std::vector<CDocument*> Documents() const { return app_->docTemplates().front()->GetDocuments(); }

  struct Message {
    QString text;
    unsigned style;
  };
  QTemporaryDir dir_;
  std::unique_ptr<CTvlApp> app_;
  std::vector<Message> messages_;
};

// ---------------------------------------------------------------------------------------------
// A successful start

TEST_F(AppTest, StartsWithOneChordWindowOnTheFirstChordType) {
  struct CommandLineCase {
    QStringList arguments;
    bool splash;
  };
  const CommandLineCase cases[] = {
      {{}, true},
      {{QStringLiteral("/Embedding")}, false},
      {{QStringLiteral("-embedding")}, false},
      {{QStringLiteral("/AUTOMATION")}, false},
      {{QStringLiteral("-Automation")}, false},
      {{QStringLiteral("-Embeddings")}, true},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    ASSERT_TRUE(Start(MakeApp(c.arguments)));
    EXPECT_EQ(CSplashScreen::ActiveSplash() != nullptr, c.splash);
    ASSERT_EQ(main().children().size(), 1u);
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->chordIndex, 0);
    EXPECT_EQ(ActiveDocument()->GetTitle(), "CM");
    EXPECT_EQ(app_->bars.ChordList()->GetCount(), 3);
    EXPECT_EQ(app_->bars.ChordList()->GetCurSel(), 0);
    EXPECT_TRUE(main().mainWindow()->isVisible());
    EXPECT_EQ(main().GetWindowText(), QStringLiteral("Tavlo - CM"));
    // Made while the main window was hidden, the first window takes its place once it shows.
    const QSize area = main().mdiArea()->viewport()->size();
    EXPECT_EQ(main().MDIGetActive()->subWindow()->size(),
              QSize(area.width() * 3 / 4, area.height() * 3 / 4));
    app_->ExitInstance();
  }
}

// A chord or material file that exists but cannot be read loads like a missing one, and the
// status bar names the file and the reason.
TEST_F(AppTest, UnreadableFileAtStartUpIsNamedInTheStatusBar) {
  const struct {
    const char* name;
    const char* file;
    std::function<void(const QString&)> make;
    unsigned reason;
    int chords;  // in the chord list after the start
  } cases[] = {
      {"chord file is a folder", "TAVLO.INI", [](const QString& p) { QDir().mkdir(p); },
       ids::kFileNotAFile, 0},
      {"chord file is a FIFO", "TAVLO.INI",
       [](const QString& p) { mkfifo(p.toLocal8Bit().constData(), 0644); }, ids::kFileNotAFile, 0},
      {"material file is a loop of links", "MATERIAL.INI",
       [](const QString& p) { QFile::link(p, p); }, ids::kFileLinkLoop, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("TAVLO.INI", kLibrary);
    WriteFile("MATERIAL.INI", kPresets);
    const QString path = QString::fromStdString(Path(c.file));
    ASSERT_TRUE(QFile::remove(path));
    c.make(path);
    ASSERT_TRUE(Start(MakeApp({QStringLiteral("/Embedding")})));
    EXPECT_EQ(app_->bars.ChordList()->GetCount(), c.chords);
    EXPECT_EQ(app_->data.material.stringCount, 6);
    app_->OnIdle();
    EXPECT_EQ(main().statusBar.messageText(),
              LoadResourceString(c.reason).value().arg(QString::fromLatin1(c.file)));
    app_->ExitInstance();
    app_.reset();
    QFileInfo(path).isDir() ? QDir().rmdir(path) : QFile::remove(path);
  }
}

TEST_F(AppTest, StartUpRemovesTemporaryFilesOfKilledWriters) {
  const pid_t gone = fork();
  if (gone == 0)
    _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string stale = ".TAVLO.INI." + std::to_string(gone) + "-1-2.tmp";
  const std::string staleApp = ".APP.INI." + std::to_string(gone) + "-0-7.tmp";
  WriteFile(stale.c_str(), "[VOICE]\r\nM=1");
  WriteFile(staleApp.c_str(), "[DEF");
  WriteFile("notes.txt", "mine");
  ASSERT_TRUE(Start(MakeApp({QStringLiteral("/Embedding")})));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            QStringList({QStringLiteral("MATERIAL.INI"), QStringLiteral("TAVLO.INI"),
                         QStringLiteral("notes.txt")}));
  app_->ExitInstance();
}

TEST_F(AppTest, EmptyChordLibraryStillStarts) {
  WriteFile("TAVLO.INI", "");
  ASSERT_TRUE(Start(MakeApp()));
  ASSERT_EQ(main().children().size(), 1u);
  EXPECT_EQ(ActiveDocument()->chordIndex, 0);
  EXPECT_EQ(ActiveDocument()->GetTitle(), "C");
  EXPECT_EQ(app_->bars.ChordList()->GetCount(), 0);
  EXPECT_EQ(app_->bars.ChordList()->GetCurSel(), -1);
  EXPECT_TRUE(main().mainWindow()->isVisible());
}

TEST_F(AppTest, FileOnTheCommandLineOpensAWindowTitledWithItsName) {
  WriteFile("song.tvl", "anything");
  WriteFile("APP.INI", "[DEFAULT]\r\nVIEWMODE=2\r\n");
  ASSERT_TRUE(Start(MakeApp({QString::fromStdString(Path("song.tvl"))})));
  ASSERT_EQ(main().children().size(), 1u);
  EXPECT_EQ(ActiveDocument()->GetTitle(), "song.tvl");
  EXPECT_EQ(ActiveDocument()->pointMode, 2);  // the application's, as for a new window
  EXPECT_EQ(ActiveDocument()->chordIndex, 0);
  EXPECT_EQ(app_->bars.ChordList()->GetCurSel(), 0);
  EXPECT_TRUE(messages_.empty());
}

// Key presses that come from the window system, each after its modifier's own press, all reach
// the accelerators, one after the other.
TEST_F(AppTest, EveryAcceleratorKeyFromTheWindowSystemIsTranslated) {
  MakeApp({QStringLiteral("/Embedding")});
  RunProgram([this] {
    QWindow* window = main().mainWindow()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(ActiveDocument()->root, 2);
    QTest::keyClick(window, Qt::Key_4, Qt::AltModifier);
    EXPECT_EQ(ActiveDocument()->root, 3);
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(main().children().size(), 2u);
  });
}

// Ctrl+W is the program's tiling key wherever the focus is, also inside a chord window, whose
// frame would otherwise take it for closing the window.
TEST_F(AppTest, CtrlWClosesNoChordWindow) {
  MakeApp({QStringLiteral("/Embedding")});
  RunProgram([this] {
    main().mainWindow()->activateWindow();
    main().MDIGetActive()->GetActiveView()->GetSafeWidget()->setFocus();
    QTest::keyClick(main().mainWindow()->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(main().children().size(), 1u);
  });
}

// The splash screen takes the first key press or click for itself; the next one counts.
TEST_F(AppTest, InputThatEndsTheSplashScreenGoesNoFurther) {
  MakeApp();
  RunProgram([this] {
    ASSERT_NE(CSplashScreen::ActiveSplash(), nullptr);
    QWidget* rootF =
        app_->bars.Bar(ids::kChordBar)->GetDlgItem(ids::kFirstRoot + 5)->GetSafeWidget();
    pointer::ClickAt(*rootF);
    EXPECT_EQ(CSplashScreen::ActiveSplash(), nullptr);
    EXPECT_EQ(ActiveDocument()->root, 0);
    pointer::ClickAt(*rootF);
    EXPECT_EQ(ActiveDocument()->root, 5);
  });
  MakeApp();
  RunProgram([this] {
    main().mainWindow()->activateWindow();
    app_->bars.NoteField()->GetSafeWidget()->setFocus();
    QWindow* window = main().mainWindow()->windowHandle();
    QTest::keyClick(window, Qt::Key_A);
    EXPECT_EQ(CSplashScreen::ActiveSplash(), nullptr);
    QTest::keyClick(window, Qt::Key_B);
    EXPECT_EQ(app_->bars.NoteField()->GetUnicodeText(), QStringLiteral("b"));
  });
}

// The first note is loaded while the main window is still hidden; a note too long to read back
// whole can still be shortened with the first key after start-up.
TEST_F(AppTest, LongNoteShrinksWithTheFirstKeyAfterStartUp) {
  const std::string longNote(600, 'n');
  WriteFile("TAVLO.INI", kLibrary + "[NOTE]\r\nM=" + longNote + "\r\n");
  MakeApp({QStringLiteral("/Embedding")});
  RunProgram([this] {
    main().mainWindow()->activateWindow();
    auto* edit = app_->bars.NoteField()->plainWidget();
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(main().mainWindow()->windowHandle(), Qt::Key_Backspace);
    std::string stored = profile::GetString(Path("TAVLO.INI"), "NOTE", "M", "", 4096);
    std::erase(stored, '~');
    EXPECT_EQ(stored, std::string(599, 'n'));
    EXPECT_EQ(main().statusBar.messageText(), QStringLiteral("ﾚﾃﾞｨ"));
  });
}

// ---------------------------------------------------------------------------------------------
// Settings at exit

TEST_F(AppTest, SettingsRoundTripThroughARunEvenOutOfRange) {
  WriteFile("APP.INI", "[DEFAULT]\r\nMATERIAL=BASS\r\nVIEWMODE=7\r\n");
  MakeApp({QStringLiteral("/Embedding")});
  const int code = RunProgram([this] {
    EXPECT_EQ(app_->data.pointMode, 7);
    EXPECT_EQ(ActiveDocument()->pointMode, 7);
    EXPECT_EQ(app_->data.material.stringCount, 4);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Setting("MATERIAL"), "BASS");
  EXPECT_EQ(Setting("VIEWMODE"), "7");
}

TEST_F(AppTest, PointModeChosenWhileRunningIsSaved) {
  MakeApp({QStringLiteral("/Embedding")});
  RunProgram([this] { main().RunUserCommand(ids::kFirstPointMode + 1); });
  EXPECT_EQ(Setting("MATERIAL"), "GUITER");
  EXPECT_EQ(Setting("VIEWMODE"), "1");
}

// A start that fails ends the program without its message loop, with a failure exit code, after
// writing the settings it loaded. "07" is read as 7 and so written back as "7".
TEST_F(AppTest, FailedStartStillSavesTheLoadedSettings) {
  struct FailureCase {
    const char* name;
    std::function<void(CTvlApp&)> arrange;
    QStringList arguments;
    size_t messages;
  };
  const FailureCase cases[] = {
      {"the strips cannot be built",
       [](CTvlApp& app) { app.strips.loadBitmap = [](unsigned) { return QImage(); }; },
       {},
       0},
      {"the file named cannot be opened", [](CTvlApp&) {}, {QStringLiteral("missing.tvl")}, 1},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    WriteFile("APP.INI", "[DEFAULT]\r\nMATERIAL=BASS\r\nVIEWMODE=07\r\n");
    CTvlApp& app = MakeApp(c.arguments);
    c.arrange(app);
    EXPECT_NE(app.Run(), 0);  // it returns at once: no message loop waits for an exit
    EXPECT_EQ(app.mainWnd(), nullptr);
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(messages_.size(), c.messages);
    EXPECT_EQ(Setting("MATERIAL"), "BASS");
    EXPECT_EQ(Setting("VIEWMODE"), "7");
  }
}

TEST_F(AppTest, AnUnusableBitmapStopsStartUpWithAMessageBox) {
  CTvlApp& app = MakeApp();
  app.strips.loadBitmap = [](unsigned) -> QImage { throw ResourceError("unusable bitmap"); };
  EXPECT_NE(app.Run(), 0);
  EXPECT_EQ(app.mainWnd(), nullptr);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, QStringLiteral("ビットマップ操作でエラー発生"));
  EXPECT_EQ(messages_[0].style, MB_ICONHAND);
}

TEST_F(AppTest, UnopenableFileIsReportedByName) {
  MakeApp({QString::fromStdString(Path("missing.tvl"))});
  EXPECT_NE(app_->Run(), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("missing.tvl")));
  EXPECT_EQ(messages_[0].style & 0xF0u, unsigned{MB_ICONEXCLAMATION});
}

// ---------------------------------------------------------------------------------------------
// The chord window's right-click menu and the sheet of all open chord windows

// The items of the open context menu, as the user sees them, and whether each is enabled.
std::vector<std::pair<QString, bool>> ItemsOf(const QMenu& menu) {
  std::vector<std::pair<QString, bool>> items;
  for (const QAction* action : menu.actions())
    items.emplace_back(action->isSeparator() ? QStringLiteral("-") : action->text(),
                       action->isEnabled());
  return items;
}

TEST_F(AppTest, RightClickMenuPrintsThatWindowAndPreviewsTheSheet) {
  MakeApp({QStringLiteral("/Embedding")});
  std::vector<std::pair<QString, bool>> items;
  const CMDIChildWnd* activeInMenu = nullptr;
  const CMDIChildWnd* clicked = nullptr;
  int previewPages = -1;
  RunProgram([&] {
    app_->mainWnd()->RunUserCommand(ID_FILE_NEW);
    app_->mainWnd()->RunUserCommand(ids::kFirstRoot + 2);
    app_->mainWnd()->RunUserCommand(ID_WINDOW_TILE_HORZ);
    QCoreApplication::processEvents();
    // The first window is not the active one; the right click makes it so.
    clicked = main().children().front();
    QWidget* viewport =
        dynamic_cast<CScrollView*>(clicked->GetActiveView())->scrollArea()->viewport();
    const QPoint at = viewport->mapTo(main().mainWindow(), viewport->rect().center());
    // The preview opens from the menu and shows the sheet's page.
    std::function<void()> closePreview = [&] {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      if (preview == nullptr)
        return QTimer::singleShot(10, closePreview);
      QCoreApplication::processEvents();
      previewPages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
      preview->reject();
    };
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      items = ItemsOf(*menu);
      activeInMenu = main().MDIGetActive();
      QAction* sheetPreview = menu->actions().at(8);
      QTimer::singleShot(0, closePreview);
      QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                        menu->actionGeometry(sheetPreview).center());
    });
    QTest::mouseClick(main().mainWindow()->windowHandle(), Qt::RightButton, {}, at);
  });
  const std::vector<std::pair<QString, bool>> expected = {
      {QStringLiteral("位置の音を鳴らす(&P)"), true},  // the window's centre is on the board
      {QStringLiteral("ｽﾄﾛｰｸで鳴らす(&S)\tF5"), true},
      {QStringLiteral("同時に鳴らす(&B)\tShift+F5"), true},
      {QStringLiteral("-"), true},
      {QStringLiteral("印刷..."), true},
      {QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ"), true},
      {QStringLiteral("-"), true},
      {QStringLiteral("ｺｰﾄﾞｼｰﾄの印刷..."), true},
      {QStringLiteral("ｺｰﾄﾞｼｰﾄの印刷ﾌﾟﾚﾋﾞｭｰ"), true},
      {QStringLiteral("ｺｰﾄﾞｼｰﾄをﾌｧｲﾙに保存..."), true},
      {QStringLiteral("-"), true},
      {QStringLiteral("表示倍率(&Z)"), true},
      {QStringLiteral("左利き用ﾈｯｸ(&L)"), true},
      {QStringLiteral("-"), true},
      // C major's first twelve shapes on the guitar, by their frets.
      {QStringLiteral("x32010"), true},
      {QStringLiteral("x32013"), true},
      {QStringLiteral("x3201x"), true},
      {QStringLiteral("x320xx"), true},
      {QStringLiteral("x35050"), true},
      {QStringLiteral("x32050"), true},
      {QStringLiteral("x35053"), true},
      {QStringLiteral("x35550"), true},
      {QStringLiteral("x32053"), true},
      {QStringLiteral("x35553"), true},
      {QStringLiteral("x3505x"), true},
      {QStringLiteral("x3205x"), true},
      {QStringLiteral("-"), true},
      {QStringLiteral("次のﾌｫｰﾑ(&N)\tAlt+→"), true},
      {QStringLiteral("前のﾌｫｰﾑ(&V)\tAlt+←"), true},
      // No shape shown, no frets picked.
      {QStringLiteral("ﾌｫｰﾑ表示の終了(&E)\tEsc"), false},
      {QStringLiteral("押さえたｺｰﾄﾞを表示(&C)"), false},
  };
  EXPECT_EQ(items, expected);
  EXPECT_EQ(activeInMenu, clicked);
  EXPECT_EQ(previewPages, 1);
}

TEST_F(AppTest, TheSheetHoldsEveryChordWindowInWindowOrder) {
  MakeApp({QStringLiteral("/Embedding")});
  Sheet sheet;
  std::vector<QString> written;
  RunProgram([&] {
    app_->mainWnd()->RunUserCommand(ids::kFirstPointMode + 2);
    app_->mainWnd()->RunUserCommand(ID_FILE_NEW);
    app_->mainWnd()->RunUserCommand(ids::kFirstRoot + 9);
    app_->bars.ChordList()->SetCurSel(1);
    app_->mainWnd()->OnCmdMsg(static_cast<unsigned>(ids::kChordList), CBN_SELCHANGE, nullptr);
    sheet = OpenWindowsSheet(main(), app_->data);
    const SheetLayout layout(sheet, app_->strips, {});
    for (const char* name : {"sheet.pdf", "sheet.svg", "sheet.png"}) {
      const QString path = QString::fromStdString(Path(name));
      if (WriteSheetFile(path, layout) && QFileInfo(path).size() > 0)
        written.push_back(QString::fromLatin1(name));
    }
  });
  ASSERT_EQ(sheet.chords.size(), 2u);
  EXPECT_EQ(sheet.chords[0].title, QStringLiteral("C M"));
  EXPECT_EQ(sheet.chords[0].pointMode, 2);
  EXPECT_EQ(sheet.chords[1].title, QStringLiteral("A m"));
  EXPECT_EQ(sheet.chords[1].root, 9);
  EXPECT_EQ(sheet.instrument, QStringLiteral("GUITER"));
  EXPECT_EQ(written, (std::vector<QString>{QStringLiteral("sheet.pdf"), QStringLiteral("sheet.svg"),
                                           QStringLiteral("sheet.png")}));
  EXPECT_FALSE(QImage(QString::fromStdString(Path("sheet.png"))).isNull());
}

}  // namespace
}  // namespace testing_shell
