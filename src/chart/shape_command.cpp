#include "chart/shape_command.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_common.h"
#include "model/app_data.h"
#include "model/chord_library.h"
#include "model/material.h"
#include "model/shapes/chord_naming.h"
#include "model/shapes/chord_shape.h"
#include "model/shapes/shape_text.h"

namespace chart {

namespace {

using namespace Qt::Literals::StringLiterals;

struct ShapeCommand {
  QString dir = QStringLiteral(".");
  std::optional<QString> material;
  QString command;         // "shapes" or "name"
  QStringList positional;  // ROOT CHORD, or FRETS
  shapes::ShapeOptions finder;
};

int ParseSpan(const QString& text) {
  bool ok = false;
  const int span = text.toInt(&ok, 10);
  if (!ok || span < 3 || span > 6)
    throw UsageError{QStringLiteral("span %1 is not 3 to 6 frets").arg(text)};
  return span;
}

ShapeCommand ParseShapeArguments(const QStringList& args) {
  ShapeCommand options;
  const Option table[] = {
      ValueOption("--dir"_L1, options.dir),
      ValueOption("--material"_L1, options.material),
      ValueOption("--span"_L1,
                  [&options](const QString& value) { options.finder.span = ParseSpan(value); }),
      FlagOption("--omit-fifth"_L1, options.finder.omitFifth),
      FlagOption("--any-bass"_L1, options.finder.anyBass),
      FlagOption("--inner-mutes"_L1, options.finder.innerMutes),
  };
  ReadOptions(args, table, [&options](const QString& arg) {
    if (options.command.isEmpty())
      options.command = arg;
    else
      options.positional.append(arg);
  });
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

}  // namespace

bool IsShapeCommand(const QStringList& args) {
  const QString word =
      CommandWord(args, {"--dir"_L1, "--material"_L1, "--mode"_L1, "-o"_L1, "--span"_L1});
  return word == QStringLiteral("shapes") || word == QStringLiteral("name");
}

int RunShapeCommand(const QStringList& args) {
  try {
    const ShapeCommand options = ParseShapeArguments(args);
    TvlAppData data = LoadFolder(options.dir);
    LoadAskedMaterial(options.material, data);
    return options.command == QStringLiteral("shapes") ? PrintShapes(options, data)
                                                       : PrintNames(options, data);
  } catch (const UsageError& error) {
    return Fail(error.message, kUsageError);
  }
}

}  // namespace chart
