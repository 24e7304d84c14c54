// The chart tool's shapes and name commands, run as a program in a folder of its own settings
// files: what it prints is what the shape finder and the naming give, and bad arguments are
// refused with one line on stderr.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

namespace {

struct RunResult {
  int status = -1;
  QString out;
  QString err;
};

class ChartShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Write("TAVLO.INI",
          "[VOICE]\r\nM=100050080000000000000000\r\nm7=1004000800B0000000000000\r\n"
          "6=100050080A00000000000000\r\n"
          // The same name as the chord bar shows it, in code page 932: major third.
          "\x92\xb7\x33\x93\x78=000050000000000000000000\r\n");
    Write("MATERIAL.INI",
          "[GUITER]\r\nFLET=22\r\nLINE=6\r\nTUNE01=4\r\nTUNE02=11\r\nTUNE03=7\r\nTUNE04=2\r\n"
          "TUNE05=9\r\nTUNE06=4\r\n"
          "[UKULELE]\r\nFLET=15\r\nLINE=4\r\nTUNE01=9\r\nTUNE02=4\r\nTUNE03=0\r\nTUNE04=7\r\n");
    Write("APP.INI", "[DEFAULT]\r\nMATERIAL=GUITER\r\n");
  }

  void Write(const char* name, const std::string& bytes) const {
    QFile file(folder.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }

  RunResult Run(const QStringList& args) const {
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(TAVLO_CHART), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
  }

  QStringList Lines(const QStringList& args) const {
    const RunResult result = Run(args);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, QString());
    return result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  QTemporaryDir folder;
};

QStringList Args(std::initializer_list<const char*> args) {
  QStringList list;
  for (const char* arg : args)
    list.append(QString::fromUtf8(arg));
  return list;
}

TEST_F(ChartShapesTest, ShapesAreListedBestFirst) {
  const QStringList c = Lines(Args({"shapes", "C", "M"}));
  ASSERT_GE(c.size(), 3);
  EXPECT_EQ(c[0], QStringLiteral("shape\t1\tx32010\t-32-1-\t-"));
  EXPECT_EQ(c[1], QStringLiteral("shape\t2\tx32013\t-32-14\t-"));
  for (qsizetype i = 0; i < c.size(); ++i) {
    const QStringList fields = c[i].split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 5) << c[i].toStdString();
    EXPECT_EQ(fields[1].toInt(), i + 1);
  }
  // Two-digit frets are separated; the barre is named by fret and strings, lowest string first.
  EXPECT_EQ(c.filter(QStringLiteral("\t8-10-10-9-8-8\t134211\t8:6-1")).size(), 1);
  // The F barre on the preset and the ukulele's C, by preset name and root spelling.
  EXPECT_EQ(Lines(Args({"shapes", "F", "M"}))[0],
            QStringLiteral("shape\t1\t133211\t134211\t1:6-1"));
  const QStringList ukulele = Lines(Args({"--material", "ukulele", "shapes", "C", "M"}));
  EXPECT_TRUE(ukulele.mid(0, 3).contains(QStringLiteral("shape\t2\t0003\t---1\t-")));
  // A chord name beyond ASCII is found (no error); its single tone has no shape, as no three
  // neighbouring strings of a guitar sound one pitch class within four frets.
  EXPECT_TRUE(Lines(Args({"shapes", "E", "長3度"})).isEmpty());
  // The options reach the finder.
  EXPECT_GT(Lines(Args({"--span", "6", "--inner-mutes", "shapes", "G", "M"})).size(),
            Lines(Args({"shapes", "G", "M"})).size());
  EXPECT_TRUE(c.filter(QStringLiteral("\t032010\t")).isEmpty());
  EXPECT_EQ(
      Lines(Args({"--any-bass", "shapes", "C", "M"})).filter(QStringLiteral("\t032010\t")).size(),
      1);
}

TEST_F(ChartShapesTest, NamesFromFrets) {
  EXPECT_EQ(Lines(Args({"name", "x32010"})), QStringList{QStringLiteral("CM")});
  EXPECT_EQ(Lines(Args({"name", "x02213"})),
            (QStringList{QStringLiteral("Am7"), QStringLiteral("C6/A")}));
  // G minor, which this library lacks: the pitch classes instead.
  EXPECT_EQ(Lines(Args({"name", "x-10-12-12-11-10"})), QStringList{QStringLiteral("(D G A#/Bb)")});
  EXPECT_EQ(Lines(Args({"name", "x-3-2-0-1-0"})), QStringList{QStringLiteral("CM")});
  EXPECT_EQ(Lines(Args({"--material", "UKULELE", "name", "0000"})),
            (QStringList{QStringLiteral("Am7"), QStringLiteral("C6")}));  // in library order
  EXPECT_EQ(Lines(Args({"name", "xxxxxx"})), QStringList{QStringLiteral("()")});
}

TEST_F(ChartShapesTest, BadArgumentsGiveOneLineAndStatusTwo) {
  const QStringList bad[] = {
      Args({"shapes", "C"}),
      Args({"shapes", "C", "M", "extra"}),
      Args({"shapes", "H", "M"}),
      Args({"shapes", "C", "nochord"}),
      Args({"--material", "NOPE", "shapes", "C", "M"}),
      Args({"--span", "2", "shapes", "C", "M"}),
      Args({"--span", "7", "shapes", "C", "M"}),
      Args({"--span"}),
      Args({"--bogus", "shapes", "C", "M"}),
      Args({"name"}),
      Args({"name", "x3201"}),         // five strings for six
      Args({"name", "x-3-2-0-1-22"}),  // fret 22 on a board of positions 0 to 21
      Args({"name", "x32010", "x32010"}),
      Args({"--material", "UKULELE", "name", "x32010"}),
  };
  for (const QStringList& args : bad) {
    const RunResult result = Run(args);
    EXPECT_EQ(result.status, 2) << args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(result.out, QString()) << args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("tavlo-chart: "))) << result.err.toStdString();
  }
}

}  // namespace
