// Reading profile files: defaults, listings cut to size, numbers, hand-edited files and code
// page 932 names, and which values a write refuses because they would not read back.
#include "model/profile/profile_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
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

// The walk over a listing gives exactly the entries of the listing itself, cut where it is cut,
// at every buffer size around the entries' length: empty keys and values, a cut at each byte.
TEST_F(ProfileFileTest, ListedEntriesAreTheListingsEntries) {
  const std::string file = Put("w.ini", "[S]\nab=1\n=\nc=\n=x\nlong=value\n[E]\n");
  for (const char* section : {"S", "E", "missing"}) {
    const std::size_t full = profile::GetSection(file, section, kLarge).size();
    for (std::size_t size = 0; size <= full + 2; ++size) {
      SCOPED_TRACE(std::string(section) + " size " + std::to_string(size));
      const std::string listing = profile::GetSection(file, section, size);
      std::vector<std::string> walked;
      std::vector<bool> mayBeCut;
      profile::ForEachListedEntry(file, section, size, [&](const profile::ListedEntry& e) {
        std::string& entry = walked.emplace_back(e.key);
        if (e.value)
          entry.append("=").append(*e.value);
        mayBeCut.push_back(e.mayBeCut);
      });
      const std::vector<std::string> listed = Entries(listing);
      EXPECT_EQ(walked, listed);
      std::vector<bool> expectedCut(listed.size(), false);
      if (!listed.empty())
        expectedCut.back() = listing.size() >= size;
      EXPECT_EQ(mayBeCut, expectedCut);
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
    // Read with others at once, a key reads the same; a missing key or section, the fallback.
    const profile::IntKey keys[] = {{"missing", -1}, {"n", 99}, {"N", -2}};
    int values[3] = {};
    profile::GetInts(file, "S", keys, values);
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(values[1], cases[i].expected);
    EXPECT_EQ(values[2], -2);
    profile::GetInts(file, "T", keys, values);
    EXPECT_EQ(values[1], 99);
  }
  int none[1] = {7};
  profile::GetInts(Path("missing.ini"), "S", std::vector<profile::IntKey>{{"n", 5}}, none);
  EXPECT_EQ(none[0], 5);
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

}  // namespace
