// tavlo-chart: draws one chord's fretboard into a PNG file, pixel for pixel as a chord window
// whose window is exactly the board's size paints it, lays several chords out as a sheet, or
// lists what the settings offer.
//
//   tavlo-chart [--dir DIR] [--material NAME] [--mode N] [--scale N] [--left-handed]
//               ROOT CHORD [--title] -o FILE.png
//   tavlo-chart [--dir DIR] [--material NAME] [--mode N] sheet ... (see sheet_command.h)
//   tavlo-chart [--dir DIR] --list
//
// --title puts the chord's name and the instrument above the board, whose pixels stay as they
// are. Sheets are written whole or not at all: a file that cannot be written gives exit status 1
// and leaves no part of it behind.
//   tavlo-chart [--dir DIR] [--material NAME] sound [--shape N] [--block] [--program P]
//               -o FILE.wav ROOT CHORD
//
// sound writes the chord as the program plays it, strummed low to high unless --block: shape N
// (1 = the best of the chord's shapes on the instrument), or without --shape the chord's tones
// from the root upward over one octave. It sounds with the instrument's General MIDI program or
// program P (1 to 128), as 16-bit PCM stereo at 44.1 kHz; no audio device is needed.
//
//   tavlo-chart [--dir DIR] [--material NAME] [SHAPE OPTIONS] shapes ROOT CHORD
//   tavlo-chart [--dir DIR] [--material NAME] name FRETS
//   tavlo-chart --help          (or -h: these forms on stdout)
//
// shapes lists the chord's playable shapes on the instrument, best first, one TSV line each:
// "shape", the rank from 1, the frets and the fingers as players write them ("x32010",
// "-32-1-") and the barre ("1:6-1": fret 1 from string 6 to string 1; "-" for none). SHAPE
// OPTIONS: --span N (3 to 6 frets, 4 by default), --omit-fifth, --any-bass, --inner-mutes.
// name names the chord held at FRETS (written as shapes writes them, "x" for a muted string),
// one name a line, best first; when no chord type fits, one line lists the sounding pitch
// classes in parentheses ("(C D F#/Gb)").
//
// The settings come from TAVLO.INI, MATERIAL.INI and APP.INI in DIR (the current folder by
// default), read by the program's own model. A new chord window's instrument and point mode are
// the defaults. Bad arguments give one line on stderr and exit status 2, and nothing is written.
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/live_player.h"
#include "audio/offline.h"
#include "base/codepage.h"
#include "board/board_render.h"
#include "board/image_strips.h"
#include "board/sheet_layout.h"
#include "chart/chart_common.h"
#include "chart/png_file.h"
#include "chart/sheet_command.h"
#include "model/app_data.h"
#include "model/chord_library.h"
#include "model/chord_marks.h"
#include "model/material.h"
#include "model/profile/cp932.h"
#include "model/profile/profile_file.h"
#include "model/shapes/chord_naming.h"
#include "model/shapes/chord_shape.h"
#include "model/shapes/shape_text.h"
#include "model/sound/note_events.h"
#include "resources/tavlo_resources.h"

namespace {

using namespace chart;  // NOLINT: the commands' shared helpers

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
};

Options ParseArguments(const QStringList& args) {
  Options options;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QStringLiteral("--dir"))
      options.dir = ValueOf(args, i);
    else if (arg == QStringLiteral("--material"))
      options.material = ValueOf(args, i);
    else if (arg == QStringLiteral("--mode"))
      options.mode = ValueOf(args, i);
    else if (arg == QStringLiteral("-o"))
      options.output = ValueOf(args, i);
    else if (arg == QStringLiteral("--list"))
      options.list = true;
    else if (arg == QStringLiteral("--title"))
      options.title = true;
    else if (arg == QStringLiteral("--scale"))
      options.scale = ValueOf(args, i);
    else if (arg == QStringLiteral("--left-handed"))
      options.leftHanded = true;
    else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1 && !arg[1].isDigit())
      throw UsageError{QStringLiteral("unknown option %1").arg(arg)};
    else
      options.positional.append(arg);
  }
  if (options.list) {
    if (!options.positional.isEmpty() || options.output || options.material || options.mode ||
        options.title || options.scale || options.leftHanded)
      throw UsageError{QStringLiteral("--list takes no other arguments than --dir")};
  } else if (options.positional.size() != 2) {
    throw UsageError{QStringLiteral("expected ROOT CHORD -o FILE.png, sheet ..., or --list")};
  } else if (!options.output) {
    throw UsageError{QStringLiteral("missing -o FILE.png")};
  }
  return options;
}

QString Shown(std::string_view stored) {
  return codepage::FromCp932(stored);
}

template <typename Values>
QString Joined(const Values& values) {
  QStringList parts;
  for (const auto value : values)
    parts.append(QString::number(value));
  return parts.join(QLatin1Char(','));
}

void PrintLine(const QStringList& fields) {
  std::printf("%s\n", fields.join(QLatin1Char('\t')).toUtf8().constData());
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

// The picture a chord window paints when its window is exactly the board's size.
QImage DrawChart(const TvlAppData& data, const TvlStrips& strips, const ChordMarks& chord,
                 BoardLook look) {
  const BoardScene scene{data.material, strips, chord.fretMarks, chord.pointMode, chord.root, look};
  const QSize board = BoardSize(data.material, strips) * look.zoom;
  return RenderBoardPicture(scene, board, board, QPoint(0, 0));
}

int WriteChart(const Options& options, TvlAppData& data) {
  const int root = ParseRoot(options.positional[0]);
  const int chord = FindChord(data.chordLibrary, options.positional[1]);
  const int mode = options.mode ? ParseMode(*options.mode) : data.pointMode;
  const BoardLook look{options.scale ? ParseScale(*options.scale) : 1, options.leftHanded};
  LoadAskedMaterial(options.material, data);
  TvlStrips strips;
  if (!MakeStrips(strips))
    return Fail(QStringLiteral("the bitmaps could not be loaded"), kFailure);
  ChordMarks marks;
  marks.root = root;
  marks.pointMode = mode;
  marks.chordIndex = chord;
  const ChordRecord& record = data.chordLibrary[static_cast<std::size_t>(chord)];
  ComputeFretMarks(record, root, data.material, marks.fretMarks);
  QImage picture = DrawChart(data, strips, marks, look);
  if (options.title) {
    picture = RenderTitledArtwork(picture, SheetChordTitle(root, Shown(NameOf(record))),
                                  Shown(data.material.name));
  }
  if (!WritePngFile(picture, *options.output))
    return Fail(QStringLiteral("cannot write %1").arg(*options.output), kFailure);
  return 0;
}

// ---- sound ----

struct SoundOptions {
  QString dir = QStringLiteral(".");
  std::optional<QString> material;
  std::optional<QString> program;
  std::optional<QString> shape;
  std::optional<QString> output;
  QStringList positional;  // ROOT CHORD
  bool block = false;
};

// The command is the first argument that is neither an option nor an option's value.
bool IsSoundCommand(const QStringList& args) {
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QStringLiteral("--dir") || arg == QStringLiteral("--material") ||
        arg == QStringLiteral("--mode") || arg == QStringLiteral("-o"))
      ++i;
    else if (!arg.startsWith(QLatin1Char('-')))
      return arg == QStringLiteral("sound");
  }
  return false;
}

SoundOptions ParseSoundArguments(const QStringList& args) {
  SoundOptions options;
  bool command = false;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QStringLiteral("--dir"))
      options.dir = ValueOf(args, i);
    else if (arg == QStringLiteral("--material"))
      options.material = ValueOf(args, i);
    else if (arg == QStringLiteral("--program"))
      options.program = ValueOf(args, i);
    else if (arg == QStringLiteral("--shape"))
      options.shape = ValueOf(args, i);
    else if (arg == QStringLiteral("-o"))
      options.output = ValueOf(args, i);
    else if (arg == QStringLiteral("--block"))
      options.block = true;
    else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1 && !arg[1].isDigit())
      throw UsageError{QStringLiteral("unknown option %1 for sound").arg(arg)};
    else if (!command && arg == QStringLiteral("sound"))
      command = true;
    else
      options.positional.append(arg);
  }
  if (options.positional.size() != 2)
    throw UsageError{QStringLiteral("expected sound -o FILE.wav ROOT CHORD")};
  if (!options.output)
    throw UsageError{QStringLiteral("missing -o FILE.wav")};
  return options;
}

int ParseProgram(const QString& text) {
  bool ok = false;
  const int program = text.toInt(&ok, 10);
  if (!ok || !sound::IsProgram(program))
    throw UsageError{QStringLiteral("program %1 is not a General MIDI program 1 to 128").arg(text)};
  return program;
}

// Shape N of the chord, counted from 1 in the order the shape finder ranks them.
std::vector<sound::NoteEvent> NotesOfShape(const QString& text, int root, const ChordRecord& chord,
                                           const MaterialRecord& material,
                                           std::span<const int> open, sound::Stroke stroke) {
  bool ok = false;
  const int number = text.toInt(&ok, 10);
  if (!ok || number < 1)
    throw UsageError{QStringLiteral("shape %1 is not a number from 1").arg(text)};
  const std::vector<shapes::ChordShape> found =
      shapes::FindShapes(root, shapes::FoldIntervals(chord.degree), material);
  if (static_cast<std::size_t>(number) > found.size())
    throw UsageError{
        QStringLiteral("the chord has %1 shapes on this instrument").arg(found.size())};
  const shapes::ChordShape& shape = found[static_cast<std::size_t>(number - 1)];
  return sound::ShapeNotes(
      open, std::span(shape.frets.data(), static_cast<std::size_t>(shape.stringCount)), stroke);
}

// The chord as a chord window plays it: a shape, or with none the chord's tones. The
// instrument's own program sets the octaves of its strings; --program changes only the sound.
int WriteSound(const SoundOptions& options, TvlAppData& data) {
  const int root = ParseRoot(options.positional[0]);
  const int chord = FindChord(data.chordLibrary, options.positional[1]);
  if (options.material) {
    const std::string name = ToStored(*options.material, QStringLiteral("preset"));
    if (!HasPreset(data, name))
      throw UsageError{QStringLiteral("unknown preset %1").arg(*options.material)};
    data.LoadMaterial(name, data.material);
  }
  const MaterialRecord& material = data.material;
  const int program = options.program ? ParseProgram(*options.program) : material.program;
  const std::vector<int> open = sound::OpenStringNotes(
      material.program,
      std::span(material.tuning.data(), static_cast<std::size_t>(material.stringCount)));
  const ChordRecord& record = data.chordLibrary[static_cast<std::size_t>(chord)];
  const sound::Stroke stroke = options.block ? sound::Stroke::kBlock : sound::Stroke::kLowToHigh;
  const std::vector<sound::NoteEvent> notes =
      options.shape ? NotesOfShape(*options.shape, root, record, material, open, stroke)
                    : sound::ChordToneNotes(root, record.degree, open, stroke);
  // The synthesizer comes from the player module, so that the charts and sheets, which most runs
  // make, start without its libraries.
  std::string moduleError;
  const std::optional<audio::Rendering> rendered =
      audio::RenderThroughModule(program, notes, moduleError);
  if (!rendered)
    return Fail(QString::fromStdString(moduleError), kFailure);
  const audio::Rendering& rendering = *rendered;
  if (rendering.problem != audio::Problem::kNone)
    return Fail(QString::fromUtf8(audio::Describe(rendering.problem)), kFailure);
  if (!audio::WriteWav(options.output->toStdString(), rendering))
    return Fail(QStringLiteral("cannot write %1").arg(*options.output), kFailure);
  return 0;
}

int RunSound(const QStringList& args) {
  try {
    const SoundOptions options = ParseSoundArguments(args);
    TvlAppData data;
    data.folder = options.dir.toStdString();
    data.ExchangeSettings(true);
    return WriteSound(options, data);
  } catch (const UsageError& error) {
    return Fail(error.message, kUsageError);
  }
}

// ---- shapes and names ----

struct ShapeCommand {
  QString dir = QStringLiteral(".");
  std::optional<QString> material;
  QString command;         // "shapes" or "name"
  QStringList positional;  // ROOT CHORD, or FRETS
  shapes::ShapeOptions finder;
};

// The command word, the first argument that is neither an option nor an option's value, when it
// is "shapes" or "name".
std::optional<QString> ShapeCommandOf(const QStringList& args) {
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QStringLiteral("--dir") || arg == QStringLiteral("--material") ||
        arg == QStringLiteral("--mode") || arg == QStringLiteral("-o") ||
        arg == QStringLiteral("--span"))
      ++i;
    else if (!arg.startsWith(QLatin1Char('-')))
      return arg == QStringLiteral("shapes") || arg == QStringLiteral("name")
                 ? std::optional<QString>(arg)
                 : std::nullopt;
  }
  return std::nullopt;
}

int ParseSpan(const QString& text) {
  bool ok = false;
  const int span = text.toInt(&ok, 10);
  if (!ok || span < 3 || span > 6)
    throw UsageError{QStringLiteral("span %1 is not 3 to 6 frets").arg(text)};
  return span;
}

ShapeCommand ParseShapeArguments(const QStringList& args) {
  ShapeCommand options;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QStringLiteral("--dir"))
      options.dir = ValueOf(args, i);
    else if (arg == QStringLiteral("--material"))
      options.material = ValueOf(args, i);
    else if (arg == QStringLiteral("--span"))
      options.finder.span = ParseSpan(ValueOf(args, i));
    else if (arg == QStringLiteral("--omit-fifth"))
      options.finder.omitFifth = true;
    else if (arg == QStringLiteral("--any-bass"))
      options.finder.anyBass = true;
    else if (arg == QStringLiteral("--inner-mutes"))
      options.finder.innerMutes = true;
    else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1 && !arg[1].isDigit())
      throw UsageError{QStringLiteral("unknown option %1").arg(arg)};
    else if (options.command.isEmpty())
      options.command = arg;
    else
      options.positional.append(arg);
  }
  const bool shapes = options.command == QStringLiteral("shapes");
  if (shapes && options.positional.size() != 2)
    throw UsageError{QStringLiteral("expected shapes ROOT CHORD")};
  if (!shapes && options.positional.size() != 1)
    throw UsageError{QStringLiteral("expected name FRETS")};
  return options;
}

QString Ascii(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

int PrintShapes(const ShapeCommand& options, const TvlAppData& data) {
  const int root = ParseRoot(options.positional[0]);
  const int chord = FindChord(data.chordLibrary, options.positional[1]);
  const shapes::IntervalSet intervals =
      shapes::FoldIntervals(data.chordLibrary[static_cast<std::size_t>(chord)].degree);
  const std::vector<shapes::ChordShape> found =
      shapes::FindShapes(root, intervals, data.material, options.finder);
  for (std::size_t i = 0; i < found.size(); ++i) {
    PrintLine({QStringLiteral("shape"), QString::number(i + 1), Ascii(shapes::FretsText(found[i])),
               Ascii(shapes::FingersText(found[i])), Ascii(shapes::BarreText(found[i]))});
  }
  return 0;
}

int PrintNames(const ShapeCommand& options, const TvlAppData& data) {
  const MaterialRecord& material = data.material;
  const std::optional<shapes::Frets> frets = shapes::ParseFrets(
      options.positional[0].toStdString(), material.stringCount, material.fretCount);
  if (!frets) {
    throw UsageError{QStringLiteral("frets %1 do not fit %2 strings of frets 0 to %3")
                         .arg(options.positional[0])
                         .arg(material.stringCount)
                         .arg(material.fretCount - 1)};
  }
  const shapes::FretNames named = shapes::NameFrets(*frets, material, data.chordLibrary);
  for (const shapes::ChordName& name : named.names)
    PrintLine({Shown(name.text)});
  if (named.names.empty())
    PrintLine(
        {QLatin1Char('(') + Ascii(shapes::PitchClassText(named.sounding)) + QLatin1Char(')')});
  return 0;
}

int RunShapeCommand(const QStringList& args) {
  try {
    const ShapeCommand options = ParseShapeArguments(args);
    TvlAppData data;
    data.folder = options.dir.toStdString();
    data.ExchangeSettings(true);
    LoadAskedMaterial(options.material, data);
    return options.command == QStringLiteral("shapes") ? PrintShapes(options, data)
                                                       : PrintNames(options, data);
  } catch (const UsageError& error) {
    return Fail(error.message, kUsageError);
  }
}

// The forms of the command line, printed by --help (and -h).
constexpr const char* kUsage =
    "usage: tavlo-chart [--dir DIR] [--material NAME] [--mode N] ROOT CHORD [--title] -o FILE.png\n"
    "       tavlo-chart [--dir DIR] [--material NAME] [--mode N] sheet [--format pdf|svg|png]\n"
    "                   [--page a4|letter] [--landscape] [--per-page N] -o FILE CHORD...\n"
    "       tavlo-chart [--dir DIR] --list\n"
    "       tavlo-chart [--dir DIR] [--material NAME] sound [--shape N] [--block] [--program P]\n"
    "                   -o FILE.wav ROOT CHORD\n"
    "       tavlo-chart [--dir DIR] [--material NAME] [SHAPE OPTIONS] shapes ROOT CHORD\n"
    "       tavlo-chart [--dir DIR] [--material NAME] name FRETS\n"
    "       tavlo-chart --help\n"
    "\n"
    "Draws a chord's fretboard into a PNG file as a chord window paints it (point mode N: 0\n"
    "roman, 1 arabic, 2 note names; --title adds the chord's name), lays several chords out\n"
    "as a sheet (CHORD is ROOT:TYPE, @N for shape N), lists the chord types, presets and\n"
    "settings (--list), writes the chord as a WAV file (sound), lists its playable shapes,\n"
    "best first (shapes; SHAPE OPTIONS: --span N, --omit-fifth, --any-bass, --inner-mutes),\n"
    "or names the chord held at FRETS (name, \"x32010\"). ROOT is C to B (\"Db\", \"C#\",\n"
    "\"C#/Db\") or 0 to 11; CHORD is a chord type's name. The settings are TAVLO.INI,\n"
    "MATERIAL.INI and APP.INI in DIR, the current folder by default.\n";

bool AsksForHelp(const QStringList& args) {
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == QStringLiteral("--help") || args[i] == QStringLiteral("-h"))
      return true;
  }
  return false;
}

int Run(const QStringList& args) {
  if (AsksForHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (const qsizetype sheetAt = SheetCommandAt(args); sheetAt >= 0) {
    try {
      return RunSheet(args, sheetAt);
    } catch (const UsageError& error) {
      return Fail(error.message, kUsageError);
    }
  }
  if (ShapeCommandOf(args))
    return RunShapeCommand(args);
  if (IsSoundCommand(args))
    return RunSound(args);
  try {
    const Options options = ParseArguments(args);
    TvlAppData data;
    data.folder = options.dir.toStdString();
    data.ExchangeSettings(true);
    return options.list ? (PrintListing(data), 0) : WriteChart(options, data);
  } catch (const UsageError& error) {
    return Fail(error.message, kUsageError);
  }
}

// Qt's own notices (a missing runtime folder and the like) would break the promise of one line
// per problem on stderr; only its critical messages get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Sheets and titled charts carry text, which needs the platform that reads the font
// configuration; a bare chart has none.
bool DrawsText(const QStringList& args) {
  return SheetCommandAt(args) >= 0 || args.contains(QStringLiteral("--title"));
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietQtMessages);
  // Arguments are UTF-8 whatever the locale says.
  QStringList args;
  for (int i = 0; i < argc; ++i)
    args.append(QString::fromUtf8(argv[i]));
  // Charts are drawn without a display. Without text, the minimal platform opens neither a
  // display nor the font configuration.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", DrawsText(args) ? "offscreen" : "minimal");
  QGuiApplication app(argc, argv);
  // The only pictures read are the program's own PNG bitmaps, which Qt reads itself. With no
  // plugin folders left, the first read does not load every image format plugin to ask each
  // whether it reads PNG.
  QCoreApplication::setLibraryPaths({});
  InstallTavloResources();
  return Run(args);
}
