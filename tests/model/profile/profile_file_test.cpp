#include "model/profile/profile_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "profile_fixture.h"

namespace {

using namespace profile_test;

TEST_F(ProfileFileTest, MissingFileSectionOrKeyGiveDefaults) {
  const std::string file = Put("a.ini", "[S]\r\nk=v\r\n");
  for (const auto& [path, section, key] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {Path("missing.ini"), "S", "k"},
           {file, "T", "k"},
           {file, "S", "K"},
           {dir_.string(), "S", "k"}}) {
    SCOPED_TRACE(std::string(path).append(" [").append(section).append("] ").append(key));
    EXPECT_EQ(profile::GetString(path, section, key, "default", 254), "default");
    EXPECT_EQ(profile::GetInt(path, section, key, 15), 15);
  }
  for (const std::string& path : {Path("missing.ini"), dir_.string()}) {
    EXPECT_EQ(profile::GetSection(path, "S", 4000), "\0"s);
    EXPECT_EQ(profile::GetSectionNames(path, 4000), "\0"s);
  }
  EXPECT_EQ(profile::GetSection(file, "T", 4000), "\0"s);
  EXPECT_FALSE(fs::exists(Path("missing.ini")));
}

TEST_F(ProfileFileTest, GetStringCutsValueAndDefaultToSizeMinusOne) {
  const std::string file = Put("a.ini", "[S]\nk=abcd\n");
  const struct {
    std::size_t size;
    const char* value;
    const char* fallback;
  } cases[] = {{0, "", ""},       {1, "", ""},        {2, "a", "x"},
               {4, "abc", "xyz"}, {5, "abcd", "xyz"}, {254, "abcd", "xyz"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(profile::GetString(file, "S", "k", "xyz", c.size), c.value);
    EXPECT_EQ(profile::GetString(file, "S", "none", "xyz", c.size), c.fallback);
  }
}

TEST_F(ProfileFileTest, ListingsAreCutToSizeAndStillClosed) {
  const std::string file = Put("a.ini", "[S]\nab=1\nc=23\n[T]\n[U2]\n");
  const std::string entries = "ab=1\0c=23\0"s;
  const std::string names = "S\0T\0U2\0"s;
  EXPECT_EQ(profile::GetSection(file, "s", 4000), entries + '\0');
  EXPECT_EQ(profile::GetSection(file, "T", 4000), "\0"s);
  EXPECT_EQ(profile::GetSectionNames(file, 4000), names + '\0');
  for (const auto& [list, full] : {std::pair{"section", entries}, std::pair{"names", names}}) {
    for (std::size_t size = 0; size <= full.size() + 2; ++size) {
      SCOPED_TRACE(std::string(list) + " size " + std::to_string(size));
      const std::string got = list == "section"s ? profile::GetSection(file, "S", size)
                                                 : profile::GetSectionNames(file, size);
      std::string expected;
      if (size > full.size()) {
        expected = full + '\0';
      } else if (size == 1) {
        expected = "\0"s;
      } else if (size >= 2) {
        expected = full.substr(0, size - 2) + "\0\0"s;
      }
      EXPECT_EQ(got, expected);
    }
  }
}

TEST_F(ProfileFileTest, GetIntReadsLeadingDecimalNumber) {
  const struct {
    const char* line;
    int expected;
  } cases[] = {
      {"n=12", 12},
      {"n = -7 ", -7},
      {"n=+5", 5},
      {"n=\" 42\"", 42},
      {"n=12abc", 12},
      {"n=abc", 0},
      {"n=- 5", 0},
      {"n=0x10", 0},
      {"n=", 99},
      {"n=2147483647", INT_MAX},
      {"n=2147483648", INT_MAX},
      {"n=-2147483648", INT_MIN},
      {"n=99999999999999999999", INT_MAX},
      {"n=-99999999999999999999", INT_MIN},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    const std::string file =
        Put(std::to_string(i).append(".ini"), "[S]\r\n"s.append(cases[i].line).append("\r\n"));
    EXPECT_EQ(profile::GetInt(file, "S", "n", 99), cases[i].expected);
  }
}

TEST_F(ProfileFileTest, HandEditedWindowsFileReadsAsWindowsDoes) {
  const std::string file = PutFixture("windows_hand_edited.ini");
  const struct {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"VOICE", "m7", "4001001"},      // blanks around key and value, first duplicate
      {"voice", "M7", "4000100"},      // section in any case, key exactly
      {"VOICE", ";m9", std::nullopt},  // comment
      {"VOICE", "; indented comment", std::nullopt},
      {"VOICE", "quoted", "  spaced out  "},
      {"VOICE", "single", "x"},
      {"VOICE", "lonequote", "\"abc"},
      {"VOICE", "mixed", "\"abc'"},
      {"VOICE", "empty", ""},
      {"VOICE", "no equals sign here", std::nullopt},
      {"VOICE", "#hidden", "1"},        // "#" hides entries from the chord list, not here
      {"VOICE", "late", std::nullopt},  // in the repeated [voice]
      {"VOICE", "after", std::nullopt},
      {"NOTE", "m7", "first note"},
      {"NOTE", "after", std::nullopt},  // "[unclosed" starts no section
      {"", "stray", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(profile::GetString(file, c.section, c.key, "<none>", kLarge),
              c.value.value_or("<none>"));
  }
  EXPECT_EQ(
      Entries(profile::GetSection(file, "Voice", 4000)),
      (std::vector<std::string>{"m7=4001001", "M7=4000100", "quoted=  spaced out  ", "single=x",
                                "lonequote=\"abc", "mixed=\"abc'", "empty=", "#hidden=1"}));
  EXPECT_EQ(Entries(profile::GetSectionNames(file, 4000)),
            (std::vector<std::string>{"Voice", "NOTE"}));
}

TEST_F(ProfileFileTest, Cp932NamesAreComparedByCharacters) {
  const std::string file = PutFixture("cp932_trail_bytes.ini");
  const struct {
    std::string section, key;
    std::optional<std::string> value;
  } cases[] = {
      {"\x83\x5d\x83\x5c", "\x83\x5b", "\x83\x7e\x83\x5c"},  // ゾソ / ゼ = ミソ
      {"\x83", "\x83\x5b", std::nullopt},                    // the name does not end inside ゾ
      {"\x83\x41", "KEY", "katakana a"},                     // ア
      {"\x83\x61", "KEY", "katakana di"},                    // ヂ, not ア with its trail folded
      {"X\x83\x41", "KEY", "x katakana a"},                  // ASCII letters are folded
      {"X\x83\x61", "KEY", std::nullopt},
      {"\x83\x5d", "KEY", "zo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section + "/" + c.key);
    EXPECT_EQ(profile::GetString(file, c.section, c.key, "<none>", kLarge),
              c.value.value_or("<none>"));
  }
  EXPECT_EQ(Entries(profile::GetSectionNames(file, 4000)),
            (std::vector<std::string>{"\x83\x5d\x83\x5c", "\x83\x41", "\x83\x61", "x\x83\x41",
                                      "\x83\x5d"}));
}

TEST_F(ProfileFileTest, LoneLeadBytesDoNotSwallowLineEndsOrEquals) {
  const std::string file = PutFixture("cp932_lone_lead_bytes.ini");
  EXPECT_EQ(profile::GetString(file, "S", "crlf", "", kLarge), "\x83");
  EXPECT_EQ(profile::GetString(file, "S", "lf", "", kLarge), "\x81");
  EXPECT_EQ(profile::GetString(file, "S", "key\x83", "", kLarge), "before equals");
  EXPECT_EQ(profile::GetString(file, "S", "inside", "", kLarge), "unclosed header line is ignored");
  EXPECT_EQ(profile::GetString(file, "S", "eof", "", kLarge), "\x9f");
  ASSERT_TRUE(profile::WriteString(file, "S", "eof", "\x9f\x9f"));
  EXPECT_EQ(profile::GetString(file, "S", "eof", "", kLarge), "\x9f\x9f");
}

TEST_F(ProfileFileTest, AwkwardValuesReadBackExactly) {
  std::string everyByte;
  for (int c = 1; c < 256; ++c) {
    if (c != '\r' && c != '\n') {
      everyByte.push_back(static_cast<char>(c));
    }
  }
  std::string note;
  while (note.size() + 7 <= 509) {
    note += "\x83\x52\x81\x5b\x83\x68~";  // コード~
  }
  const std::string values[] = {"",
                                " ",
                                "  a b  ",
                                "\t",
                                "x\t",
                                "\"quoted\"",
                                "'single'",
                                "\"",
                                "'",
                                "\"a'",
                                "\"\"",
                                "\" \"",
                                "a=b",
                                "=",
                                "; not a comment",
                                "[not a section]",
                                "~line~~break~",
                                "\x83\x5c",
                                "\x83\x7e",
                                "\x83",
                                "ends in lead \x81",
                                "#hash",
                                "\x1a",
                                everyByte,
                                note};
  const std::string keys[] = {"m7", "M7", "7(b9)", "#hidden", "\x83\x5b", "a b", "key]", "k;"};
  const std::string file = Put("a.ini", "[NOTE]\r\n");
  for (const std::string& key : keys) {
    for (const std::string& value : values) {
      SCOPED_TRACE(std::string("key ").append(key).append(" value [").append(value).append("]"));
      ASSERT_TRUE(profile::WriteString(file, "NOTE", key, value));
      EXPECT_EQ(profile::GetString(file, "NOTE", key, "<none>", kLarge), value);
    }
  }
  // Every key kept its own last value.
  for (const std::string& key : keys) {
    EXPECT_EQ(profile::GetString(file, "note", key, "<none>", kLarge), note);
  }
  EXPECT_EQ(Entries(profile::GetSection(file, "NOTE", kLarge)).size(), std::size(keys));
}

TEST_F(ProfileFileTest, WhatCannotReadBackIsNotWritten) {
  const std::string original = "[S]\r\nk=v\r\n";
  const std::string file = Put("a.ini", original);
  const struct {
    std::string section, key, value;
  } cases[] = {
      {"S", "k", "line\nbreak"}, {"S", "k", "cr\r"},  {"S", "k", "nul\0"s}, {"S", "", "v"},
      {"S", "a=b", "v"},         {"S", " k", "v"},    {"S", "k ", "v"},     {"S", ";k", "v"},
      {"S", "[k", "v"},          {"S", "k\n", "v"},   {"S]", "k", "v"},     {"a]b", "k", "v"},
      {"\x83", "k", "v"},        {"S\n", "k", "v"},   {"S\0"s, "k", "v"},   {" S", "k", "v"},
      {"S\t", "k", "v"},         {" S x ", "k", "v"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.section + "] " + c.key + "=" + c.value);
    EXPECT_FALSE(profile::WriteString(file, c.section, c.key, c.value));
    EXPECT_FALSE(profile::WriteString(Path("new.ini"), c.section, c.key, c.value));
  }
  EXPECT_EQ(Bytes("a.ini"), original);
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"a.ini"});
  // Allowed, though unusual: a section name in brackets of code page 932 characters, "]" as a
  // trail byte, inner blanks.
  EXPECT_TRUE(profile::WriteString(file, "\x83\x5d", "k", "v"));
  EXPECT_TRUE(profile::WriteString(file, "S x", "a b", "v"));
  EXPECT_EQ(profile::GetString(file, "\x83\x5d", "k", "", kLarge), "v");
  EXPECT_EQ(profile::GetString(file, "s x", "a b", "", kLarge), "v");
}

// Exact bytes after a write: only the value, or one inserted line, changes.
TEST_F(ProfileFileTest, WriteKeepsEveryOtherByte) {
  const struct {
    const char* fixture;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
  } cases[] = {
      {"two_sections_crlf.ini", "A", "one", "9",
       "; Instruments\r\n[A]\r\none=9\r\n  two = 2  \r\n\r\n; about B\r\n[B]\r\nx=1\r\n"},
      {"two_sections_crlf.ini", "a", "two", " spaced ",
       "; Instruments\r\n[A]\r\none=1\r\n  two = \" spaced \"\r\n\r\n; about B\r\n[B]\r\nx=1\r\n"},
      // A new key follows the section's last key, before blank and comment lines.
      {"two_sections_crlf.ini", "A", "three", "3",
       "; Instruments\r\n[A]\r\none=1\r\n  two = 2  \r\nthree=3\r\n\r\n; about "
       "B\r\n[B]\r\nx=1\r\n"},
      {"two_sections_crlf.ini", "B", "y", "2",
       "; Instruments\r\n[A]\r\none=1\r\n  two = 2  \r\n\r\n; about B\r\n[B]\r\nx=1\r\ny=2\r\n"},
      {"two_sections_crlf.ini", "C", "k", "v",
       "; Instruments\r\n[A]\r\none=1\r\n  two = 2  \r\n\r\n; about "
       "B\r\n[B]\r\nx=1\r\n[C]\r\nk=v\r\n"},
      {"lf_no_final_newline.ini", "A", "new", "v", "[A]\na=1\nnew=v\n\n[B]\nb=2"},
      {"lf_no_final_newline.ini", "B", "new", "v", "[A]\na=1\n\n[B]\nb=2\nnew=v"},
      {"lf_no_final_newline.ini", "B", "b", "3", "[A]\na=1\n\n[B]\nb=3"},
      {"lf_no_final_newline.ini", "C", "k", "v", "[A]\na=1\n\n[B]\nb=2\n[C]\nk=v\n"},
      // Each line keeps its own line end; a new line takes that of the line it follows.
      {"mixed_line_ends.ini", "A", "lf", "x", "[A]\r\nlf=x\ncrlf=2\r\n[B]\nlast=3\n"},
      {"mixed_line_ends.ini", "A", "new", "x", "[A]\r\nlf=1\ncrlf=2\r\nnew=x\r\n[B]\nlast=3\n"},
      {"mixed_line_ends.ini", "B", "new", "x", "[A]\r\nlf=1\ncrlf=2\r\n[B]\nlast=3\nnew=x\n"},
      {"mixed_line_ends.ini", "C", "k", "v", "[A]\r\nlf=1\ncrlf=2\r\n[B]\nlast=3\n[C]\nk=v\n"},
      // Bytes after a NUL are kept but not read: a line holding only "\0[T]" is blank, so "t=1"
      // belongs to [S]. Replacing a value replaces the rest of its line.
      {"nul_bytes.ini", "S", "new", "v",
       "\0\xff\xfe garbage\0\r\n[S]\r\nk=v\0after nul\r\nbin\0=1\r\nok=yes\r\n\0[T]\r\nt=1\r\nnew=v\r\n"s},
      {"nul_bytes.ini", "S", "k", "w",
       "\0\xff\xfe garbage\0\r\n[S]\r\nk=w\r\nbin\0=1\r\nok=yes\r\n\0[T]\r\nt=1\r\n"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " [" + c.section + "] " + c.key + "=" + c.value);
    const std::string file = PutFixture(c.fixture);
    ASSERT_TRUE(profile::WriteString(file, c.section, c.key, c.value));
    EXPECT_EQ(Bytes(c.fixture), c.expected);
    EXPECT_EQ(profile::GetString(file, c.section, c.key, "<none>", kLarge), c.value);
  }
}

TEST_F(ProfileFileTest, FileWithNulBytesReadsUpToTheNulOfEachLine) {
  const std::string file = PutFixture("nul_bytes.ini");
  EXPECT_EQ(profile::GetString(file, "S", "k", "", kLarge), "v");
  EXPECT_EQ(profile::GetString(file, "S", "ok", "", kLarge), "yes");
  EXPECT_EQ(profile::GetString(file, "S", "t", "", kLarge), "1");  // "\0[T]" starts no section
  EXPECT_EQ(profile::GetString(file, "T", "t", "<none>", kLarge), "<none>");
  EXPECT_EQ(Entries(profile::GetSection(file, "S", 4000)),
            (std::vector<std::string>{"k=v", "ok=yes", "t=1"}));
  EXPECT_EQ(Entries(profile::GetSectionNames(file, 4000)), (std::vector<std::string>{"S"}));
}

TEST_F(ProfileFileTest, NewFileIsCreatedWithCrlfLines) {
  const std::string file = Path("APP.INI");
  ASSERT_TRUE(profile::WriteString(file, "DEFAULT", "MATERIAL", "GUITER"));
  ASSERT_TRUE(profile::WriteString(file, "DEFAULT", "VIEWMODE", "1"));
  EXPECT_EQ(Bytes("APP.INI"), "[DEFAULT]\r\nMATERIAL=GUITER\r\nVIEWMODE=1\r\n");
  EXPECT_EQ(profile::GetInt(file, "DEFAULT", "VIEWMODE", 0), 1);
}

TEST_F(ProfileFileTest, RelativePathsNameFilesInTheCurrentFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  EXPECT_TRUE(profile::WriteString("./TAVLO.INI", "NOTE", "m7", "a"));
  EXPECT_TRUE(profile::WriteString("TAVLO.INI", "NOTE", "M7", "b"));
  EXPECT_EQ(profile::GetString("./TAVLO.INI", "NOTE", "M7", "", 510), "b");
  EXPECT_EQ(profile::GetString("TAVLO.INI", "NOTE", "m7", "", 510), "a");
  fs::current_path(before);
  EXPECT_EQ(Bytes("TAVLO.INI"), "[NOTE]\r\nm7=a\r\nM7=b\r\n");
}

TEST_F(ProfileFileTest, FailedWriteAtAnyStepLeavesOldFileWhole) {
  const std::string original = FixtureBytes("two_sections_crlf.ini");
  for (const char* failing : {"open", "write", "sync", "rename"}) {
    SCOPED_TRACE(failing);
    const std::string file = Put("a.ini", original);
    std::vector<std::string> asked;
    profile::SetWriteFaultHookForTesting([&](std::string_view step) {
      asked.emplace_back(step);
      return step != failing;
    });
    EXPECT_FALSE(profile::WriteString(file, "A", "one", "changed"));
    EXPECT_FALSE(profile::WriteString(Path("new.ini"), "A", "one", "changed"));
    profile::SetWriteFaultHookForTesting(nullptr);
    EXPECT_EQ(asked.back(), failing);
    EXPECT_EQ(Bytes("a.ini"), original);
    EXPECT_EQ(profile::GetString(file, "A", "one", "", 254), "1");
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"a.ini"});  // no temporary file left
  }
}

TEST_F(ProfileFileTest, WriteThatTheSystemRefusesReturnsFalse) {
  fs::create_directory(dir_ / "folder.ini");
  Put("folder.ini/inside", "x");
  EXPECT_FALSE(profile::WriteString(Path("no such folder/a.ini"), "S", "k", "v"));
  EXPECT_FALSE(profile::WriteString(Path("folder.ini"), "S", "k", "v"));
  EXPECT_FALSE(profile::WriteString("/proc/tavlo-profile-test.ini", "S", "k", "v"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.ini"));
  EXPECT_EQ(Bytes("folder.ini/inside"), "x");
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"folder.ini"});
  if (access("/dev/full", W_OK) == 0) {
    // A link to a device is followed, and the device is not replaced.
    fs::create_symlink("/dev/full", dir_ / "device.ini");
    EXPECT_FALSE(profile::WriteString(Path("device.ini"), "S", "k", "v"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
}

TEST_F(ProfileFileTest, WriteKeepsModeAndNewFilesFollowUmask) {
  const std::string file = Put("a.ini", "[S]\nk=1\n");
  fs::permissions(file, fs::perms(0640));
  ASSERT_TRUE(profile::WriteString(file, "S", "k", "2"));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));

  const mode_t old = umask(027);
  ASSERT_TRUE(profile::WriteString(Path("new.ini"), "S", "k", "1"));
  umask(old);
  EXPECT_EQ(fs::status(Path("new.ini")).permissions(), fs::perms(0640));
}

TEST_F(ProfileFileTest, WriteFollowsSymbolicLinks) {
  fs::create_directory(dir_ / "real");
  Put("real/a.ini", "[S]\nk=1\n");
  fs::create_directory(dir_ / "links");
  fs::create_symlink("../real/a.ini", dir_ / "links/a.ini");  // relative to the link's folder
  fs::create_symlink("links/a.ini", dir_ / "chain.ini");
  ASSERT_TRUE(profile::WriteString(Path("chain.ini"), "S", "k", "2"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "chain.ini"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "links/a.ini"));
  EXPECT_EQ(Bytes("real/a.ini"), "[S]\nk=2\n");
  EXPECT_EQ(profile::GetString(Path("real/a.ini"), "S", "k", "", 254), "2");

  fs::create_symlink("real/b.ini", dir_ / "dangling.ini");
  ASSERT_TRUE(profile::WriteString(Path("dangling.ini"), "S", "k", "3"));
  EXPECT_EQ(Bytes("real/b.ini"), "[S]\r\nk=3\r\n");

  fs::create_symlink("loop2.ini", dir_ / "loop1.ini");
  fs::create_symlink("loop1.ini", dir_ / "loop2.ini");
  EXPECT_FALSE(profile::WriteString(Path("loop1.ini"), "S", "k", "v"));
  EXPECT_EQ(profile::GetString(Path("loop1.ini"), "S", "k", "default", 254), "default");
}

std::string WriterKey(int process, int k) {
  return std::string("p").append(std::to_string(process)).append("k").append(std::to_string(k));
}

TEST_F(ProfileFileTest, ConcurrentWritersInTwoProcessesLoseNothing) {
  const std::string file = Put("TAVLO.INI", "[VOICE]\r\nM=1\r\n");
  constexpr int kProcesses = 4;
  constexpr int kKeysEach = 25;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int k = 0; k < kKeysEach; ++k) {
        const std::string key = WriterKey(p, k);
        ok = profile::WriteString(file, "NOTE", key, "note " + key) && ok;
      }
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(profile::GetString(file, "VOICE", "M", "", 254), "1");
  EXPECT_EQ(Entries(profile::GetSection(file, "NOTE", kLarge)).size(),
            std::size_t{kProcesses} * kKeysEach);
  for (int p = 0; p < kProcesses; ++p) {
    for (int k = 0; k < kKeysEach; ++k) {
      const std::string key = WriterKey(p, k);
      EXPECT_EQ(profile::GetString(file, "NOTE", key, "<lost>", 510), "note " + key);
    }
  }
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"TAVLO.INI"});
}

TEST_F(ProfileFileTest, ChangedFileIsReadAgain) {
  const std::string file = Put("a.ini", "[S]\nk=aaaa\n");
  EXPECT_EQ(profile::GetString(file, "S", "k", "", 254), "aaaa");

  // Rewritten in place: same size and inode, a modification time one nanosecond later.
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(6);
    f << "bbbb";
  }
  timespec times[2] = {st.st_atim, st.st_mtim};
  times[1].tv_nsec = (times[1].tv_nsec + 1) % 1'000'000'000;
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  WaitOutRecheck();
  EXPECT_EQ(profile::GetString(file, "S", "k", "", 254), "bbbb");

  // Replaced by another file of the same size and times: the inode tells.
  Put("b.ini", "[S]\nk=cccc\n");
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  const timespec same[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, Path("b.ini").c_str(), same, 0), 0);
  fs::rename(Path("b.ini"), file);
  WaitOutRecheck();
  EXPECT_EQ(profile::GetString(file, "S", "k", "", 254), "cccc");

  fs::remove(file);
  WaitOutRecheck();
  EXPECT_EQ(profile::GetString(file, "S", "k", "gone", 254), "gone");
}

TEST_F(ProfileFileTest, OwnWriteIsSeenAtOnceUnderAnySpellingOfThePath) {
  const std::string file = Put("a.ini", "[S]\nk=1\n");
  const std::string other = (dir_ / "." / "a.ini").string();
  EXPECT_EQ(profile::GetString(file, "S", "k", "", 254), "1");
  EXPECT_EQ(profile::GetString(other, "S", "k", "", 254), "1");
  ASSERT_TRUE(profile::WriteString(file, "S", "k", "2"));
  EXPECT_EQ(profile::GetString(other, "S", "k", "", 254), "2");
  ASSERT_TRUE(profile::WriteString(other, "S", "k", "3"));
  EXPECT_EQ(profile::GetString(file, "S", "k", "", 254), "3");
}

TEST_F(ProfileFileTest, GarbageAndHugeFilesReadAndWriteSafely) {
  std::mt19937 random(1234);
  std::string garbage(10 << 20, '\0');
  for (char& c : garbage) {
    c = static_cast<char>(random());
  }
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"garbage.ini", garbage + "\n[END]\nk=found\n"},
      {"long_line.ini", "[S]\nk=" + std::string(3 << 20, 'x') + "\nafter=1"},
      {"only_nuls.ini", std::string(4096, '\0')},
      {"lead_at_end.ini", "[S]\nk=\x83"},
      {"bracket_at_end.ini", "["},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Put(c.name, c.bytes);
    profile::GetSectionNames(file, 4000);
    profile::GetSection(file, "S", 4000);
    profile::GetInt(file, "S", "k", 0);
    ASSERT_TRUE(profile::WriteString(file, "NEW", "key", "value"));
    const std::string after = Bytes(c.name);
    ASSERT_GE(after.size(), c.bytes.size());
    EXPECT_EQ(after.compare(0, c.bytes.size(), c.bytes), 0);  // the old bytes, then the new section
    EXPECT_EQ(profile::GetString(file, "NEW", "key", "", 254), "value");
  }
  EXPECT_EQ(profile::GetString(Path("garbage.ini"), "END", "k", "", 254), "found");
  EXPECT_EQ(profile::GetString(Path("long_line.ini"), "S", "k", "", 254), std::string(253, 'x'));
  EXPECT_EQ(profile::GetString(Path("long_line.ini"), "S", "after", "", 254), "1");
  EXPECT_EQ(profile::GetString(Path("lead_at_end.ini"), "S", "k", "", 254), "\x83");
}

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
