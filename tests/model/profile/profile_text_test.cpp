// Text as other editors leave it (blanks in brackets, lone CRs, byte order marks, UTF-16LE), a
// value replaced in a large file, sections read only as far as the lookups need, and what a write
// does underneath and why it fails.
#include "model/profile/profile_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/profile/profile_text.h"

#include "profile_fixture.h"

namespace {

using namespace profile_test;

// As Windows reads hand-edited files: blanks inside the brackets are no part of the name, and a
// lone CR ends a line as CRLF and LF do. Each case writes one value and shows the file after it.
TEST_F(ProfileFileTest, BlanksInBracketsAndLoneCrReadAndWriteAsWindowsDoes) {
  const struct {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::optional<std::string> before;  // the value read before the write
    std::string after;                  // the file after writing "new" there
  } cases[] = {
      {"blanks inside brackets", "[ GUITER ]\r\nFLET=12\r\n", "GUITER", "FLET", "12",
       "[ GUITER ]\r\nFLET=new\r\n"},
      {"tab and blank", "[\t 6th GUITER \t]\r\nLINE=6\r\n", "6th guiter", "LINE", "6",
       "[\t 6th GUITER \t]\r\nLINE=new\r\n"},
      {"new key goes into the trimmed section", "[ A ]\r\nk=1\r\n[B]\r\n", "A", "n", std::nullopt,
       "[ A ]\r\nk=1\r\nn=new\r\n[B]\r\n"},
      {"the trimmed name repeated is the same section", "[A]\r\nk=1\r\n[ A ]\r\nk=2\r\n", "A", "k",
       "1", "[A]\r\nk=new\r\n[ A ]\r\nk=2\r\n"},
      {"lone CR lines", "[S]\rk=1\rm=2\r", "S", "m", "2", "[S]\rk=1\rm=new\r"},
      {"new key after lone CR lines", "[S]\rk=1\r[T]\r", "S", "n", std::nullopt,
       "[S]\rk=1\rn=new\r[T]\r"},
      {"new section in a lone CR file", "[S]\rk=1", "T", "n", std::nullopt,
       "[S]\rk=1\r[T]\rn=new\r"},
      {"header ended by a lone CR", "[S]\rk=1\r\n", "S", "k", "1", "[S]\rk=new\r\n"},
      {"CR CR LF is a line and a blank line", "[S]\r\nk=1\r\r\nm=2\r\n", "S", "k", "1",
       "[S]\r\nk=new\r\r\nm=2\r\n"},
      {"CR inside what LF alone would call one line", "[S]\nk=1\rm=2\n", "S", "m", "2",
       "[S]\nk=1\rm=new\n"},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::to_string(i++) + ".ini";
    const std::string file = Put(name, c.file);
    EXPECT_EQ(profile::GetString(file, c.section, c.key, "<none>", 254),
              c.before.value_or("<none>"));
    ASSERT_TRUE(profile::WriteString(file, c.section, c.key, "new"));
    EXPECT_EQ(Bytes(name), c.after);
    EXPECT_EQ(profile::GetString(file, c.section, c.key, "", 254), "new");
  }
  const std::string file = Put("names.ini", "[ A ]\r\n[B\t]\r\n[ ]\r\n");
  EXPECT_EQ(Entries(profile::GetSectionNames(file, 4000)),
            (std::vector<std::string>{"A", "B"}));  // "[ ]" is the empty name, left out
}

// The forms an entry line takes in hand-edited files, each read and then written: what is read,
// where a new value goes (after "=" and the blanks that follow it, up to the line end) and where
// a new key goes (after the last line that is neither blank nor a comment).
TEST_F(ProfileFileTest, EntryLinesReadAndTakeNewValuesWhereWindowsPutsThem) {
  const struct {
    const char* name;
    std::string lines;  // after "[S]\r\n"
    const char* key;
    std::optional<std::string> before;
    std::string after;  // the lines after writing "new" under the key
  } cases[] = {
      {"plain", "k=v\r\n", "k", "v", "k=new\r\n"},
      {"last line without a line end", "a=1\r\nk=v", "k", "v", "a=1\r\nk=new"},
      {"new key after a last line without a line end", "k=v", "n", std::nullopt, "k=v\r\nn=new"},
      {"blanks around key and value", " \t k \t = \t v w \t \r\n", "k", "v w",
       " \t k \t = \t new\r\n"},
      {"vertical tab and form feed are blanks", "\v\fk\f=\vv\v\r\n", "k", "v", "\v\fk\f=\vnew\r\n"},
      {"empty value", "k=\r\nm=1\r\n", "k", "", "k=new\r\nm=1\r\n"},
      {"value of blanks only", "k=  \t\r\n", "k", "", "k=  \tnew\r\n"},
      {"later \"=\" belong to the value", "k==a=b=\r\n", "k", "=a=b=", "k=new\r\n"},
      {"blank inside a key", "a b = 1\n", "a b", "1", "a b = new\n"},
      {"double quotes", "k = \"  q  \" \r\n", "k", "  q  ", "k = new\r\n"},
      {"single quotes", "k='x'\r\n", "k", "x", "k=new\r\n"},
      {"quotes that do not match", "k='x\"\r\n", "k", "'x\"", "k=new\r\n"},
      {"a lone quote", "k=\"\r\n", "k", "\"", "k=new\r\n"},
      {"NUL cuts the value", "k=v\0w\r\n"s, "k", "v", "k=new\r\n"},
      {"NUL before \"=\"", "k\0=v\r\n"s, "k", std::nullopt, "k\0=v\r\nk=new\r\n"s},
      {"NUL right after \"=\"", "k=\0v\r\n"s, "k", "", "k=new\r\n"},
      {"line of a NUL only is blank", "a=1\r\n\0x=2\r\n"s, "n", std::nullopt,
       "a=1\r\nn=new\r\n\0x=2\r\n"s},
      {"new key after a line without \"=\"", "a=1\r\nno equals\r\n\r\n; note\r\n", "n",
       std::nullopt, "a=1\r\nno equals\r\nn=new\r\n\r\n; note\r\n"},
      {"lines of blanks and comments", " \t \r\n;k=1\r\n  ;k=2\r\nk=3\r\n", "k", "3",
       " \t \r\n;k=1\r\n  ;k=2\r\nk=new\r\n"},
      {"first of duplicate keys", "k=1\r\nk =2\r\n", "k", "1", "k=new\r\nk =2\r\n"},
      {"keys differ in case", "K=1\r\nk=2\r\n", "k", "2", "K=1\r\nk=new\r\n"},
      {"LF only", "a=1\nk=v\n", "k", "v", "a=1\nk=new\n"},
      {"lone CR then LF lines", "k=v\ra=1\n", "k", "v", "k=new\ra=1\n"},
      {"lead byte before \"=\"", "\x83=v\r\n", "\x83", "v", "\x83=new\r\n"},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "lines" + std::to_string(i++) + ".ini";
    const std::string file = Put(name, "[S]\r\n" + c.lines);
    EXPECT_EQ(profile::GetString(file, "S", c.key, "<none>", 254), c.before.value_or("<none>"));
    ASSERT_TRUE(profile::WriteString(file, "S", c.key, "new"));
    EXPECT_EQ(Bytes(name), "[S]\r\n" + c.after);
    EXPECT_EQ(profile::GetString(file, "S", c.key, "", 254), "new");
  }
}

// UTF-16LE text of ASCII and code page 932 characters given as UTF-16 code units.
std::string Utf16(std::initializer_list<char16_t> units) {
  std::string out;
  for (char16_t u : units) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}
std::string Utf16(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

TEST_F(ProfileFileTest, Utf8ByteOrderMarkIsSkippedAndKept) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string file = Put("APP.INI", bom + "[DEFAULT]\r\nMATERIAL=GUITER\r\n");
  EXPECT_EQ(profile::GetString(file, "DEFAULT", "MATERIAL", "", 254), "GUITER");
  EXPECT_EQ(Entries(profile::GetSectionNames(file, 4000)), std::vector<std::string>{"DEFAULT"});
  ASSERT_TRUE(profile::WriteString(file, "DEFAULT", "MATERIAL", "BASS"));
  ASSERT_TRUE(profile::WriteString(file, "DEFAULT", "VIEWMODE", "1"));
  EXPECT_EQ(Bytes("APP.INI"), bom + "[DEFAULT]\r\nMATERIAL=BASS\r\nVIEWMODE=1\r\n");

  const std::string empty = Put("EMPTY.INI", bom);
  ASSERT_TRUE(profile::WriteString(empty, "DEFAULT", "VIEWMODE", "2"));
  EXPECT_EQ(Bytes("EMPTY.INI"), bom + "[DEFAULT]\r\nVIEWMODE=2\r\n");
}

TEST_F(ProfileFileTest, Utf16LeFileIsReadAsCp932AndWrittenBackAsUtf16Le) {
  // "ギター" and a guitar emoji, which code page 932 cannot hold, in a value that stays.
  const std::string guitar = Utf16({0x30AE, 0x30BF, 0x30FC});
  const std::string emoji = Utf16({0xD83C, 0xDFB8});
  const std::string original = "\xFF\xFE"s + Utf16("; hand-edited\r\n[DEFAULT]\r\nMATERIAL=") +
                               guitar + Utf16("\r\nNOTE=") + emoji + Utf16(" x\r\n[") + guitar +
                               Utf16("]\nFLET=12\n");
  const std::string file = Put("APP.INI", original);
  EXPECT_EQ(profile::GetString(file, "DEFAULT", "MATERIAL", "", 254), "\x83\x4d\x83\x5e\x81\x5b");
  EXPECT_EQ(profile::GetString(file, "DEFAULT", "NOTE", "", 254), "? x");
  EXPECT_EQ(profile::GetInt(file, "\x83\x4d\x83\x5e\x81\x5b", "FLET", 0), 12);
  EXPECT_EQ(Entries(profile::GetSectionNames(file, 4000)),
            (std::vector<std::string>{"DEFAULT", "\x83\x4d\x83\x5e\x81\x5b"}));

  // Setting a value to what it is changes no byte.
  ASSERT_TRUE(profile::WriteString(file, "DEFAULT", "MATERIAL", "\x83\x4d\x83\x5e\x81\x5b"));
  EXPECT_EQ(Bytes("APP.INI"), original);

  ASSERT_TRUE(profile::WriteString(file, "DEFAULT", "MATERIAL", "6th \x83\x4d\x83\x5e\x81\x5b"));
  ASSERT_TRUE(profile::WriteString(file, "DEFAULT", "VIEWMODE", "1"));
  ASSERT_TRUE(profile::WriteString(file, "\x83\x4d\x83\x5e\x81\x5b", "LINE", "4"));
  ASSERT_TRUE(profile::WriteString(file, "NEW", "k", "v"));
  const std::string expected = "\xFF\xFE"s + Utf16("; hand-edited\r\n[DEFAULT]\r\nMATERIAL=6th ") +
                               guitar + Utf16("\r\nNOTE=") + emoji +
                               Utf16(" x\r\nVIEWMODE=1\r\n[") + guitar +
                               Utf16("]\nFLET=12\nLINE=4\n[NEW]\nk=v\n");
  EXPECT_EQ(Bytes("APP.INI"), expected);
  EXPECT_EQ(profile::GetString(file, "DEFAULT", "MATERIAL", "", 254),
            "6th \x83\x4d\x83\x5e\x81\x5b");
  // Bytes that are no code page 932 character have no UTF-16 form: nothing is written.
  EXPECT_EQ(profile::WriteValue(file, "DEFAULT", "NOTE", "lone lead \x83"),
            profile::WriteOutcome::kNotStorable);
  EXPECT_EQ(Bytes("APP.INI"), expected);
}

TEST_F(ProfileFileTest, ValueReplacedInALargeFileReadsAsAFreshParseWould) {
  std::string bytes = "[VOICE]\r\nM=1\r\n[NOTE]\r\n";
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    bytes.append("k").append(n).append(" = \"v").append(n).append("\"\r\n");
  }
  bytes += "[LAST]\r\nz=9\r\n";
  const std::string file = Put("TAVLO.INI", bytes);
  const std::string values[] = {"", "  padded  ", "long" + std::string(700, 'x'), "'q'", "s"};
  for (int round = 0; round < 3; ++round) {
    for (const std::string& value : values) {
      ASSERT_TRUE(profile::WriteString(file, "NOTE", "k150", value));
      ASSERT_TRUE(profile::WriteString(file, "note", "k7", value + "7"));
      // What was written, read through the engine's copy and through a fresh one.
      const std::string copy = Put("copy.ini", Bytes("TAVLO.INI"));
      for (const std::string& path : {file, copy}) {
        SCOPED_TRACE(std::string(path).append(" [").append(value).append("]"));
        EXPECT_EQ(profile::GetString(path, "NOTE", "k150", "<none>", kLarge), value);
        EXPECT_EQ(profile::GetString(path, "NOTE", "k7", "<none>", kLarge), value + "7");
        EXPECT_EQ(profile::GetString(path, "NOTE", "k151", "<none>", kLarge), "v151");
        EXPECT_EQ(profile::GetString(path, "LAST", "z", "<none>", kLarge), "9");
      }
      EXPECT_EQ(profile::GetSection(file, "NOTE", kLarge),
                profile::GetSection(copy, "NOTE", kLarge));
    }
  }
  ASSERT_TRUE(profile::WriteString(file, "LAST", "new", "1"));
  EXPECT_EQ(profile::GetString(file, "LAST", "new", "", 254), "1");
  EXPECT_EQ(profile::GetString(file, "LAST", "z", "", 254), "9");
}

std::string Numbered(std::string_view prefix, int n) {
  return std::string(prefix).append(std::to_string(n));
}

// A text is read only as far as its lookups go: the answers must not depend on which section is
// asked for first. Each file is read through two paths, one asked front to back, the other back
// to front and with the section names listed last, and by line ends CRLF, LF and lone CR.
TEST_F(ProfileFileTest, LookupsAgreeWhateverOrderTheSectionsAreAskedIn) {
  struct Lookup {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  };
  const struct {
    const char* name;
    std::string file;  // "\n" ends each line, replaced by the line end of the run
    std::vector<Lookup> lookups;
    std::vector<std::string> names;
  } cases[] = {
      {"a section after a long one",
       "[A]\na=1\n[NOTE]\n" +
           [] {
             std::string notes;
             for (int i = 0; i < 200; ++i)
               notes.append(Numbered("n", i)).append("=").append(300, 'x').append("\n");
             return notes;
           }() +
           "[C]\nc=3\n",
       {{"A", "a", "1"},
        {"NOTE", "n199", std::string(300, 'x')},
        {"C", "c", "3"},
        {"C", "a", std::nullopt},
        {"D", "a", std::nullopt}},
       {"A", "NOTE", "C"}},
      {"header-like text inside values and comments",
       "[A]\nk=[B]\n;[B]\nx = [C] \n[B]\nb=2\n",
       {{"A", "k", "[B]"}, {"A", "x", "[C]"}, {"B", "b", "2"}, {"C", "x", std::nullopt}},
       {"A", "B"}},
      {"indented and repeated headers, an unclosed one",
       "[A]\na=1\n \t[B] trailing\nb=2\n[a]\na=late\n[unclosed\nu=1\n[C]\nc=3\n",
       {{"A", "a", "1"},
        {"B", "b", "2"},
        {"B", "u", std::nullopt},
        {"C", "c", "3"},
        {"A", "u", std::nullopt}},
       {"A", "B", "C"}},
      {"entries before the first header and a missing last line end",
       "stray=0\n[A]\na=1\n[B]\nb=2",
       {{"A", "stray", std::nullopt}, {"A", "a", "1"}, {"B", "b", "2"}},
       {"A", "B"}},
      {"a bracket that is a trail byte starts no section, one after other blanks does",
       "[A]\nv=\x81[\n\x81[B]\nb=2\n\v\f [C]\nc=3\n",
       {{"A", "v", "\x81["}, {"A", "b", "2"}, {"B", "b", std::nullopt}, {"C", "c", "3"}},
       {"A", "C"}},
      {"a NUL before a bracket starts no section",
       "[A]\na=1\n\0[B]\nb=2\n[C]\nc=3\n"s,
       {{"A", "b", "2"}, {"B", "b", std::nullopt}, {"C", "c", "3"}},
       {"A", "C"}},
  };
  int run = 0;
  for (const std::string lineEnd : {"\r\n", "\n", "\r"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (lineEnd == "\r\n" ? " CRLF"
                                          : lineEnd == "\n" ? " LF"
                                                            : " CR"));
      std::string bytes;
      for (const char b : c.file)
        bytes += b == '\n' ? lineEnd : std::string(1, b);
      const std::string forward = Put(std::to_string(run++) + ".ini", bytes);
      const std::string backward = Put(std::to_string(run++) + ".ini", bytes);
      for (const Lookup& l : c.lookups) {
        SCOPED_TRACE(std::string(l.section) + "/" + l.key);
        EXPECT_EQ(profile::GetString(forward, l.section, l.key, "<none>", kLarge),
                  l.value.value_or("<none>"));
      }
      EXPECT_EQ(Entries(profile::GetSectionNames(forward, 4000)), c.names);
      for (auto l = c.lookups.rbegin(); l != c.lookups.rend(); ++l) {
        SCOPED_TRACE(std::string(l->section) + "/" + l->key + " backwards");
        EXPECT_EQ(profile::GetString(backward, l->section, l->key, "<none>", kLarge),
                  l->value.value_or("<none>"));
      }
      EXPECT_EQ(Entries(profile::GetSectionNames(backward, 4000)), c.names);
    }
  }
}

// A store into a file of which only the first section was read: the sections behind the edit,
// never read before it, read from their new place, and the bytes are the old ones but the value.
TEST_F(ProfileFileTest, StoreBeforeSectionsNeverReadKeepsThemReadable) {
  const std::string before = "[A]\r\na=1\r\n[B]\r\nb=2\r\nb2 = ' q '\r\n[C]\r\nc=3\r\n";
  const struct {
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } cases[] = {
      {"A", "a", "longer value",
       "[A]\r\na=longer value\r\n[B]\r\nb=2\r\nb2 = ' q '\r\n[C]\r\nc=3\r\n"},
      {"A", "a", "", "[A]\r\na=\r\n[B]\r\nb=2\r\nb2 = ' q '\r\n[C]\r\nc=3\r\n"},
      {"A", "n", "new", "[A]\r\na=1\r\nn=new\r\n[B]\r\nb=2\r\nb2 = ' q '\r\n[C]\r\nc=3\r\n"},
      {"C", "c", "33", "[A]\r\na=1\r\n[B]\r\nb=2\r\nb2 = ' q '\r\n[C]\r\nc=33\r\n"},
      {"D", "d", "4", before + "[D]\r\nd=4\r\n"},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    const std::string name = Numbered("store", i++).append(".ini");
    const std::string file = Put(name, before);
    ASSERT_EQ(profile::GetString(file, "A", "a", "", kLarge), "1");
    ASSERT_TRUE(profile::WriteString(file, c.section, c.key, c.value));
    EXPECT_EQ(Bytes(name), c.after);
    EXPECT_EQ(profile::GetString(file, "B", "b2", "<none>", kLarge), " q ");
    EXPECT_EQ(Entries(profile::GetSection(file, "B", 4000)),
              (std::vector<std::string>{"b=2", "b2= q "}));
    EXPECT_EQ(profile::GetString(file, c.section, c.key, "<none>", kLarge), c.value);
    ASSERT_TRUE(profile::WriteString(file, "B", "b", "22"));
    EXPECT_EQ(profile::GetString(file, "C", "c", "<none>", kLarge),
              std::string(c.section) == "C" ? "33" : "3");
    EXPECT_EQ(profile::GetString(file, "B", "b", "<none>", kLarge), "22");
  }
}

// One text read from several threads at once, each starting its lookups in another section, so
// that they meet while the headers are being found and sections read; under the sanitizer build
// this checks that none of them reads what another is still writing.
TEST(ProfileTextThreads, LookupsFromSeveralThreadsAtOnceAgree) {
  std::string bytes;
  constexpr int kSections = 40;  // more than the first block of section indexes holds
  for (int s = 0; s < kSections; ++s) {
    bytes.append(Numbered("[S", s)).append("]\r\n");
    for (int k = 0; k < 30; ++k)
      bytes.append(Numbered("k", k)).append(Numbered("=", s * 100 + k)).append("\r\n");
  }
  constexpr int kThreads = 4;
  for (int round = 0; round < 20; ++round) {
    const profile::ProfileText text{profile::ByteBuffer(bytes)};
    std::atomic<int> waiting{kThreads};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        waiting.fetch_sub(1);
        while (waiting.load() > 0) {
        }
        for (int i = 0; i < kSections; ++i) {
          const int s = (t % 2 == 0 ? i : kSections - 1 - i);
          const auto id = text.FindSection(Numbered("s", s));
          const std::string key = Numbered("k", (i + t) % 30);
          const std::optional<std::string_view> value = text.Find(id, key);
          int count = 0;
          text.ForEachEntry(id,
                            [&count](std::string_view, std::string_view) { return ++count > 0; });
          if (!value || *value != std::to_string(s * 100 + (i + t) % 30) || count != 30)
            wrong.fetch_add(1);
          if (text.EditFor(Numbered("S", s), key, "x").section != id)
            wrong.fetch_add(1);
        }
        int names = 0;
        text.ForEachSectionName([&names](std::string_view) { return ++names > 0; });
        if (names != kSections)
          wrong.fetch_add(1);
      });
    }
    for (std::thread& thread : threads)
      thread.join();
    EXPECT_EQ(wrong.load(), 0) << "round " << round;
  }
}

TEST_F(ProfileFileTest, WriteFlushesTheFileThenTheFolder) {
  const std::string file = Put("a.ini", "[S]\r\nk=1\r\n");
  std::vector<std::string> asked;
  profile::SetWriteFaultHookForTesting([&](std::string_view step) {
    asked.emplace_back(step);
    return true;
  });
  ASSERT_TRUE(profile::WriteString(file, "S", "k", "2"));
  EXPECT_EQ(asked, (std::vector<std::string>{"open", "write", "sync", "rename", "sync folder"}));
}

TEST_F(ProfileFileTest, FailedWriteTellsWhy) {
  const std::string file = Put("a.ini", "[S]\r\nk=1\r\n");
  const struct {
    const char* step;
    int error;
    profile::WriteOutcome outcome;
  } cases[] = {
      {"write", ENOSPC, profile::WriteOutcome::kDiskFull},
      {"sync", EDQUOT, profile::WriteOutcome::kDiskFull},
      {"open", EROFS, profile::WriteOutcome::kReadOnly},
      {"rename", EIO, profile::WriteOutcome::kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    profile::SetWriteFaultHookForTesting([&](std::string_view step) {
      if (step != c.step)
        return true;
      errno = c.error;
      return false;
    });
    EXPECT_EQ(profile::WriteValue(file, "S", "k", "2"), c.outcome);
    EXPECT_EQ(Bytes("a.ini"), "[S]\r\nk=1\r\n");
  }
  profile::SetWriteFaultHookForTesting(nullptr);
  fs::create_directory(dir_ / "folder.ini");
  fs::create_symlink("loop.ini", dir_ / "loop.ini");
  EXPECT_EQ(profile::WriteValue(Path("folder.ini"), "S", "k", "v"),
            profile::WriteOutcome::kUnreadable);
  EXPECT_EQ(profile::WriteValue(Path("loop.ini"), "S", "k", "v"),
            profile::WriteOutcome::kUnreadable);
  EXPECT_EQ(profile::WriteValue(file, "S", "k", "line\nbreak"),
            profile::WriteOutcome::kNotStorable);
  EXPECT_EQ(profile::WriteValue(file, "S", "k", "2"), profile::WriteOutcome::kWritten);
}

}  // namespace
