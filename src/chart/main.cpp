// tavlo-chart: draws one chord's fretboard into a PNG file, pixel for pixel as a chord window
// whose window is exactly the board's size paints it, lays several chords out as a sheet, writes
// a chord's sound, lists its shapes or names a shape, or lists what the settings offer. Each
// command has a file of its own: chart_command.h (the chart and --list), sheet_command.h,
// sound_command.h and shape_command.h (shapes and name).
//
// The settings come from TAVLO.INI, MATERIAL.INI and APP.INI in DIR (the current folder by
// default), read by the program's own model. A new chord window's instrument and point mode are
// the defaults. Bad arguments give one line on stderr and exit status 2, and nothing is written;
// a file that cannot be written gives exit status 1 and leaves no part of it behind.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "base/language.h"
#include "chart/chart_command.h"
#include "chart/chart_common.h"
#include "chart/shape_command.h"
#include "chart/sheet_command.h"
#include "chart/sound_command.h"
#include "resources/tavlo_resources.h"

namespace {

using namespace chart;  // NOLINT: the commands' shared helpers

// The forms of the command line, printed by --help (and -h).
constexpr const char* kUsage =
    "usage: tavlo-chart [--dir DIR] [--material NAME] [--mode N] [--scale N] [--left-handed]\n"
    "                   [--shape N] [--box] ROOT CHORD [--title] -o FILE.png\n"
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
    "roman, 1 arabic, 2 note names; --title adds the chord's name; --scale zooms it 1 to 4\n"
    "times; --shape N shows shape N over it; --box draws that shape, or the best, as a\n"
    "chord box instead), lays several chords out\n"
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
  if (IsShapeCommand(args))
    return RunShapeCommand(args);
  if (IsSoundCommand(args))
    return RunSound(args);
  return RunChart(args);
}

// Qt's own notices (a missing runtime folder and the like) would break the promise of one line
// per problem on stderr; only its critical messages get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Sheets, titled charts and chord boxes (their finger numbers) carry text, which needs a GUI
// application and the platform that reads the font configuration. Everything else, a bare chart
// included, draws no text and runs without either.
bool DrawsText(const QStringList& args) {
  return SheetCommandAt(args) >= 0 || args.contains(QStringLiteral("--title")) ||
         args.contains(QStringLiteral("--box"));
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietQtMessages);
  // Arguments are UTF-8 whatever the locale says.
  QStringList args;
  for (int i = 0; i < argc; ++i)
    args.append(QString::fromUtf8(argv[i]));
  // Text is drawn without a display. Everything else, pictures included, needs no application
  // at all: its start would cost a chart more than its drawing does.
  std::optional<QGuiApplication> app;
  if (DrawsText(args)) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    app.emplace(argc, argv);
    // The only pictures read are the program's own PNG bitmaps, which Qt reads itself. With no
    // plugin folders left, the first read does not load every image format plugin to ask each
    // whether it reads PNG.
    QCoreApplication::setLibraryPaths({});
  }
  SetInterfaceLanguage(LanguageOf(LocaleVariablesOfEnvironment()));  // for a sheet's texts
  InstallTavloResources();
  return Run(args);
}
