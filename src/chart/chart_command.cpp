#include "chart/chart_command.h"

#include <QImage>
#include <QString>
#include <optional>
#include <string>

#include "board/board_render.h"
#include "board/chord_box.h"
#include "board/image_strips.h"
#include "board/sheet_layout.h"
#include "chart/chart_common.h"
#include "chart/png_file.h"
#include "model/app_data.h"
#include "model/chord_library.h"
#include "model/chord_marks.h"
#include "model/material.h"
#include "model/shapes/chord_shape.h"

namespace chart {

namespace {

using namespace Qt::Literals::StringLiterals;

struct Options {
  QString dir = QStringLiteral(".");
  std::optional<QString> material;
  std::optional<QString> mode;
  std::optional<QString> output;
  QStringList positional;
  bool list = false;
  bool title = false;
  std::optional<QString> scale;  // the board's zoom, 1 to 4, as a chord window shows it
  bool leftHanded = false;
  std::optional<QString> shape;  // shown on the board, or drawn as a chord box
  bool box = false;
};

Options ParseArguments(const QStringList& args) {
  Options options;
  const Option table[] = {
      ValueOption("--dir"_L1, options.dir),     ValueOption("--material"_L1, options.material),
      ValueOption("--mode"_L1, options.mode),   ValueOption("-o"_L1, options.output),
      FlagOption("--list"_L1, options.list),    FlagOption("--title"_L1, options.title),
      ValueOption("--scale"_L1, options.scale), FlagOption("--left-handed"_L1, options.leftHanded),
      ValueOption("--shape"_L1, options.shape), FlagOption("--box"_L1, options.box),
  };
  ReadOptions(args, table, [&options](const QString& arg) { options.positional.append(arg); });
  if (options.list) {
    if (!options.positional.isEmpty() || options.output || options.material || options.mode ||
        options.title || options.scale || options.leftHanded || options.shape || options.box)
      throw UsageError{QStringLiteral("--list takes no other arguments than --dir")};
  } else if (options.positional.size() != 2) {
    throw UsageError{QStringLiteral("expected ROOT CHORD -o FILE.png, sheet ..., or --list")};
  } else if (!options.output) {
    throw UsageError{QStringLiteral("missing -o FILE.png")};
  } else if (options.box && (options.title || options.scale || options.leftHanded)) {
    throw UsageError{QStringLiteral("--box takes no --title, --scale or --left-handed")};
  }
  return options;
}

template <typename Values>
QString Joined(const Values& values) {
  QStringList parts;
  for (const auto value : values)
    parts.append(QString::number(value));
  return parts.join(QLatin1Char(','));
}

void PrintListing(const TvlAppData& data) {
  for (std::size_t index = 0; index < OfferedChordCount(data.chordLibrary); ++index) {
    const ChordRecord& record = data.chordLibrary[index];
    PrintLine({QStringLiteral("chord"), QString::number(index), Shown(NameOf(record)),
               Joined(record.degree)});
  }
  // The presets the instrument dialog offers.
  for (const std::string& name : PresetNames(data.MaterialFile())) {
    MaterialRecord preset;
    data.LoadMaterial(name, preset);
    PrintLine({QStringLiteral("preset"), Shown(name), QString::number(preset.stringCount),
               QString::number(preset.fretCount), Joined(preset.tuning)});
  }
  PrintLine(
      {QStringLiteral("current"), Shown(data.material.name), QString::number(data.pointMode)});
}

int ParseScale(const QString& text) {
  bool ok = false;
  const int scale = text.toInt(&ok);
  if (!ok || scale < 1 || scale > kMaxBoardZoom)
    throw UsageError{QStringLiteral("scale %1 is not 1 to %2").arg(text).arg(kMaxBoardZoom)};
  return scale;
}

// Chord boxes are drawn at twice the artwork's pixels, large enough to read on a worksheet;
// every line stays on whole pixels.
constexpr int kChordBoxScale = 2;

// The picture a chord window paints when its window is exactly the board's size, with the
// shape it shows, if any.
QImage DrawChart(const TvlAppData& data, const TvlStrips& strips, const ChordMarks& chord,
                 BoardLook look, const std::optional<shapes::ChordShape>& shape) {
  const BoardScene scene{data.material, strips, chord.fretMarks,          chord.pointMode,
                         chord.root,    look,   shape ? &*shape : nullptr};
  return RenderSingleBoardPicture(scene);
}

int WriteChart(const Options& options, TvlAppData& data) {
  const int root = ParseRoot(options.positional[0]);
  const int chord = FindChord(data.chordLibrary, options.positional[1]);
  const int mode = options.mode ? ParseMode(*options.mode) : data.pointMode;
  const BoardLook look{options.scale ? ParseScale(*options.scale) : 1, options.leftHanded};
  LoadAskedMaterial(options.material, data);
  const ChordRecord& record = data.chordLibrary[static_cast<std::size_t>(chord)];
  // A chord box is always of a shape, the best one unless another is asked for.
  const std::optional<QString> number =
      options.box && !options.shape ? std::optional(QStringLiteral("1")) : options.shape;
  const std::optional<shapes::ChordShape> shape =
      number ? std::optional(ShapeNumber(*number, root, record, data.material)) : std::nullopt;
  if (options.box) {
    if (!WritePngFile(RenderChordBox(*shape, kChordBoxScale), *options.output))
      return Fail(QStringLiteral("cannot write %1").arg(*options.output), kFailure);
    return 0;
  }
  // The marks of the point mode, and the note names a shape shows on frets without a mark.
  const std::vector<int> modes = shape ? std::vector{mode, kNoteNameMode} : std::vector{mode};
  TvlStrips strips;
  if (!MakeStrips(strips, modes))
    return Fail(QStringLiteral("the bitmaps could not be loaded"), kFailure);
  ChordMarks marks;
  marks.root = root;
  marks.pointMode = mode;
  marks.chordIndex = chord;
  ComputeFretMarks(record, root, data.material, marks.fretMarks);
  QImage picture = DrawChart(data, strips, marks, look, shape);
  if (options.title) {
    picture = RenderTitledArtwork(picture, SheetChordTitle(root, Shown(NameOf(record))),
                                  Shown(data.material.name));
  }
  if (!WritePngFile(picture, *options.output))
    return Fail(QStringLiteral("cannot write %1").arg(*options.output), kFailure);
  return 0;
}

}  // namespace

int RunChart(const QStringList& args) {
  try {
    const Options options = ParseArguments(args);
    TvlAppData data = LoadFolder(options.dir);
    return options.list ? (PrintListing(data), 0) : WriteChart(options, data);
  } catch (const UsageError& error) {
    return Fail(error.message, kUsageError);
  }
}

}  // namespace chart
