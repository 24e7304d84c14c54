// tavlo-chart sound, run as a program: the WAV file holds the chord as the program plays it, and
// bad arguments give one line on stderr, exit status 2 and no file.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "audio/offline.h"
#include "model/chord_library.h"
#include "model/material.h"
#include "model/shapes/chord_shape.h"
#include "model/sound/note_events.h"

namespace {

void WriteFile(const QString& path, const char* bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

struct RunResult {
  int status = -1;
  QString err;
};

class ChartSound : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    WriteFile(Path("TAVLO.INI"),
              "[VOICE]\r\nM=100050080000000000000000\r\nm7=1004000800B0000000000000\r\n");
    WriteFile(Path("MATERIAL.INI"),
              "[GUITER]\r\nFLET=15\r\nLINE=6\r\nTUNE01=4\r\nTUNE02=11\r\nTUNE03=7\r\n"
              "TUNE04=2\r\nTUNE05=9\r\nTUNE06=4\r\nPROGRAM=26\r\n"
              "[UKE]\r\nFLET=15\r\nLINE=4\r\nTUNE01=9\r\nTUNE02=4\r\nTUNE03=0\r\nTUNE04=7\r\n"
              "PROGRAM=25\r\n");
    WriteFile(Path("APP.INI"), "[DEFAULT]\r\nMATERIAL=GUITER\r\n");
  }

  QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

  RunResult Run(const QStringList& args) {
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(TAVLO_CHART), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
  }

  QTemporaryDir folder;
};

// The arguments with FILE.wav standing for `out`.
QStringList Arguments(const std::vector<std::string>& args, const QString& out) {
  QStringList list;
  for (const std::string& arg : args)
    list.append(arg == "FILE.wav" ? out : QString::fromStdString(arg));
  return list;
}

std::vector<std::int32_t> Degrees(std::initializer_list<int> semitones) {
  std::vector<std::int32_t> degree(24, 0);
  for (int k : semitones)
    degree[static_cast<std::size_t>(k)] = k + 1;
  return degree;
}

// The samples of a WAV file as the tool writes it: 16-bit stereo after a 44-byte header.
std::vector<std::int16_t> WavSamples(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray bytes = file.readAll();
  std::vector<std::int16_t> samples;
  for (qsizetype i = 44; i + 1 < bytes.size(); i += 2) {
    const auto low = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]));
    const auto high = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i + 1]));
    samples.push_back(static_cast<std::int16_t>(low | (high << 8)));
  }
  return samples;
}

struct SoundCase {
  const char* name;
  std::vector<std::string> args;  // FILE.wav stands for the output
  std::vector<std::int32_t> tuning;
  int instrumentProgram;  // sets the strings' octaves
  int program;            // sounds
  int root;
  std::vector<std::int32_t> degrees;
  sound::Stroke stroke;
};

// The file holds what the offline renderer gives for the chord's tones with the soundfont the
// system offers, sample for sample.
TEST_F(ChartSound, WritesTheChordAsTheProgramPlaysIt) {
  const std::vector<std::int32_t> guitar = {4, 11, 7, 2, 9, 4};
  const std::vector<std::int32_t> ukulele = {9, 4, 0, 7};
  const std::vector<SoundCase> cases = {
      {"current instrument, strummed",
       {"sound", "-o", "FILE.wav", "C", "M"},
       guitar,
       26,
       26,
       0,
       Degrees({0, 4, 7}),
       sound::Stroke::kLowToHigh},
      {"preset, block",
       {"--material", "UKE", "sound", "--block", "-o", "FILE.wav", "G", "m7"},
       ukulele,
       25,
       25,
       7,
       Degrees({0, 3, 7, 10}),
       sound::Stroke::kBlock},
      {"another program keeps the instrument's octaves",
       {"-o", "FILE.wav", "sound", "--program", "33", "Eb", "M"},
       guitar,
       26,
       33,
       3,
       Degrees({0, 4, 7}),
       sound::Stroke::kLowToHigh},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString out = Path(c.name);
    const RunResult result = Run(Arguments(c.args, out));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, QString());
    const std::vector<int> open = sound::OpenStringNotes(c.instrumentProgram, c.tuning);
    const std::vector<sound::NoteEvent> notes =
        sound::ChordToneNotes(c.root, c.degrees, open, c.stroke);
    const std::vector<std::int16_t> expected =
        audio::ToPcm16(audio::RenderOffline(c.program, notes));
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(WavSamples(out) == expected);
  }
}

// Shape N is the shape finder's N-th for the chord on the instrument, strummed string by string.
TEST_F(ChartSound, PlaysTheShapeItIsGiven) {
  MaterialRecord guitar;
  guitar.fretCount = 15;
  guitar.tuning = {4, 11, 7, 2, 9, 4, 0, 0, 0, 0, 0, 0};
  ChordRecord major{};
  for (int k : {0, 4, 7})
    major.degree[k] = k + 1;
  const std::vector<shapes::ChordShape> found =
      shapes::FindShapes(2, shapes::FoldIntervals(major.degree), guitar);
  ASSERT_GE(found.size(), 2u);
  const std::vector<int> open = sound::OpenStringNotes(26, std::span(guitar.tuning.data(), 6));
  for (const auto& [number, stroke] :
       {std::pair{1, sound::Stroke::kLowToHigh}, std::pair{2, sound::Stroke::kBlock}}) {
    SCOPED_TRACE(number);
    std::vector<std::string> args = {"sound", "--shape", std::to_string(number), "-o", "FILE.wav",
                                     "D",     "M"};
    if (stroke == sound::Stroke::kBlock)
      args.insert(args.begin() + 1, "--block");
    const QString out = Path("shape.wav");
    const RunResult result = Run(Arguments(args, out));
    EXPECT_EQ(result.status, 0);
    const shapes::ChordShape& shape = found[static_cast<std::size_t>(number - 1)];
    const std::vector<sound::NoteEvent> notes =
        sound::ShapeNotes(open, std::span(shape.frets.data(), 6), stroke);
    EXPECT_TRUE(WavSamples(out) == audio::ToPcm16(audio::RenderOffline(26, notes)));
  }
}

TEST_F(ChartSound, BadArgumentsGiveOneLineAndNoFile) {
  const std::vector<std::vector<std::string>> cases = {
      {"sound", "C", "M"},
      {"sound", "-o", "FILE.wav", "C"},
      {"sound", "-o", "FILE.wav", "C", "M", "extra"},
      {"sound", "-o", "FILE.wav", "H", "M"},
      {"sound", "-o", "FILE.wav", "C", "M9"},
      {"sound", "--program", "0", "-o", "FILE.wav", "C", "M"},
      {"sound", "--program", "129", "-o", "FILE.wav", "C", "M"},
      {"sound", "--program", "nylon", "-o", "FILE.wav", "C", "M"},
      {"sound", "-o", "FILE.wav", "C", "M", "--program"},
      {"--material", "BANJO", "sound", "-o", "FILE.wav", "C", "M"},
      {"sound", "--mode", "1", "-o", "FILE.wav", "C", "M"},
      {"sound", "--shape", "0", "-o", "FILE.wav", "C", "M"},
      {"sound", "--shape", "first", "-o", "FILE.wav", "C", "M"},
      {"sound", "--shape", "100000", "-o", "FILE.wav", "C", "M"},
  };
  for (const std::vector<std::string>& c : cases) {
    const QStringList args = Arguments(c, Path("out.wav"));
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    const RunResult result = Run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("tavlo-chart: "))) << result.err.toStdString();
    EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("out.wav")));
  }
}

TEST_F(ChartSound, UnwritableFileFailsWithoutWritingAnything) {
  const QString out = Path("no such folder/out.wav");
  const RunResult result = Run({QStringLiteral("sound"), QStringLiteral("-o"), out,
                                QStringLiteral("C"), QStringLiteral("M")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1);
  EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
