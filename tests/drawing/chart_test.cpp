// The chart tool, run as a program in a folder of its own settings files: its pictures are the
// fretboard view's own pixels, its listing is what the chord list and the instrument dialog
// offer, and bad arguments are refused without writing anything.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "board/chord_box.h"
#include "board/image_strips.h"
#include "drawing/tvl_view.h"
#include "framework/document.h"
#include "model/app_data.h"
#include "model/chord_marks.h"
#include "model/shapes/chord_shape.h"

namespace {

// A document with a chord, as the view draws a chord window's document.
class ChordDocument : public CDocument, public ChordMarks {};

const QString kMajorThird = QStringLiteral("長3度");  // a chord name beyond ASCII

std::string Cp932(const QString& text) {
  return codepage::ToCp932(text).value();
}

void WriteFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

struct RunResult {
  int status = -1;
  QString out;
  QString err;
};

class ChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    WriteFile(Path("TAVLO.INI"),
              "[VOICE]\r\n"
              "M=100050080000000000000000\r\n"
              "#hidden=100000000000000000000000\r\n"
              "m7=1004000800B0000000000000\r\n" +
                  Cp932(kMajorThird) + "=000050000000000000000000\r\n");
    WriteFile(Path("MATERIAL.INI"),
              "[GUITER]\r\nFLET=15\r\nLINE=6\r\nTUNE01=4\r\nTUNE02=11\r\nTUNE03=7\r\n"
              "TUNE04=2\r\nTUNE05=9\r\nTUNE06=4\r\n"
              "[#OLD]\r\nFLET=5\r\n"
              "[BIG]\r\nFLET=24\r\nLINE=12\r\nTUNE01=1\r\nTUNE12=11\r\n"
              "[EMPTY]\r\n");
    WriteFile(Path("APP.INI"), "[DEFAULT]\r\nMATERIAL=GUITER\r\nVIEWMODE=1\r\n");
  }

  QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

  RunResult Run(const QStringList& args, const QString& workingDir = {}) {
    QProcess process;
    process.setWorkingDirectory(workingDir.isEmpty() ? folder.path() : workingDir);
    // No platform named and no display: the tool must find its way on its own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TAVLO_CHART), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
  }

  QTemporaryDir folder;
};

struct ChartCase {
  QStringList args;
  const char* material;  // the preset the picture must show
  int root;
  int chord;
  int mode;
  BoardLook look{};  // --scale and --left-handed
};

// What a chord window whose window is exactly the board's size paints for this chord.
QImage ViewPicture(const QString& dir, const ChartCase& c) {
  TvlAppData data;
  data.folder = dir.toStdString();
  data.ExchangeSettings(true);
  data.LoadMaterial(c.material, data.material);
  data.leftHanded = c.look.leftHanded;
  TvlStrips strips;
  EXPECT_TRUE(strips.CreateImageStrips());
  QImage picture;
  {
    ChordDocument doc;
    doc.root = c.root;
    doc.pointMode = c.mode;
    ComputeFretMarks(data.chordLibrary[static_cast<std::size_t>(c.chord)], c.root, data.material,
                     doc.fretMarks);
    CTvlView view(data, strips);
    view.AttachDocument(&doc);
    view.CreateWidget(nullptr);
    view.OnInitialUpdate();
    view.scrollArea()->setFrameShape(QFrame::NoFrame);
    view.SetZoom(c.look.zoom);
    view.scrollArea()->resize(BoardSize(data.material, strips) * c.look.zoom);
    view.scrollArea()->show();
    QApplication::processEvents();
    picture = view.scrollArea()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  return picture;
}

TEST_F(ChartTest, ThePictureIsTheViewsOwn) {
  const ChartCase cases[] = {
      {{QStringLiteral("C"), QStringLiteral("M")}, "GUITER", 0, 0, 1},  // mode from APP.INI
      {{QStringLiteral("--mode"), QStringLiteral("2"), QStringLiteral("Db"), QStringLiteral("m7")},
       "GUITER",
       1,
       1,
       2},
      {{QStringLiteral("--material"), QStringLiteral("big"), QStringLiteral("--mode"),
        QStringLiteral("0"), QStringLiteral("11"), kMajorThird},
       "BIG",
       11,
       2,
       0},
      {{QStringLiteral("--material"), QStringLiteral("EMPTY"), QStringLiteral("F#/Gb"),
        QStringLiteral("M")},
       "EMPTY",
       6,
       0,
       1},
      {{QStringLiteral("--mode"), QStringLiteral("3"), QStringLiteral("A#"), QStringLiteral("M")},
       "GUITER",
       10,
       0,
       3},
      {{QStringLiteral("--scale"), QStringLiteral("2"), QStringLiteral("D"), QStringLiteral("m7")},
       "GUITER",
       2,
       1,
       1,
       {2, false}},
      {{QStringLiteral("--left-handed"), QStringLiteral("--mode"), QStringLiteral("2"),
        QStringLiteral("E"), QStringLiteral("M")},
       "GUITER",
       4,
       0,
       2,
       {1, true}},
      {{QStringLiteral("--material"), QStringLiteral("BIG"), QStringLiteral("--scale"),
        QStringLiteral("3"), QStringLiteral("--left-handed"), QStringLiteral("G"),
        QStringLiteral("M")},
       "BIG",
       7,
       0,
       1,
       {3, true}},
      {{QStringLiteral("--scale"), QStringLiteral("4"), QStringLiteral("C"), QStringLiteral("M")},
       "GUITER",
       0,
       0,
       1,
       {4, false}},
  };
  for (const ChartCase& c : cases) {
    const QString png = Path("chart.png");
    QFile::remove(png);
    const RunResult result = Run(c.args + QStringList{QStringLiteral("-o"), png});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, QString());
    const QImage chart(png);
    ASSERT_FALSE(chart.isNull());
    const QImage expected = ViewPicture(folder.path(), c);
    EXPECT_EQ(chart.size(), expected.size());
    EXPECT_TRUE(chart.convertToFormat(QImage::Format_RGB32) == expected)
        << c.args.join(QLatin1Char(' ')).toStdString();
  }
}

// --shape N draws the board with shape N over it, as the board renderer does for a chord window
// showing it; --box draws that shape, the best one without --shape, as a chord box at twice the
// artwork's pixels.
TEST_F(ChartTest, ShapesAreDrawnOnTheBoardOrAsAChordBox) {
  TvlAppData data;
  data.folder = folder.path().toStdString();
  data.ExchangeSettings(true);
  const ChordRecord& major = data.chordLibrary[0];
  const std::vector<shapes::ChordShape> found =
      shapes::FindShapes(0, shapes::FoldIntervals(major.degree), data.material);
  ASSERT_GE(found.size(), 2u);
  TvlStrips strips;
  ASSERT_TRUE(strips.CreateImageStrips());
  FretMarks marks{};
  ComputeFretMarks(major, 0, data.material, marks);
  const auto board = [&](const shapes::ChordShape& shape, BoardLook look) {
    const BoardScene scene{data.material, strips, marks, 1, 0, look, &shape};
    const QSize size = BoardSize(data.material, strips) * look.zoom;
    return RenderBoardPicture(scene, size, size, QPoint(0, 0))
        .convertToFormat(QImage::Format_RGB32);
  };
  const QString c = QStringLiteral("C");
  const QString m = QStringLiteral("M");
  const QString shape = QStringLiteral("--shape");
  const struct {
    QStringList args;
    QImage expected;
  } cases[] = {
      {{shape, QStringLiteral("1"), c, m}, board(found[0], {})},
      {{shape, QStringLiteral("2"), QStringLiteral("--scale"), QStringLiteral("2"),
        QStringLiteral("--left-handed"), c, m},
       board(found[1], {2, true})},
      {{QStringLiteral("--box"), c, m}, RenderChordBox(found[0], 2)},
      {{QStringLiteral("--box"), shape, QStringLiteral("2"), c, m}, RenderChordBox(found[1], 2)},
  };
  for (const auto& row : cases) {
    const std::string shown = row.args.join(QLatin1Char(' ')).toStdString();
    const QString png = Path("shape.png");
    QFile::remove(png);
    const RunResult result = Run(row.args + QStringList{QStringLiteral("-o"), png});
    ASSERT_EQ(result.status, 0) << shown << ": " << result.err.toStdString();
    const QImage picture(png);
    EXPECT_TRUE(picture.convertToFormat(QImage::Format_RGB32) ==
                row.expected.convertToFormat(QImage::Format_RGB32))
        << shown;
  }
  strips.DestroyImageStrips();
}

TEST_F(ChartTest, TheBoardFillsThePicture) {
  const QString png = Path("big.png");
  const RunResult result = Run(
      {QStringLiteral("--dir"), folder.path(), QStringLiteral("--material"), QStringLiteral("BIG"),
       QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("-o"), png},
      QDir::tempPath());
  ASSERT_EQ(result.status, 0) << result.err.toStdString();
  EXPECT_EQ(QImage(png).size(), QSize(26 * 24, 13 * 20));
}

// The same chord gives the same bytes, an 8-bit RGB PNG; a file that cannot be written is one
// line on stderr and a failure.
TEST_F(ChartTest, PicturesAreRepeatableRgbFilesAndAFailedWriteIsReported) {
  const QStringList chord = {QStringLiteral("--material"), QStringLiteral("BIG"),
                             QStringLiteral("G"), QStringLiteral("m7"), QStringLiteral("-o")};
  QByteArray bytes[2];
  for (QByteArray& file : bytes) {
    const QString png = Path("again.png");
    QFile::remove(png);
    ASSERT_EQ(Run(chord + QStringList{png}).status, 0);
    QFile written(png);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    file = written.readAll();
  }
  EXPECT_EQ(bytes[0], bytes[1]);
  // IHDR: 624 x 260, 8 bits a channel, colour type 2 (RGB), no interlace.
  EXPECT_EQ(bytes[0].mid(12, 17).toHex(), QByteArray("4948445200000270000001040802000000"));

  const RunResult failed = Run(chord + QStringList{Path("no such folder/chart.png")});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err.count(QLatin1Char('\n')), 1) << failed.err.toStdString();
}

TEST_F(ChartTest, TheListingShowsChordsPresetsAndTheCurrentSettings) {
  const RunResult result = Run({QStringLiteral("--list")});
  ASSERT_EQ(result.status, 0) << result.err.toStdString();
  const QString expected = QStringLiteral(
                               "chord\t0\tM\t1,0,0,0,5,0,0,8,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                               "chord\t1\tm7\t1,0,0,4,0,0,0,8,0,0,11,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                               "chord\t2\t") +
                           kMajorThird +
                           QStringLiteral(
                               "\t0,0,0,0,5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                               "preset\tGUITER\t6\t15\t4,11,7,2,9,4,0,0,0,0,0,0\n"
                               "preset\tBIG\t12\t24\t1,0,0,0,0,0,0,0,0,0,0,11\n"
                               "preset\tEMPTY\t6\t15\t0,0,0,0,0,0,0,0,0,0,0,0\n"
                               "current\tGUITER\t1\n");
  EXPECT_EQ(result.out, expected);
}

// --help and -h, alone or among other arguments, print the usage on stdout and succeed.
TEST_F(ChartTest, HelpPrintsTheUsageOnStandardOutput) {
  const QStringList cases[] = {
      {QStringLiteral("--help")},
      {QStringLiteral("-h")},
      {QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("--help")},
      {QStringLiteral("sound"), QStringLiteral("-h")},
      {QStringLiteral("shapes"), QStringLiteral("--help")},
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    const RunResult result = Run(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("usage: tavlo-chart ")));
    EXPECT_TRUE(result.out.contains(QStringLiteral("--list")));
    EXPECT_TRUE(result.out.contains(QStringLiteral(" shapes ")));
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
  }
}

TEST_F(ChartTest, BadArgumentsAreRefusedWithOneLineAndNothingWritten) {
  const QString png = Path("refused.png");
  const QString o = QStringLiteral("-o");
  const QStringList cases[] = {
      {QStringLiteral("C"), QStringLiteral("maj11x"), o, png},  // unknown chord
      {QStringLiteral("C"), QStringLiteral("hidden"), o, png},
      {QStringLiteral("C"), QStringLiteral("#hidden"), o, png},
      {QStringLiteral("--material"), QStringLiteral("NONE"), QStringLiteral("C"),
       QStringLiteral("M"), o, png},
      {QStringLiteral("--material"), QStringLiteral("OLD"), QStringLiteral("C"),
       QStringLiteral("M"), o, png},
      {QStringLiteral("12"), QStringLiteral("M"), o, png},
      {QStringLiteral("-1"), QStringLiteral("M"), o, png},
      {QStringLiteral("H"), QStringLiteral("M"), o, png},
      {QStringLiteral("c"), QStringLiteral("M"), o, png},
      {QStringLiteral("--mode"), QStringLiteral("two"), QStringLiteral("C"), QStringLiteral("M"), o,
       png},
      {QStringLiteral("C"), QStringLiteral("M"), o},
      {QStringLiteral("C"), QStringLiteral("M")},
      {QStringLiteral("C"), o, png},
      {QStringLiteral("--colour"), QStringLiteral("C"), QStringLiteral("M"), o, png},
      {QStringLiteral("--list"), QStringLiteral("C")},
      {QStringLiteral("--scale"), QStringLiteral("5"), QStringLiteral("C"), QStringLiteral("M"), o,
       png},
      {QStringLiteral("--scale"), QStringLiteral("0"), QStringLiteral("C"), QStringLiteral("M"), o,
       png},
      {QStringLiteral("--scale"), QStringLiteral("two"), QStringLiteral("C"), QStringLiteral("M"),
       o, png},
      {QStringLiteral("--list"), QStringLiteral("--left-handed")},
      {QStringLiteral("--shape"), QStringLiteral("0"), QStringLiteral("C"), QStringLiteral("M"), o,
       png},
      {QStringLiteral("--shape"), QStringLiteral("9999"), QStringLiteral("C"), QStringLiteral("M"),
       o, png},
      {QStringLiteral("--shape"), QStringLiteral("one"), QStringLiteral("C"), QStringLiteral("M"),
       o, png},
      {QStringLiteral("--box"), QStringLiteral("--title"), QStringLiteral("C"), QStringLiteral("M"),
       o, png},
      {QStringLiteral("--box"), QStringLiteral("--scale"), QStringLiteral("2"), QStringLiteral("C"),
       QStringLiteral("M"), o, png},
      {QStringLiteral("--list"), QStringLiteral("--box")},
      {},
  };
  for (const QStringList& args : cases) {
    const RunResult result = Run(args);
    const std::string shown = args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(result.status, 2) << shown;
    EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << shown << ": " << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty()) << shown;
    EXPECT_FALSE(QFile::exists(png)) << shown;
  }
}

}  // namespace
