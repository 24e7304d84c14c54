#include "chart/chart_common.h"

#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "base/codepage.h"
#include "base/resources.h"
#include "chart/strip_pixels.h"
#include "model/profile/cp932.h"
#include "model/profile/profile_file.h"

namespace chart {

namespace {

// Large enough for any real file: only used to tell whether a preset exists.
constexpr std::size_t kAllSectionsSize = std::size_t{1} << 24;

// Common ways of writing a chord type, each mapped onto the shipped library's name. The library's
// own names always come first, so a library that defines one of these spellings itself keeps it.
struct Spelling {
  const char* written;
  const char* library;
};
constexpr Spelling kChordSpellings[] = {
    {"", "M"},
    {"maj", "M"},
    {"major", "M"},
    {"min", "m"},
    {"minor", "m"},
    {"mi", "m"},
    {"-", "m"},
    {"maj7", "M7"},
    {"ma7", "M7"},
    {"Maj7", "M7"},
    {"j7", "M7"},
    {"min7", "m7"},
    {"mi7", "m7"},
    {"-7", "m7"},
    {"m7b5", "m7-5"},
    {"min7b5", "m7-5"},
    {"ø", "m7-5"},
    {"ø7", "m7-5"},
    {"half-dim", "m7-5"},
    {"°", "dim"},
    {"o", "dim"},
    {"°7", "dim7"},
    {"o7", "dim7"},
    {"+", "aug"},
    {"+5", "aug"},
    {"#5", "aug"},
    {"+7", "aug7"},
    {"7#5", "7+5"},
    {"7b5", "7-5"},
    {"sus", "sus4"},
    {"7sus", "7sus4"},
    {"9sus", "9sus4"},
    {"6/9", "69"},
    {"m6/9", "m69"},
    {"mmaj7", "mM7"},
    {"minmaj7", "mM7"},
    {"m(maj7)", "mM7"},
    {"maj9", "M9"},
    {"mmaj9", "mM9"},
    {"maj13", "M13"},
    {"maj7#11", "M7+11"},
    {"maj7b5", "M7-5"},
    {"maj7sus4", "M7sus4"},
    {"7b9", "7-9"},
    {"7#9", "7+9"},
    {"7#11", "7+11"},
    {"9#11", "9+11"},
    {"7b13", "7-13"},
    {"13b9", "13-9"},
    {"13#11", "13+11"},
    {"9b5", "9-5"},
    {"9#5", "9+5"},
    {"7b5b9", "7-5-9"},
    {"7b5#9", "7-5+9"},
    {"7#5b9", "7+5-9"},
    {"7#5#9", "7+5+9"},
    {"7b9#11", "7-9+11"},
    {"7sus4b9", "7sus4-9"},
    {"m9b5", "m9-5"},
    {"add2", "add9"},
    {"madd2", "madd9"},
    {"5th", "5"},
    {"power", "5"},
};

int FindStored(const ChordLibrary& library, std::string_view stored) {
  for (std::size_t index = 0; index < OfferedChordCount(library); ++index) {
    if (NameOf(library[index]) == stored)
      return static_cast<int>(index);
  }
  return -1;
}

// Edit distance between two texts, by characters.
int Distance(const QString& a, const QString& b) {
  std::vector<int> row(static_cast<std::size_t>(b.size()) + 1);
  for (std::size_t j = 0; j < row.size(); ++j)
    row[j] = static_cast<int>(j);
  for (qsizetype i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (qsizetype j = 1; j <= b.size(); ++j) {
      const int above = row[static_cast<std::size_t>(j)];
      row[static_cast<std::size_t>(j)] = std::min(
          {above + 1, row[static_cast<std::size_t>(j - 1)] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row.back();
}

QString ClosestNames(const ChordLibrary& library, const QString& name) {
  constexpr std::size_t kNamed = 3;
  std::vector<std::pair<int, QString>> ranked;
  for (std::size_t index = 0; index < OfferedChordCount(library); ++index) {
    const QString known = codepage::FromCp932(NameOf(library[index]));
    ranked.emplace_back(Distance(name, known), known);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList names;
  for (std::size_t i = 0; i < std::min(kNamed, ranked.size()); ++i)
    names.append(ranked[i].second);
  return names.join(QStringLiteral(", "));
}

}  // namespace

int Fail(const QString& message, int status) {
  std::fprintf(stderr, "tavlo-chart: %s\n", message.toUtf8().constData());
  return status;
}

QString ValueOf(const QStringList& args, qsizetype& i) {
  if (i + 1 >= args.size())
    throw UsageError{QStringLiteral("option %1 needs a value").arg(args[i])};
  return args[++i];
}

Option ValueOption(QLatin1StringView name, QString& into) {
  return {name, true, [&into](const QString& value) { into = value; }};
}

Option ValueOption(QLatin1StringView name, std::optional<QString>& into) {
  return {name, true, [&into](const QString& value) { into = value; }};
}

Option ValueOption(QLatin1StringView name, std::function<void(const QString& value)> take) {
  return {name, true, std::move(take)};
}

Option FlagOption(QLatin1StringView name, bool& into) {
  return {name, false, [&into](const QString&) { into = true; }};
}

void ReadOptions(const QStringList& args, std::span<const Option> table,
                 const std::function<void(const QString& argument)>& other,
                 QLatin1StringView unknownSuffix) {
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    const auto option = std::find_if(table.begin(), table.end(),
                                     [&arg](const Option& known) { return arg == known.name; });
    if (option != table.end())
      option->take(option->takesValue ? ValueOf(args, i) : QString());
    else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1 && !arg[1].isDigit())
      throw UsageError{QStringLiteral("unknown option %1").arg(arg) + unknownSuffix};
    else
      other(arg);
  }
}

QString CommandWord(const QStringList& args, std::initializer_list<QLatin1StringView> valued) {
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (std::find(valued.begin(), valued.end(), arg) != valued.end())
      ++i;
    else if (!arg.startsWith(QLatin1Char('-')))
      return arg;
  }
  return {};
}

QString Shown(std::string_view stored) {
  return codepage::FromCp932(stored);
}

void PrintLine(const QStringList& fields) {
  std::printf("%s\n", fields.join(QLatin1Char('\t')).toUtf8().constData());
}

int ParseRoot(const QString& text) {
  bool isNumber = false;
  const int number = text.toInt(&isNumber, 10);
  if (isNumber) {
    if (number < 0 || number > 11)
      throw UsageError{QStringLiteral("root %1 is out of range 0 to 11").arg(text)};
    return number;
  }
  static const char* const kSharpNames[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                            "F#", "G",  "G#", "A",  "A#", "B"};
  const std::string name = text.toStdString();
  for (int pitch = 0; pitch < 12; ++pitch) {
    const auto p = static_cast<std::size_t>(pitch);
    if (name == RootButtonNames[p] || name == kSharpNames[pitch] || name == RootNames[p])
      return pitch;
  }
  throw UsageError{QStringLiteral("unknown root %1").arg(text)};
}

int ParseMode(const QString& text) {
  bool ok = false;
  const int mode = text.toInt(&ok, 10);
  if (!ok)
    throw UsageError{QStringLiteral("point mode %1 is not a number").arg(text)};
  return mode;
}

std::string ToStored(const QString& text, const QString& what) {
  std::optional<std::string> bytes = codepage::ToCp932(text);
  if (!bytes)
    throw UsageError{QStringLiteral("unknown %1 %2").arg(what, text)};
  return *bytes;
}

shapes::ChordShape ShapeNumber(const QString& text, int root, const ChordRecord& chord,
                               const MaterialRecord& material) {
  bool ok = false;
  const int number = text.toInt(&ok, 10);
  if (!ok || number < 1)
    throw UsageError{QStringLiteral("shape %1 is not a number from 1").arg(text)};
  const std::vector<shapes::ChordShape> found =
      shapes::FindShapes(root, shapes::FoldIntervals(chord.degree), material);
  if (static_cast<std::size_t>(number) > found.size())
    throw UsageError{
        QStringLiteral("the chord has %1 shapes on this instrument").arg(found.size())};
  return found[static_cast<std::size_t>(number - 1)];
}

int FindChord(const ChordLibrary& library, const QString& name) {
  if (const std::optional<std::string> stored = codepage::ToCp932(name)) {
    if (const int index = FindStored(library, *stored); index >= 0)
      return index;
  }
  for (const Spelling& spelling : kChordSpellings) {
    if (name == QString::fromUtf8(spelling.written)) {
      if (const int index = FindStored(library, spelling.library); index >= 0)
        return index;
    }
  }
  throw UsageError{
      QStringLiteral("unknown chord %1; closest: %2").arg(name, ClosestNames(library, name))};
}

TvlAppData LoadFolder(const QString& dir) {
  TvlAppData data;
  data.folder = dir.toStdString();
  data.ExchangeSettings(true);
  return data;
}

bool HasPreset(const TvlAppData& data, std::string_view name) {
  const std::string listing = profile::GetSectionNames(data.MaterialFile(), kAllSectionsSize);
  const std::vector<std::string_view> sections = profile::SplitListing(listing);
  // As the profile files compare section names.
  return std::any_of(sections.begin(), sections.end(), [name](std::string_view section) {
    return profile::cp932::EqualIgnoringAsciiCase(section, name);
  });
}

void LoadAskedMaterial(const std::optional<QString>& material, TvlAppData& data) {
  if (!material)
    return;
  const std::string name = ToStored(*material, QStringLiteral("preset"));
  if (!HasPreset(data, name))
    throw UsageError{QStringLiteral("unknown preset %1").arg(*material)};
  data.LoadMaterial(name, data.material);
}

namespace {

// The tool has no windows: a message the program would show in a box goes to stderr.
void TellOnStderr(TvlStrips& strips) {
  strips.tellUser = [](unsigned messageId) {
    const QString text = LoadResourceString(messageId).value_or(QString());
    std::fprintf(stderr, "tavlo-chart: %s\n", text.toUtf8().constData());
  };
}

// The strips' bitmaps from their built-in pixels, without reading and inflating their files; any
// other from the resources.
void ReadBuiltInBitmaps(TvlStrips& strips) {
  strips.loadBitmap = [](unsigned id) {
    QImage bitmap = BuiltInStripBitmap(id);
    return bitmap.isNull() ? TvlStrips::LoadResourceBitmap(id) : bitmap;
  };
}

}  // namespace

bool MakeStrips(TvlStrips& strips) {
  TellOnStderr(strips);
  ReadBuiltInBitmaps(strips);
  return strips.CreateImageStrips();
}

bool MakeStrips(TvlStrips& strips, std::span<const int> pointModes) {
  TellOnStderr(strips);
  ReadBuiltInBitmaps(strips);
  return strips.CreateImageStrips(pointModes);
}

bool WriteWhole(const QString& path, const std::function<bool(QIODevice&)>& write) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  if (!write(file)) {
    file.cancelWriting();
    file.commit();
    return false;
  }
  return file.commit();
}

}  // namespace chart
