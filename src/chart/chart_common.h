#pragma once
// What the chart tool's commands share: reading roots, chord types, point modes and presets from
// the command line, refusing bad ones with one line on stderr, and writing output files whole or
// not at all.
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "board/image_strips.h"
#include "model/app_data.h"
#include "model/chord_library.h"
#include "model/material.h"
#include "model/shapes/chord_shape.h"

class QIODevice;

namespace chart {

inline constexpr int kUsageError = 2;
inline constexpr int kFailure = 1;

// A bad argument: reported as one line on stderr with exit status 2, before anything is written.
struct UsageError {
  QString message;
};

// Prints "tavlo-chart: message" on stderr and gives `status` back.
int Fail(const QString& message, int status);

// Takes the value after the option at `i`, which must be there.
QString ValueOf(const QStringList& args, qsizetype& i);

// One option of a command: a flag, or an option that takes the argument after it as its value.
struct Option {
  QLatin1StringView name;
  bool takesValue = false;
  std::function<void(const QString& value)> take;  // a flag's value is empty
};
Option ValueOption(QLatin1StringView name, QString& into);
Option ValueOption(QLatin1StringView name, std::optional<QString>& into);
Option ValueOption(QLatin1StringView name, std::function<void(const QString& value)> take);
Option FlagOption(QLatin1StringView name, bool& into);

// Reads the arguments after the program's name by the table: an option of the table takes its
// value, any other argument starting with "-" that is not a negative number is a usage error
// ("unknown option X" and then `unknownSuffix`), and every other argument goes to `other`.
void ReadOptions(const QStringList& args, std::span<const Option> table,
                 const std::function<void(const QString& argument)>& other,
                 QLatin1StringView unknownSuffix = {});

// The command word: the first argument that is neither an option nor the value of one of the
// options named in `valued`; empty when there is none.
QString CommandWord(const QStringList& args, std::initializer_list<QLatin1StringView> valued);

// Code page 932 text of the settings as Unicode.
QString Shown(std::string_view stored);
// Prints the fields as one TSV line on stdout.
void PrintLine(const QStringList& fields);

// A root as a pitch class, as the chord bar's buttons write it ("Db"), as the root names do
// ("C#/Db"), by its sharp name ("C#") or as a number 0 to 11.
int ParseRoot(const QString& text);
int ParseMode(const QString& text);

// Code page 932 bytes of a command-line text; `what` names it in the error.
std::string ToStored(const QString& text, const QString& what);

// A chord type by the library's own name, or else by a common spelling of it (kChordSpellings in
// chart_common.cpp, listed in the README). A name that is neither is a usage error naming the
// closest names of the library.
int FindChord(const ChordLibrary& library, const QString& name);

// Shape `text` of the chord on the instrument, counted from 1 in the order the shape finder
// ranks them; anything else, or more than the chord has, is a usage error.
shapes::ChordShape ShapeNumber(const QString& text, int root, const ChordRecord& chord,
                               const MaterialRecord& material);

// The chord library, instrument and point mode as the settings in folder `dir` give them.
TvlAppData LoadFolder(const QString& dir);

bool HasPreset(const TvlAppData& data, std::string_view name);
// Makes preset `material`, when one is asked for, the current instrument; an unknown preset is a
// usage error.
void LoadAskedMaterial(const std::optional<QString>& material, TvlAppData& data);

// Makes the image strips; a bitmap error the program would show in a message box goes to stderr.
bool MakeStrips(TvlStrips& strips);
// Only the board strip and the mark strips of `pointModes`, for one picture.
bool MakeStrips(TvlStrips& strips, std::span<const int> pointModes);

// Writes `path` through `write` into a temporary file beside it that replaces the file only when
// everything was written; otherwise the old file (or no file) stays. False on any failure.
bool WriteWhole(const QString& path, const std::function<bool(QIODevice&)>& write);

}  // namespace chart
