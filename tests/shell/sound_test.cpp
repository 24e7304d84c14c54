// Sound in the real program: the play keys, Shift with a click on the board, a right click for
// the menu's item and a click on the keyboard bar reach the real player, here on ALSA's null
// device, which takes samples as a sound card does and plays them nowhere. A player that cannot
// sound says why once, and the program goes on.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <fstream>
#include <thread>

#include "audio/soundfont.h"
#include "base/resources.h"
#include "model/chord_marks.h"
#include "pointer.h"
#include "shell/tvl_app.h"
#include "shell_fixture.h"

namespace testing_shell {
namespace {

const std::string kLibrary = "[VOICE]\r\nM=10005008\r\nm=10040008\r\n";
const std::string kPresets =
    "[GUITER]\r\nFLET=15\r\nLINE=6\r\nTUNE01=4\r\nTUNE02=11\r\nTUNE03=7\r\nTUNE04=2\r\n"
    "TUNE05=9\r\nTUNE06=4\r\nPROGRAM=25\r\n";
const std::string kAppIni = "[DEFAULT]\r\nMATERIAL=GUITER\r\n";

const audio::PlayerOptions kNullDevice{.soundFont = audio::kSmallSoundFont,
                                       .drivers = {{"alsa", "null"}}};

struct Heard {
  int note;
  int startMs;
  friend bool operator==(const Heard&, const Heard&) = default;
};

class SoundTest : public ::testing::Test {
 protected:
  void Start(const audio::PlayerOptions& options) {
    ASSERT_TRUE(dir_.isValid());
    WriteFile("TAVLO.INI", kLibrary);
    WriteFile("MATERIAL.INI", kPresets);
    WriteFile("APP.INI", kAppIni);
    app_ = std::make_unique<CTvlApp>();
    app_->data.folder = dir_.path().toStdString();
    app_->commandLine = {QStringLiteral("/Embedding")};
    app_->sound.SetPlayerOptions(options);
    app_->InitApplication();
    ASSERT_TRUE(app_->InitInstance());
    app_->InstallInputFilter();
    main().mainWindow()->resize(1000, 800);
    QCoreApplication::processEvents();
    app_->OnIdle();
  }
  void TearDown() override {
    if (app_)
      app_->ExitInstance();
    app_.reset();
    QCoreApplication::processEvents();
  }
  void WriteFile(const char* name, const std::string& bytes) const {
    std::ofstream(dir_.filePath(QString::fromLatin1(name)).toStdString(), std::ios::binary)
        << bytes;
  }

  CMainFrame& main() const { return *dynamic_cast<CMainFrame*>(app_->mainWnd()); }
  CTvlDoc* ActiveDocument() const {
    return dynamic_cast<CTvlDoc*>(main().GetActiveFrame()->GetActiveDocument());
  }
  CTvlView& View() const {
    return *dynamic_cast<CTvlView*>(main().GetActiveFrame()->GetActiveView());
  }
  QWindow* Window() const { return main().mainWindow()->windowHandle(); }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
    QTest::keyClick(Window(), key, modifiers);
  }
  // The middle of the board cell of a string and fret position, as the board is drawn: the tuning
  // labels in column 0, fret position p in column p + 1, string s in row s, 24 by 20 pixels.
  QPoint CellCentre(int string, int fret) const {
    const CTvlView& view = View();
    return QPoint(view.boardLeft + (fret + 1) * 24 + 12, view.boardTop + string * 20 + 10);
  }
  // A right click opens the chord window's menu: the item whose text begins with `item` is
  // clicked, if it is there and enabled, otherwise the menu closes unchosen. The texts of the
  // enabled items it offered go to `enabled`.
  void ClickBoard(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                  const QString& item = {}, QStringList* enabled = nullptr) const {
    const QWidget& client = *View().scrollArea()->viewport();
    pointer::MoveTo(client, at);
    if (button == Qt::RightButton) {
      QTimer::singleShot(0, [item, enabled] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
          return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
          if (enabled != nullptr && action->isEnabled() && !action->isSeparator())
            enabled->append(action->text());
          if (!item.isEmpty() && action->text().startsWith(item) && action->isEnabled())
            chosen = action;
        }
        if (chosen == nullptr) {
          menu->close();
          return;
        }
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                          menu->actionGeometry(chosen).center());
      });
    }
    QTest::mouseClick(Window(), button, modifiers, pointer::InWindow(client, at));
  }
  QWidget& KeyboardPicture() const {
    return *main().keyboardBar.GetDlgItem(ids::kKeyboardPicture)->GetSafeWidget();
  }

  std::vector<Heard> LastHeard() const {
    std::vector<Heard> heard;
    if (app_->sound.lastPlay())
      for (const sound::NoteEvent& note : app_->sound.lastPlay()->notes)
        heard.push_back({note.note, note.startMs});
    return heard;
  }
  int LastProgram() const { return app_->sound.lastPlay() ? app_->sound.lastPlay()->program : 0; }
  QString StatusText() const { return main().statusBar.messageText(); }

  QTemporaryDir dir_;
  std::unique_ptr<CTvlApp> app_;
};

// Both play keys sound C major from its root upward as a block while the window shows no shape:
// C3 E3 G3 on the nylon guitar the preset names; Shift with a click sounds the one position.
TEST_F(SoundTest, KeysAndShiftClickReachThePlayer) {
  Start(kNullDevice);
  EXPECT_EQ(app_->sound.player(), nullptr);  // nothing is loaded before the first play
  const std::vector<Heard> chord = {{48, 0}, {52, 0}, {55, 0}};
  Press(Qt::Key_F5);
  EXPECT_EQ(LastHeard(), chord);
  EXPECT_EQ(LastProgram(), 25);
  ASSERT_NE(app_->sound.player(), nullptr);
  EXPECT_EQ(app_->sound.lastPlay()->problem, audio::Problem::kNone);
  EXPECT_EQ(app_->sound.player()->DriverName(), "alsa");
  // A wait for the driver's thread, not a measurement: ctest's timeout ends a hang.
  while (app_->sound.player()->FramesRendered() == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));

  Press(Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(LastHeard(), chord);
  Press(Qt::Key_3, Qt::AltModifier);  // root D: D3 F#3 A3
  Press(Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(LastHeard(), (std::vector<Heard>{{50, 0}, {54, 0}, {57, 0}}));

  struct PositionCase {
    int string;
    int fret;
    int note;
  };
  const PositionCase positions[] = {
      {1, 0, 64},   // open E4 at the nut
      {2, 1, 60},   // B3 up one: middle C
      {6, 3, 43},   // low E2 up three: G2
      {3, 15, 70},  // G3 at the last fret position, which carries no mark
  };
  for (const PositionCase& c : positions) {
    SCOPED_TRACE(testing::Message() << "string " << c.string << " fret " << c.fret);
    ClickBoard(CellCentre(c.string, c.fret), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(LastHeard(), (std::vector<Heard>{{c.note, 0}}));
  }
  // Off the strings, a click without Shift, and Shift with Ctrl play nothing.
  const std::vector<Heard> before = LastHeard();
  ClickBoard(CellCentre(0, 3), Qt::LeftButton, Qt::ShiftModifier);   // the fret numbers
  ClickBoard(CellCentre(2, -1), Qt::LeftButton, Qt::ShiftModifier);  // the tuning labels
  ClickBoard(CellCentre(7, 3), Qt::LeftButton, Qt::ShiftModifier);   // below string 6
  ClickBoard(CellCentre(2, 2), Qt::LeftButton, Qt::NoModifier);
  ClickBoard(CellCentre(2, 2), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(LastHeard(), before);
}

// While the window shows a shape, the play keys sound it: x32010 on the nylon guitar, then the
// frets picked from it; once shapes are left, the chord's tones again.
TEST_F(SoundTest, PlayKeysSoundTheShapeTheWindowShows) {
  Start(kNullDevice);
  Press(Qt::Key_Right, Qt::AltModifier);
  Press(Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(LastHeard(), (std::vector<Heard>{{48, 0}, {52, 0}, {55, 0}, {60, 0}, {64, 0}}));
  Press(Qt::Key_F5);
  EXPECT_EQ(LastHeard(), (std::vector<Heard>{{48, 0}, {52, 30}, {55, 60}, {60, 90}, {64, 120}}));
  ClickBoard(CellCentre(1, 3), Qt::LeftButton, Qt::ControlModifier);  // x32013: G4 on top
  Press(Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(LastHeard(), (std::vector<Heard>{{48, 0}, {52, 0}, {55, 0}, {60, 0}, {67, 0}}));
  Press(Qt::Key_Escape);
  Press(Qt::Key_F5);
  EXPECT_EQ(LastHeard(), (std::vector<Heard>{{48, 0}, {52, 0}, {55, 0}}));
}

// The right click chooses the position that the menu's item plays; off the board the item is
// disabled.
TEST_F(SoundTest, RightClickChoosesThePositionTheMenuPlays) {
  Start(kNullDevice);
  const QString position = QStringLiteral("位置の音を鳴らす");
  ClickBoard(CellCentre(4, 2), Qt::RightButton, Qt::NoModifier, position);  // D3 up two: E3
  EXPECT_EQ(LastHeard(), (std::vector<Heard>{{52, 0}}));
  ClickBoard(CellCentre(1, 0), Qt::RightButton, Qt::NoModifier, QStringLiteral("同時に鳴らす"));
  EXPECT_EQ(LastHeard(), (std::vector<Heard>{{48, 0}, {52, 0}, {55, 0}}));
  QStringList enabled;
  ClickBoard(CellCentre(0, 2), Qt::RightButton, Qt::NoModifier, position, &enabled);
  EXPECT_EQ(LastHeard(), (std::vector<Heard>{{48, 0}, {52, 0}, {55, 0}}));
  EXPECT_TRUE(enabled.contains(QStringLiteral("ｽﾄﾛｰｸで鳴らす(&S)\tF5")))
      << enabled.join(u'|').toStdString();
  EXPECT_FALSE(enabled.contains(QStringLiteral("位置の音を鳴らす(&P)")));
}

// A click on the keyboard bar plays the keys its dots show, as a piano, at once.
TEST_F(SoundTest, KeyboardBarClickPlaysTheDotsKeys) {
  Start(kNullDevice);
  Press(Qt::Key_5, Qt::AltModifier);  // root E
  app_->OnIdle();
  const KeyboardDots dots = KeyboardDotsOf(app_->data.chordLibrary[0], 4);
  std::vector<Heard> expected;
  for (int k = 0; k < kKeyboardKeys; ++k)
    if (dots[static_cast<std::size_t>(k)])
      expected.push_back({sound::kKeyboardLowestC + k, 0});
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(expected.front().note, 52);  // E3, the keyboard's first E
  pointer::ClickAt(KeyboardPicture(), QPoint(3, 30));
  EXPECT_EQ(LastHeard(), expected);
  EXPECT_EQ(LastProgram(), 1);
}

// With no audio device, no soundfont or one that cannot be read the program goes on: the play
// keys and clicks do nothing, the status bar says why once, and the other commands work.
TEST_F(SoundTest, PlayerThatCannotSoundSaysWhyOnce) {
  const std::string garbage = dir_.filePath(QStringLiteral("garbage.sf2")).toStdString();
  struct Case {
    const char* name;
    audio::PlayerOptions options;
    const char* text;
  };
  const Case cases[] = {
      {"no audio device",
       {.soundFont = audio::kSmallSoundFont, .drivers = {{"alsa", "tavlo_no_such_device"}}},
       "音を出せません: ｵｰﾃﾞｨｵ ﾃﾞﾊﾞｲｽがありません"},
      {"no soundfont",
       {.soundFont = "/nonexistent/none.sf2"},
       "音を出せません: ｻｳﾝﾄﾞﾌｫﾝﾄがありません"},
      {"unreadable soundfont", {.soundFont = garbage}, "音を出せません: ｻｳﾝﾄﾞﾌｫﾝﾄを読み込めません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    std::ofstream(garbage) << "RIFF not a soundfont at all";
    Start(c.options);
    Press(Qt::Key_F5);
    EXPECT_EQ(StatusText(), QString::fromUtf8(c.text));
    main().EndMessageText();
    app_->OnIdle();
    Press(Qt::Key_F5, Qt::ShiftModifier);
    ClickBoard(CellCentre(1, 1), Qt::LeftButton, Qt::ShiftModifier);
    pointer::ClickAt(KeyboardPicture(), QPoint(3, 30));
    EXPECT_NE(StatusText(), QString::fromUtf8(c.text));
    Press(Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(ActiveDocument()->root, 1);
    EXPECT_EQ(ActiveDocument()->GetTitle(), "C#/DbM");
  }
}

}  // namespace
}  // namespace testing_shell
