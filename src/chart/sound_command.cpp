#include "chart/sound_command.h"

#include <QString>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/live_player.h"
#include "audio/offline.h"
#include "chart/chart_common.h"
#include "model/app_data.h"
#include "model/chord_library.h"
#include "model/material.h"
#include "model/shapes/chord_shape.h"
#include "model/sound/note_events.h"

namespace chart {

namespace {

using namespace Qt::Literals::StringLiterals;

struct SoundOptions {
  QString dir = QStringLiteral(".");
  std::optional<QString> material;
  std::optional<QString> program;
  std::optional<QString> shape;
  std::optional<QString> output;
  QStringList positional;  // ROOT CHORD
  bool block = false;
};

SoundOptions ParseSoundArguments(const QStringList& args) {
  SoundOptions options;
  bool command = false;
  const Option table[] = {
      ValueOption("--dir"_L1, options.dir),         ValueOption("--material"_L1, options.material),
      ValueOption("--program"_L1, options.program), ValueOption("--shape"_L1, options.shape),
      ValueOption("-o"_L1, options.output),         FlagOption("--block"_L1, options.block),
  };
  ReadOptions(
      args, table,
      [&](const QString& arg) {
        if (!command && arg == QStringLiteral("sound"))
          command = true;
        else
          options.positional.append(arg);
      },
      " for sound"_L1);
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
  const shapes::ChordShape shape = ShapeNumber(text, root, chord, material);
  return sound::ShapeNotes(
      open, std::span(shape.frets.data(), static_cast<std::size_t>(shape.stringCount)), stroke);
}

// The chord as a chord window plays it: a shape, or with none the chord's tones. The
// instrument's own program sets the octaves of its strings; --program changes only the sound.
int WriteSound(const SoundOptions& options, TvlAppData& data) {
  const int root = ParseRoot(options.positional[0]);
  const int chord = FindChord(data.chordLibrary, options.positional[1]);
  LoadAskedMaterial(options.material, data);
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

}  // namespace

bool IsSoundCommand(const QStringList& args) {
  return CommandWord(args, {"--dir"_L1, "--material"_L1, "--mode"_L1, "-o"_L1}) ==
         QStringLiteral("sound");
}

int RunSound(const QStringList& args) {
  try {
    const SoundOptions options = ParseSoundArguments(args);
    TvlAppData data = LoadFolder(options.dir);
    return WriteSound(options, data);
  } catch (const UsageError& error) {
    return Fail(error.message, kUsageError);
  }
}

}  // namespace chart
