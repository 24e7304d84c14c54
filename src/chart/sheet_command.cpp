#include "chart/sheet_command.h"

#include <QPageSize>
#include <optional>
#include <utility>
#include <vector>

#include "board/image_strips.h"
#include "board/sheet_chords.h"
#include "board/sheet_layout.h"
#include "chart/chart_common.h"
#include "model/app_data.h"
#include "model/chord_marks.h"
#include "model/shapes/chord_shape.h"
#include "sheet/sheet_export.h"

namespace chart {

namespace {

struct ChordArgument {
  int root = 0;
  int chordIndex = 0;
  int shape = 0;  // 1-based; 0 for the board
  QString text;
};

struct SheetOptions {
  QString dir = QStringLiteral(".");
  std::optional<QString> material;
  std::optional<QString> mode;
  std::optional<QString> output;
  std::optional<SheetFormat> format;
  SheetPageSetup setup;
  QStringList chords;
};

bool IsCommonOption(const QString& arg) {
  return arg == QStringLiteral("--dir") || arg == QStringLiteral("--material") ||
         arg == QStringLiteral("--mode");
}

SheetFormat ParseFormat(const QString& text) {
  if (text == QStringLiteral("pdf"))
    return SheetFormat::kPdf;
  if (text == QStringLiteral("svg"))
    return SheetFormat::kSvg;
  if (text == QStringLiteral("png"))
    return SheetFormat::kPng;
  throw UsageError{QStringLiteral("unknown format %1 (pdf, svg or png)").arg(text)};
}

QPageSize ParsePage(const QString& text) {
  if (text.compare(QStringLiteral("a4"), Qt::CaseInsensitive) == 0)
    return QPageSize(QPageSize::A4);
  if (text.compare(QStringLiteral("letter"), Qt::CaseInsensitive) == 0)
    return QPageSize(QPageSize::Letter);
  throw UsageError{QStringLiteral("unknown page %1 (a4 or letter)").arg(text)};
}

int ParsePerPage(const QString& text) {
  bool ok = false;
  const int count = text.toInt(&ok, 10);
  if (!ok || count < 1 || count > kMaxChordsPerPage)
    throw UsageError{
        QStringLiteral("--per-page %1 is not 1 to %2").arg(text).arg(kMaxChordsPerPage)};
  return count;
}

// The format the option names, else the one the file's extension names, else PDF.
SheetFormat FormatFor(const SheetOptions& options) {
  return options.format ? *options.format : SheetFormatOf(*options.output);
}

SheetOptions ParseSheetArguments(const QStringList& args, qsizetype sheetAt) {
  SheetOptions options;
  for (qsizetype i = 1; i < sheetAt; ++i) {
    const QString& arg = args[i];
    if (arg == QStringLiteral("--dir"))
      options.dir = ValueOf(args, i);
    else if (arg == QStringLiteral("--material"))
      options.material = ValueOf(args, i);
    else
      options.mode = ValueOf(args, i);
  }
  for (qsizetype i = sheetAt + 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QStringLiteral("--format"))
      options.format = ParseFormat(ValueOf(args, i));
    else if (arg == QStringLiteral("--page"))
      options.setup.pageSize = ParsePage(ValueOf(args, i));
    else if (arg == QStringLiteral("--landscape"))
      options.setup.orientation = QPageLayout::Landscape;
    else if (arg == QStringLiteral("--per-page"))
      options.setup.perPage = ParsePerPage(ValueOf(args, i));
    else if (arg == QStringLiteral("-o"))
      options.output = ValueOf(args, i);
    else if (arg.startsWith(QStringLiteral("--")))
      throw UsageError{QStringLiteral("unknown option %1").arg(arg)};
    else
      options.chords.append(arg);
  }
  if (!options.output)
    throw UsageError{QStringLiteral("sheet: missing -o FILE")};
  if (options.chords.isEmpty())
    throw UsageError{QStringLiteral("sheet: no chords (ROOT:TYPE, e.g. G:M or F#:m7-5)")};
  return options;
}

// ROOT:TYPE with an optional @N; the type is everything between the first ":" and a final "@"
// followed by digits.
ChordArgument ParseChord(const ChordLibrary& library, const QString& text) {
  const qsizetype colon = text.indexOf(QLatin1Char(':'));
  if (colon <= 0)
    throw UsageError{QStringLiteral("chord %1 is not ROOT:TYPE").arg(text)};
  ChordArgument chord;
  chord.text = text;
  chord.root = ParseRoot(text.left(colon));
  QString type = text.mid(colon + 1);
  const qsizetype at = type.lastIndexOf(QLatin1Char('@'));
  if (at >= 0) {
    bool ok = false;
    chord.shape = type.mid(at + 1).toInt(&ok, 10);
    if (!ok || chord.shape < 1)
      throw UsageError{
          QStringLiteral("chord %1: shape %2 is not a number from 1").arg(text, type.mid(at + 1))};
    type.truncate(at);
  }
  chord.chordIndex = FindChord(library, type);
  return chord;
}

shapes::ChordShape ShapeFor(const TvlAppData& data, const ChordArgument& chord) {
  const ChordRecord& record = data.chordLibrary[static_cast<std::size_t>(chord.chordIndex)];
  const std::vector<shapes::ChordShape> found =
      shapes::FindShapes(chord.root, shapes::FoldIntervals(record.degree), data.material);
  if (static_cast<std::size_t>(chord.shape) > found.size())
    throw UsageError{QStringLiteral("chord %1: this instrument has %2 shapes of it")
                         .arg(chord.text)
                         .arg(found.size())};
  return found[static_cast<std::size_t>(chord.shape) - 1];
}

bool Write(const SheetOptions& options, const SheetLayout& layout) {
  const SheetFormat format = FormatFor(options);
  return WriteWhole(*options.output,
                    [&](QIODevice& out) { return WriteSheet(out, layout, format); });
}

}  // namespace

qsizetype SheetCommandAt(const QStringList& args) {
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (IsCommonOption(args[i]))
      ++i;  // its value
    else
      return args[i] == QStringLiteral("sheet") ? i : -1;
  }
  return -1;
}

int RunSheet(const QStringList& args, qsizetype sheetAt) {
  const SheetOptions options = ParseSheetArguments(args, sheetAt);
  TvlAppData data = LoadFolder(options.dir);
  LoadAskedMaterial(options.material, data);
  const int mode = options.mode ? ParseMode(*options.mode) : data.pointMode;
  Sheet sheet = MakeSheet(data);
  for (const QString& text : options.chords) {
    const ChordArgument chord = ParseChord(data.chordLibrary, text);
    FretMarks marks{};
    ComputeFretMarks(data.chordLibrary[static_cast<std::size_t>(chord.chordIndex)], chord.root,
                     data.material, marks);
    SheetChord shown = MakeSheetChord(data, chord.root, chord.chordIndex, mode, marks);
    if (chord.shape > 0)
      shown.shape = ShapeFor(data, chord);
    sheet.chords.push_back(std::move(shown));
  }
  TvlStrips strips;
  if (!MakeStrips(strips))
    return Fail(QStringLiteral("the bitmaps could not be loaded"), kFailure);
  const SheetLayout layout(sheet, strips, options.setup);
  if (!Write(options, layout))
    return Fail(QStringLiteral("cannot write %1").arg(*options.output), kFailure);
  return 0;
}

}  // namespace chart
