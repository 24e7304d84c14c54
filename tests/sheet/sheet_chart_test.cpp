// The chart tool's sheet command, run as a program in a folder of its own settings files. Its PDF
// is read back with poppler's tools (text, fonts, pages rendered at the sheet's own density), its
// SVG with Qt's renderer and its PNG as it is: every board must be the chart's single picture of
// that chord, which is the chord window's own, pixel for pixel; every keyboard the keyboard bar's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "board/chord_box.h"
#include "board/image_strips.h"
#include "board/keyboard_picture.h"
#include "board/sheet_chords.h"
#include "board/sheet_layout.h"
#include "model/app_data.h"
#include "model/shapes/chord_shape.h"

namespace {

const QString kThird = QStringLiteral("長3度");  // a chord name beyond ASCII

void WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const std::string bytes = codepage::ToCp932(text).value();
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

struct RunResult {
  int status = -1;
  QString out;
  QString err;
};

// A run with the locale of a user of the Japanese interface unless `lang` names another.
RunResult RunProgram(const QString& program, const QStringList& args, const QString& dir,
                     const QString& lang = QStringLiteral("C.UTF-8")) {
  QProcess process;
  process.setWorkingDirectory(dir);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("LANG"), lang);
  process.setProcessEnvironment(env);
  process.start(program, args);
  EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

// One chord of a sheet as the command line names it, and what the sheet must show for it.
struct Chord {
  QString arg;
  const char* root;  // as the single render takes it
  QString type;      // the library's name
  QString title;
};

class SheetChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    WriteFile(Path("TAVLO.INI"), QStringLiteral("[VOICE]\r\n"
                                                "M=100050080000000000000000\r\n"
                                                "m=100400080000000000000000\r\n"
                                                "7=1000500800B0000000000000\r\n"
                                                "M7=10005008000C000000000000\r\n"
                                                "m7-5=1004007000B0000000000000\r\n"
                                                "dim=100400700000000000000000\r\n") +
                                     kThird +
                                     QStringLiteral("=000050000000000000000000\r\n"
                                                    "[NOTE]\r\n"
                                                    "M=明るい響き~開放弦を活かす\r\n"
                                                    "m7-5=ﾊｰﾌﾃﾞｨﾐﾆｯｼｭ~IIm7-5 → V7\r\n") +
                                     kThird + QStringLiteral("=ミの音だけ\r\n"));
    WriteFile(Path("MATERIAL.INI"),
              QStringLiteral("[GUITER]\r\nFLET=15\r\nLINE=6\r\nTUNE01=4\r\nTUNE02=11\r\n"
                             "TUNE03=7\r\nTUNE04=2\r\nTUNE05=9\r\nTUNE06=4\r\n"
                             "[BIG]\r\nFLET=24\r\nLINE=12\r\nTUNE01=1\r\nTUNE12=11\r\n"));
    WriteFile(Path("APP.INI"), QStringLiteral("[DEFAULT]\r\nMATERIAL=GUITER\r\nVIEWMODE=1\r\n"));
  }

  QString Path(const QString& name) const { return folder.filePath(name); }
  QString Path(const char* name) const { return Path(QString::fromUtf8(name)); }

  RunResult Run(const QStringList& args, const QString& lang = QStringLiteral("C.UTF-8")) {
    return RunProgram(QStringLiteral(TAVLO_CHART), args, folder.path(), lang);
  }

  // The chart's single picture of a chord: the chord window's own pixels.
  QImage Board(const QStringList& common, const Chord& chord) {
    const QString png = Path("single.png");
    const RunResult result = Run(
        common + QStringList{QString::fromUtf8(chord.root), chord.type, QStringLiteral("-o"), png});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    return QImage(png).convertToFormat(QImage::Format_RGB32);
  }

  // The layout the tool made, made again here from the same files.
  struct Made {
    TvlAppData data;
    TvlStrips strips;
    Sheet sheet;
    std::optional<SheetLayout> layout;
  };
  void Layout(Made& made, const char* material, const std::vector<Chord>& chords,
              const SheetPageSetup& setup) {
    made.data.folder = folder.path().toStdString();
    made.data.ExchangeSettings(true);
    made.data.LoadMaterial(material, made.data.material);
    ASSERT_TRUE(made.strips.CreateImageStrips());
    made.sheet = MakeSheet(made.data);
    for (const Chord& chord : chords) {
      SheetChord shown;
      shown.title = chord.title;
      made.sheet.chords.push_back(shown);
    }
    made.layout.emplace(made.sheet, made.strips, setup);
  }

  int ChordIndex(const TvlAppData& data, const QString& type) {
    for (std::size_t i = 0; i < data.chordLibrary.size(); ++i) {
      if (codepage::FromCp932(data.chordLibrary[i].name) == type)
        return static_cast<int>(i);
    }
    ADD_FAILURE() << "no chord type " << type.toStdString();
    return 0;
  }

  QImage Keyboard(const TvlAppData& data, int root, const QString& type) {
    return RenderKeyboardPicture(
        KeyboardDotsOf(data.chordLibrary[static_cast<std::size_t>(ChordIndex(data, type))], root));
  }

  QTemporaryDir folder;
};

QString PdfText(const QString& pdf) {
  return RunProgram(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")},
                    QDir::tempPath())
      .out;
}

// Poppler's rasteriser smooths every image it draws at less than four device pixels per image
// pixel, so PDF pages are read back at four times the sheet's density, where it copies pixels.
constexpr int kPdfReadScale = 4;

QImage Enlarged(const QImage& image) {
  return image.scaled(image.size() * kPdfReadScale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The region `rect` (in artwork pixels) of page `page` (from 1) of a PDF whose layout measures
// `artDpi` artwork pixels an inch, rendered by poppler at kPdfReadScale device pixels each. The
// slice poppler renders starts at the page's top edge: a slice starting lower may come out a
// device pixel off on pages whose height is no whole number of device pixels (A4).
QImage PdfRegion(const QString& pdf, int page, int artDpi, const QRect& rect) {
  const QString base = pdf + QStringLiteral(".region");
  const QRect device(rect.topLeft() * kPdfReadScale, rect.size() * kPdfReadScale);
  const RunResult result = RunProgram(
      QStringLiteral("pdftoppm"),
      {QStringLiteral("-r"), QString::number(artDpi * kPdfReadScale), QStringLiteral("-f"),
       QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-x"),
       QString::number(device.x()), QStringLiteral("-y"), QStringLiteral("0"), QStringLiteral("-W"),
       QString::number(device.width()), QStringLiteral("-H"), QString::number(device.bottom() + 1),
       QStringLiteral("-singlefile"), pdf, base},
      QDir::tempPath());
  EXPECT_EQ(result.status, 0) << result.err.toStdString();
  return QImage(base + QStringLiteral(".ppm"))
      .copy(0, device.y(), device.width(), device.height())
      .convertToFormat(QImage::Format_RGB32);
}

bool NearlyEqual(const QImage& a, const QImage& b) {
  constexpr int kShade = 8;
  if (a.size() != b.size())
    return false;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > kShade || std::abs(qGreen(p) - qGreen(q)) > kShade ||
          std::abs(qBlue(p) - qBlue(q)) > kShade)
        return false;
    }
  }
  return true;
}

int PdfPages(const QString& pdf) {
  const QString info = RunProgram(QStringLiteral("pdfinfo"), {pdf}, QDir::tempPath()).out;
  for (const QString& line : info.split(QLatin1Char('\n'))) {
    if (line.startsWith(QStringLiteral("Pages:")))
      return line.mid(6).trimmed().toInt();
  }
  return 0;
}

const std::vector<Chord> kChords = {
    {QStringLiteral("G:M"), "G", QStringLiteral("M"), QStringLiteral("G M")},
    {QStringLiteral("F#:m7-5"), "F#", QStringLiteral("m7-5"), QStringLiteral("F#/Gb m7-5")},
    {QStringLiteral("A:7"), "A", QStringLiteral("7"), QStringLiteral("A 7")},
    {QStringLiteral("Eb:") + kThird, "Eb", kThird, QStringLiteral("D#/Eb ") + kThird},
    {QStringLiteral("B:dim"), "B", QStringLiteral("dim"), QStringLiteral("B dim")},
};

int RootOf(const char* root) {
  static const char* const kNames[] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                       "F#", "G",  "Ab", "A",  "Bb", "B"};
  for (int pitch = 0; pitch < 12; ++pitch) {
    if (std::string(root) == kNames[pitch])
      return pitch;
  }
  return -1;
}

struct SheetCase {
  QStringList common;   // options before "sheet"
  QStringList options;  // options after it
  const char* material;
  SheetPageSetup setup;
};

const SheetCase kSheetCases[] = {
    {{}, {}, "GUITER", {}},
    {{QStringLiteral("--material"), QStringLiteral("BIG"), QStringLiteral("--mode"),
      QStringLiteral("2")},
     {QStringLiteral("--page"), QStringLiteral("letter"), QStringLiteral("--landscape"),
      QStringLiteral("--per-page"), QStringLiteral("8")},
     "BIG",
     {QPageSize(QPageSize::Letter), QPageLayout::Landscape, 8}},
    {{QStringLiteral("--mode"), QStringLiteral("0")},
     {QStringLiteral("--per-page"), QStringLiteral("1")},
     "GUITER",
     {QPageSize(QPageSize::A4), QPageLayout::Portrait, 1}},
};

QStringList ChordArgs() {
  QStringList args;
  for (const Chord& chord : kChords)
    args.append(chord.arg);
  return args;
}

TEST_F(SheetChartTest, PdfHoldsEveryNameAndNoteAsTextInEmbeddedFonts) {
  const QString pdf = Path("sheet.pdf");
  const RunResult result =
      Run(QStringList{QStringLiteral("sheet"), QStringLiteral("-o"), pdf} + ChordArgs());
  ASSERT_EQ(result.status, 0) << result.err.toStdString();
  EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
  const QString text = PdfText(pdf);
  for (const Chord& chord : kChords)
    EXPECT_TRUE(text.contains(chord.title)) << chord.title.toStdString();
  for (const char* line :
       {"明るい響き", "開放弦を活かす", "ﾊｰﾌﾃﾞｨﾐﾆｯｼｭ", "IIm7-5 → V7", "ミの音だけ", "GUITER",
        "弦数 6", "フレット数 15", "チューニング E B G D A E"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
  EXPECT_EQ(PdfPages(pdf), 2);  // five chords, four a page
  const RunResult english =
      Run(QStringList{QStringLiteral("sheet"), QStringLiteral("-o"), pdf} + ChordArgs(),
          QStringLiteral("en_US.UTF-8"));
  ASSERT_EQ(english.status, 0) << english.err.toStdString();
  // The header follows the interface's language; names and notes are the user's and stay.
  const QString englishText = PdfText(pdf);
  for (const char* line :
       {"明るい響き", "ミの音だけ", "Strings 6", "Frets 15", "Tuning E B G D A E"})
    EXPECT_TRUE(englishText.contains(QString::fromUtf8(line))) << line;
  EXPECT_FALSE(englishText.contains(QStringLiteral("弦数")));
  const QStringList fonts =
      RunProgram(QStringLiteral("pdffonts"), {pdf}, QDir::tempPath()).out.split(QLatin1Char('\n'));
  ASSERT_GE(fonts.size(), 3);
  const qsizetype emb = fonts[0].indexOf(QStringLiteral("emb"));
  int listed = 0;
  for (qsizetype i = 2; i < fonts.size(); ++i) {
    if (fonts[i].isEmpty())
      continue;
    ++listed;
    EXPECT_EQ(fonts[i].mid(emb, 3), QStringLiteral("yes")) << fonts[i].toStdString();
  }
  EXPECT_GT(listed, 0);
}

// Every board and keyboard of every output, by region, against the single picture and the bar.
TEST_F(SheetChartTest, EveryOutputShowsTheWindowsBoardAndTheBarsKeyboard) {
  for (const SheetCase& c : kSheetCases) {
    Made made;
    Layout(made, c.material, kChords, c.setup);
    const SheetLayout& layout = *made.layout;
    const std::string name = c.options.join(QLatin1Char(' ')).toStdString();
    std::vector<QImage> boards;
    boards.reserve(kChords.size());
    for (const Chord& chord : kChords)
      boards.push_back(Board(c.common, chord));
    for (const char* format : {"pdf", "svg", "png"}) {
      const QString file = Path("sheet.") + QString::fromUtf8(format);
      const RunResult result = Run(c.common + QStringList{QStringLiteral("sheet")} + c.options +
                                   QStringList{QStringLiteral("-o"), file} + ChordArgs());
      ASSERT_EQ(result.status, 0) << name << result.err.toStdString();
      QImage stacked;
      if (std::string(format) == "svg") {
        QSvgRenderer svg(file);
        ASSERT_TRUE(svg.isValid()) << name;
        // At the size of its view box: one pixel per artwork pixel, as the layout measures.
        stacked = QImage(svg.viewBox().size(), QImage::Format_RGB32);
        stacked.fill(Qt::white);
        QPainter painter(&stacked);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(stacked.size())));
      } else if (std::string(format) == "png") {
        stacked = QImage(file).convertToFormat(QImage::Format_RGB32);
      }
      for (std::size_t i = 0; i < kChords.size(); ++i) {
        const int chord = static_cast<int>(i);
        const int page = layout.PageOf(chord);
        const QImage keyboard = Keyboard(made.data, RootOf(kChords[i].root), kChords[i].type);
        const std::string where = name + " " + format + " " + kChords[i].arg.toStdString();
        if (std::string(format) == "pdf") {
          EXPECT_TRUE(PdfRegion(file, page + 1, layout.ArtDpi(), layout.ArtworkRect(chord)) ==
                      Enlarged(boards[i]))
              << where;
          EXPECT_TRUE(PdfRegion(file, page + 1, layout.ArtDpi(), layout.KeyboardRect(chord)) ==
                      Enlarged(keyboard))
              << where;
          continue;
        }
        const QImage picture =
            stacked.copy(0, page * (layout.PageSize().height() + layout.PageGap()),
                         layout.PageSize().width(), layout.PageSize().height());
        EXPECT_TRUE(picture.copy(layout.ArtworkRect(chord)) == boards[i]) << where;
        EXPECT_TRUE(picture.copy(layout.KeyboardRect(chord)) == keyboard) << where;
      }
    }
  }
}

TEST_F(SheetChartTest, AShapeIsDrawnAsAChordDiagram) {
  const QString png = Path("shape.png");
  const RunResult result = Run({QStringLiteral("sheet"), QStringLiteral("-o"), png,
                                QStringLiteral("C:M@1"), QStringLiteral("A:m@2")});
  ASSERT_EQ(result.status, 0) << result.err.toStdString();
  Made made;
  Layout(made, "GUITER", {}, {});
  const shapes::ChordShape c = shapes::FindShapes(
      0, shapes::FoldIntervals(made.data.chordLibrary[0].degree), made.data.material)[0];
  const shapes::ChordShape am = shapes::FindShapes(
      9, shapes::FoldIntervals(made.data.chordLibrary[1].degree), made.data.material)[1];
  made.sheet.chords = {SheetChord{}, SheetChord{}};
  made.sheet.chords[0].shape = c;
  made.sheet.chords[1].shape = am;
  const SheetLayout layout(made.sheet, made.strips, {});
  const QImage sheet(png);
  // A diagram is drawn, not copied: its smoothed edges may differ by a shade where the
  // rasteriser's coverage falls differently on a page.
  EXPECT_TRUE(NearlyEqual(sheet.copy(layout.ArtworkRect(0)), RenderChordBox(c)));
  EXPECT_TRUE(NearlyEqual(sheet.copy(layout.ArtworkRect(1)), RenderChordBox(am)));
}

TEST_F(SheetChartTest, CommonSpellingsNameTheLibrarysChordTypes) {
  struct Case {
    const char* arg;
    const char* title;
  };
  const Case cases[] = {
      {"G:maj7", "G M7"}, {"E:m7b5", "E m7-5"}, {"E:ø", "E m7-5"}, {"B:°", "B dim"},
      {"C:", "C M"},      {"D:min", "D m"},     {"D:-", "D m"},    {"F:major", "F M"},
  };
  QStringList args = {QStringLiteral("sheet"), QStringLiteral("--per-page"), QStringLiteral("8"),
                      QStringLiteral("-o"), Path("spelt.pdf")};
  for (const Case& c : cases)
    args.append(QString::fromUtf8(c.arg));
  const RunResult result = Run(args);
  ASSERT_EQ(result.status, 0) << result.err.toStdString();
  const QString text = PdfText(Path("spelt.pdf"));
  for (const Case& c : cases)
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << c.arg;
}

TEST_F(SheetChartTest, TheTitledPictureHasTheBoardBelowTheNameAndInstrument) {
  const QString png = Path("titled.png");
  const RunResult result =
      Run({QStringLiteral("--mode"), QStringLiteral("2"), QStringLiteral("F#"),
           QStringLiteral("m7-5"), QStringLiteral("--title"), QStringLiteral("-o"), png});
  ASSERT_EQ(result.status, 0) << result.err.toStdString();
  const QImage board = Board({QStringLiteral("--mode"), QStringLiteral("2")},
                             {QString(), "F#", QStringLiteral("m7-5"), QString()});
  const QImage titled = QImage(png).convertToFormat(QImage::Format_RGB32);
  ASSERT_GT(titled.height(), board.height() + 20);
  const int top = titled.height() - board.height();
  EXPECT_TRUE(titled.copy(0, top, board.width(), board.height()) == board);
  int ink = 0;
  for (int y = 0; y < top; ++y) {
    for (int x = 0; x < titled.width(); ++x)
      ink += qGray(titled.pixel(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(ink, 100) << "the title and the instrument's name";
}

TEST_F(SheetChartTest, BadArgumentsAreRefusedWithOneLineAndNothingWritten) {
  const QString out = Path("refused.pdf");
  const QString o = QStringLiteral("-o");
  const QString sheet = QStringLiteral("sheet");
  struct Case {
    QStringList args;
    const char* says;  // part of the line
  };
  const Case cases[] = {
      {{sheet, o, out}, "no chords"},
      {{sheet, QStringLiteral("G:M")}, "missing -o"},
      {{sheet, o, out, QStringLiteral("G:m7b6")}, "closest: m7-5"},
      {{sheet, o, out, QStringLiteral("GM")}, "ROOT:TYPE"},
      {{sheet, o, out, QStringLiteral("H:M")}, "unknown root"},
      {{sheet, o, out, QStringLiteral("G:M@0")}, "shape"},
      {{sheet, o, out, QStringLiteral("G:M@x")}, "shape"},
      {{sheet, o, out, QStringLiteral("G:M@999")}, "shapes"},
      {{sheet, QStringLiteral("--format"), QStringLiteral("jpg"), o, out, QStringLiteral("G:M")},
       "format"},
      {{sheet, QStringLiteral("--page"), QStringLiteral("a3"), o, out, QStringLiteral("G:M")},
       "page"},
      {{sheet, QStringLiteral("--per-page"), QStringLiteral("9"), o, out, QStringLiteral("G:M")},
       "--per-page"},
      {{sheet, QStringLiteral("--per-page"), QStringLiteral("0"), o, out, QStringLiteral("G:M")},
       "--per-page"},
      {{sheet, QStringLiteral("--per-page"), o, out, QStringLiteral("G:M")}, "--per-page"},
      {{sheet, QStringLiteral("--colour"), o, out, QStringLiteral("G:M")}, "unknown option"},
      {{QStringLiteral("--material"), QStringLiteral("NONE"), sheet, o, out, QStringLiteral("G:M")},
       "unknown preset"},
      {{QStringLiteral("--mode"), QStringLiteral("two"), sheet, o, out, QStringLiteral("G:M")},
       "point mode"},
  };
  for (const Case& c : cases) {
    const RunResult result = Run(c.args);
    const std::string shown = c.args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(result.status, 2) << shown;
    EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << shown << ": " << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.says)))
        << shown << ": " << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty()) << shown;
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("refused*")}).isEmpty()) << shown;
  }
}

// Runs the tool as an unprivileged user (the tests run as root, whom permissions do not stop).
RunResult RunAsNobody(const QStringList& args, const QString& dir) {
  return RunProgram(QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), QStringLiteral(TAVLO_CHART)} +
                        args,
                    dir);
}

TEST_F(SheetChartTest, AnUnwritableOutputFailsAndLeavesNoPartOfIt) {
  QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                           QFile::ExeGroup);
  for (const char* file : {"TAVLO.INI", "MATERIAL.INI", "APP.INI"})
    QFile::setPermissions(
        Path(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
  // A folder the user may not write to, and a file the user may not replace in one he may.
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("locked")));
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("open")));
  ASSERT_EQ(::chown(Path("open").toLocal8Bit().constData(), 65534, 65534), 0);
  WriteFile(Path("open/kept.pdf"), QStringLiteral("old"));
  QFile::setPermissions(Path("open/kept.pdf"), QFile::ReadOwner | QFile::ReadOther);
  ASSERT_EQ(::chown(Path("open/kept.pdf").toLocal8Bit().constData(), 65534, 65534), 0);
  struct Case {
    const char* output;
    const char* format;
  };
  const Case cases[] = {{"locked/sheet.pdf", "pdf"},
                        {"locked/sheet.svg", "svg"},
                        {"locked/sheet.png", "png"},
                        {"open/kept.pdf", "pdf"},
                        {"missing/sheet.pdf", "pdf"}};
  for (const Case& c : cases) {
    const RunResult result =
        RunAsNobody({QStringLiteral("--dir"), folder.path(), QStringLiteral("sheet"),
                     QStringLiteral("--format"), QString::fromUtf8(c.format), QStringLiteral("-o"),
                     Path(c.output), QStringLiteral("G:M"), QStringLiteral("A:7")},
                    folder.path());
    EXPECT_EQ(result.status, 1) << c.output << ": " << result.err.toStdString();
    EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1)
        << c.output << ": " << result.err.toStdString();
    EXPECT_TRUE(QDir(Path("locked")).isEmpty()) << c.output;
    EXPECT_EQ(QDir(Path("open")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kept.pdf")})
        << c.output;
  }
  QFile kept(Path("open/kept.pdf"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

}  // namespace
