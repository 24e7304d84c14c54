#include "shell_fixture.h"

#include <QCoreApplication>
#include <QTextCursor>

#include <chrono>

#include "base/codepage.h"
#include "model/chord_library.h"
#include "shell/startup.h"

namespace testing_shell {

namespace {

constexpr const char* kGuitarPreset =
    "[GUITER]\r\nFLET=15\r\nLINE=6\r\nTUNE01=4\r\nTUNE02=11\r\nTUNE03=7\r\nTUNE04=2\r\n"
    "TUNE05=9\r\nTUNE06=4\r\n";

}  // namespace

std::string Cp932(const char* utf8) {
  return *codepage::ToCp932(QString::fromUtf8(utf8));
}

void ShellFixture::StartProgram(const std::string& chordIni, const std::string& materialIni,
                                const std::string& appIni) {
  ASSERT_TRUE(dir_.isValid());
  WriteSettings(chordIni, materialIni, appIni);
  app_ = std::make_unique<FixtureApp>();
  data_ = &app_->data;
  bars_ = &app_->bars;
  app_->data.folder = dir_.path().toStdString();
  LoadSettings(app_->data);
  AddChordTemplate(*app_, app_->data, app_->bars, [] { return std::make_unique<BlankView>(); });
  main_ = CreateMainFrame(*app_, app_->bars);
  ASSERT_NE(main_, nullptr);
  ASSERT_TRUE(FillChordBar(app_->bars, app_->data.chordLibrary));
  main_->mainWindow()->resize(800, 600);
  main_->mainWindow()->show();
}

void ShellFixture::StartRealProgram(const std::string& chordIni, const std::string& materialIni,
                                    const std::string& appIni, QSize mainSize) {
  ASSERT_TRUE(dir_.isValid());
  WriteSettings(chordIni, materialIni, appIni);
  tvlApp_ = std::make_unique<CTvlApp>();
  TvlAppData& data = tvlApp_->data;
  data_ = &data;
  bars_ = &tvlApp_->bars;
  data.folder = dir_.path().toStdString();
  LoadSettings(data);
  AddChordTemplate(*tvlApp_, data, tvlApp_->bars, ChordViews(data, tvlApp_->strips));
  std::optional<unsigned> stripsFailure;
  ASSERT_TRUE(MakeImageStrips(tvlApp_->strips, stripsFailure));
  main_ = CreateMainFrame(*tvlApp_, tvlApp_->bars);
  ASSERT_NE(main_, nullptr);
  ASSERT_TRUE(FillChordBar(tvlApp_->bars, data.chordLibrary));
  main_->mainWindow()->resize(mainSize);
  main_->mainWindow()->show();
}

void ShellFixture::WriteSettings(const std::string& chordIni, const std::string& materialIni,
                                 const std::string& appIni) const {
  WriteFile("TAVLO.INI", chordIni);
  WriteFile("MATERIAL.INI", materialIni.empty() ? kGuitarPreset : materialIni);
  if (!appIni.empty())
    WriteFile("APP.INI", appIni);
}

void ShellFixture::TearDown() {
  // The program's application object goes first, as when it ends.
  tvlApp_.reset();
  // Every seam a test may have set goes back to the program's own behaviour, so that no test
  // hands one on to the next.
  SetMessageBoxHookForTesting(nullptr);
  profile::SetWriteFaultHookForTesting(nullptr);
  profile::SetTimestampResolutionForTesting(std::chrono::nanoseconds::zero());
  CSplashScreen::SetSplashEnabled(false);
  app_.reset();
  // Frames closed during the test are deleted once the event loop runs.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The program's windows all go with it; one left behind would be seen by the next test.
  QStringList left;
  for (const QWidget* window : QApplication::topLevelWidgets())
    left << QString::fromLatin1(window->metaObject()->className()) + u' ' + window->windowTitle();
  EXPECT_TRUE(left.isEmpty()) << "windows left behind: " << left.join(u',').toStdString();
}

std::string ShellFixture::Path(const char* name) const {
  return (dir_.path() + u'/' + QString::fromLatin1(name)).toStdString();
}

std::string ShellFixture::ReadFile(const char* name) const {
  QFile file(QString::fromStdString(Path(name)));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return file.readAll().toStdString();
}

void ShellFixture::WriteFile(const char* name, const std::string& bytes) const {
  QFile file(QString::fromStdString(Path(name)));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

CTvlDoc* ShellFixture::NewWindow() {
  main_->RunUserCommand(ID_FILE_NEW);
  return ActiveDocument();
}

CTvlDoc* ShellFixture::ActiveDocument() const {
  return dynamic_cast<CTvlDoc*>(main_->GetActiveFrame()->GetActiveDocument());
}

void ShellFixture::Activate(CTvlDoc* document, int window) {
  int seen = 0;
  for (CMDIChildWnd* child : main_->children()) {
    if (child->GetActiveDocument() == document && seen++ == window)
      main_->MDIActivate(child);
  }
}

void ShellFixture::SelectChord(int index) {
  // As the user picks an item: the list's own activation signal, which sends the notification.
  QComboBox* combo = chordList().widget();
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

void ShellFixture::TypeInNote(const QString& text) {
  noteField().plainWidget()->moveCursor(QTextCursor::End);
  noteField().plainWidget()->insertPlainText(text);
}

QString ShellFixture::NoteText() const {
  return noteField().GetUnicodeText();
}

std::string ShellFixture::StoredNote(const char* chordName) const {
  return profile::GetString(Path("TAVLO.INI"), "NOTE", chordName, "<none>", 1 << 20);
}

bool ShellFixture::DotShown(int k) const {
  CWnd* dot = bars().Bar(ids::kKeyboardBar)->GetDlgItem(ids::kFirstDot + k);
  return dot->HasVisibleStyle();
}

}  // namespace testing_shell
