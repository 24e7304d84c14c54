// Writing profile files: the bytes kept, failed and refused writes, file modes and links,
// writers in two processes, and files changed underneath or full of garbage.
#include "model/profile/profile_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "profile_fixture.h"

namespace {

using namespace profile_test;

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

}  // namespace
