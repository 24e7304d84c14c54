// The profile engine against the world outside it: file permissions as an unprivileged user sees
// them, writers killed in the middle of a write, and files changed faster than their timestamps
// tell.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/profile/profile_file.h"
#include "profile_fixture.h"

namespace {

using namespace profile_test;
using profile::WriteOutcome;

// The user that the permission tests write as: nobody when the tests run as root, which may
// write any file; the test's own user otherwise.
constexpr uid_t kNobody = 65534;
bool RunningAsRoot() {
  return geteuid() == 0;
}
uid_t TestUser() {
  return RunningAsRoot() ? kNobody : geteuid();
}
gid_t TestGroup() {
  return RunningAsRoot() ? kNobody : getegid();
}

// Runs fn in a child process as TestUser() and returns what it returned (0 to 255).
int AsTestUser(const std::function<int()>& fn) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (RunningAsRoot() &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(255);
    }
    _exit(fn());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

WriteOutcome WriteAsTestUser(const std::string& file, const std::string& value) {
  return static_cast<WriteOutcome>(
      AsTestUser([&] { return static_cast<int>(profile::WriteValue(file, "S", "k", value)); }));
}

void Own(const fs::path& path, uid_t user, gid_t group) {
  ASSERT_EQ(lchown(path.c_str(), user, group), 0) << path;
}

struct stat StatOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st;
}

TEST_F(ProfileFileTest, WriteAsUnprivilegedUserHonoursFileAndFolderPermissions) {
  const std::string original = "[S]\r\nk=1\r\n";
  const struct {
    const char* name;
    mode_t fileMode;  // 0: no file
    bool othersFile;  // the file belongs to root (only when the test runs as root)
    mode_t folderMode;
    WriteOutcome outcome;
  } cases[] = {
      {"own file", 0640, false, 0755, WriteOutcome::kWritten},
      {"read-only file", 0444, false, 0755, WriteOutcome::kReadOnly},
      {"root's file in the user's folder", 0644, true, 0755, WriteOutcome::kReadOnly},
      {"root's file that the user may write", 0666, true, 0755, WriteOutcome::kWritten},
      {"read-only folder", 0644, false, 0555, WriteOutcome::kReadOnly},
      {"new file in a read-only folder", 0, false, 0555, WriteOutcome::kReadOnly},
      {"new file", 0, false, 0755, WriteOutcome::kWritten},
      {"file the user may not read", 0200, false, 0755, WriteOutcome::kUnreadable},
  };
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.othersFile && !RunningAsRoot()) {
      continue;  // only root can give a file to someone else
    }
    const fs::path folder = dir_ / std::to_string(i++);
    fs::create_directory(folder);
    Own(folder, TestUser(), TestGroup());
    const fs::path file = folder / "TAVLO.INI";
    if (c.fileMode != 0) {
      std::ofstream(file, std::ios::binary) << original;
      if (c.othersFile) {
        Own(file, 0, 0);
      } else {
        Own(file, TestUser(), TestGroup());
      }
      ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
    }
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
    struct stat before {};
    if (c.fileMode != 0) {
      before = StatOf(file);
    }

    EXPECT_EQ(WriteAsTestUser(file.string(), "2"), c.outcome);

    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    if (c.outcome == WriteOutcome::kWritten) {
      EXPECT_EQ(ReadBytes(file), "[S]\r\nk=2\r\n");
    } else if (c.fileMode != 0) {
      EXPECT_EQ(ReadBytes(file), original);
      const struct stat after = StatOf(file);
      EXPECT_EQ(after.st_ino, before.st_ino);
    } else {
      EXPECT_FALSE(fs::exists(file));
    }
    if (c.fileMode != 0) {
      const struct stat after = StatOf(file);
      EXPECT_EQ(after.st_mode & 07777, c.fileMode);
      // Owned as before, except that a write by the user makes a file the user's own when the
      // user may not give it to anyone else.
      EXPECT_EQ(after.st_uid, c.othersFile && c.outcome != WriteOutcome::kWritten ? 0 : TestUser());
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
      names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names, c.fileMode != 0 || c.outcome == WriteOutcome::kWritten
                         ? std::vector<std::string>{"TAVLO.INI"}
                         : std::vector<std::string>{});
  }
}

TEST_F(ProfileFileTest, PrivilegedRewriteOfAnotherUsersFileKeepsOwnerGroupAndMode) {
  if (!RunningAsRoot()) {
    GTEST_SKIP() << "only a privileged process may write another user's file";
  }
  const std::string file = Put("APP.INI", "[DEFAULT]\r\nVIEWMODE=0\r\n");
  Own(file, kNobody, kNobody);
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(profile::WriteString(file, "DEFAULT", "VIEWMODE", "2"));
  const struct stat after = StatOf(file);
  EXPECT_EQ(after.st_uid, kNobody);
  EXPECT_EQ(after.st_gid, kNobody);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(Bytes("APP.INI"), "[DEFAULT]\r\nVIEWMODE=2\r\n");
}

TEST_F(ProfileFileTest, UnreadableFilesAreToldApart) {
  Put("plain.ini", "[S]\r\n");
  fs::create_directory(dir_ / "folder.ini");
  ASSERT_EQ(mkfifo(Path("fifo.ini").c_str(), 0644), 0);
  fs::create_symlink("loop2.ini", dir_ / "loop1.ini");
  fs::create_symlink("loop1.ini", dir_ / "loop2.ini");
  const std::string secret = Put("secret.ini", "[S]\r\n");
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  Own(secret, TestUser(), TestGroup());
  ASSERT_EQ(chmod(secret.c_str(), 0200), 0);
  using profile::ReadFailure;
  EXPECT_EQ(profile::WhyUnreadable(Path("plain.ini")), std::nullopt);
  EXPECT_EQ(profile::WhyUnreadable(Path("missing.ini")), std::nullopt);
  EXPECT_EQ(profile::WhyUnreadable(Path("folder.ini")), ReadFailure::kNotAFile);
  EXPECT_EQ(profile::WhyUnreadable(Path("fifo.ini")), ReadFailure::kNotAFile);
  EXPECT_EQ(profile::WhyUnreadable(Path("loop1.ini")), ReadFailure::kLinkLoop);
  EXPECT_EQ(AsTestUser([&] {
              return profile::WhyUnreadable(secret) == ReadFailure::kNoPermission ? 0 : 1;
            }),
            0);
}

TEST_F(ProfileFileTest, HardLinkKeepsTheOldContents) {
  const std::string file = Put("TAVLO.INI", "[NOTE]\r\nm=1\r\n");
  fs::create_hard_link(file, dir_ / "backup.ini");
  ASSERT_TRUE(profile::WriteString(file, "NOTE", "m", "2"));
  EXPECT_EQ(Bytes("TAVLO.INI"), "[NOTE]\r\nm=2\r\n");
  EXPECT_EQ(Bytes("backup.ini"), "[NOTE]\r\nm=1\r\n");  // the new file took the name's place
}

// A writer's temporary file name, as a writer of pid would give it.
std::string TemporaryName(const std::string& target, pid_t pid) {
  return "." + target + "." + std::to_string(pid) + "-3-12345.tmp";
}

// A process id that no process has: that of a child that has ended and been reaped.
pid_t GonePid() {
  const pid_t pid = fork();
  if (pid == 0) {
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return pid;
}

TEST_F(ProfileFileTest, StaleTemporaryFilesOfGoneWritersAreRemovedAndNothingElse) {
  const pid_t gone = GonePid();
  const std::string file = Put("TAVLO.INI", "[NOTE]\r\nm=1\r\n");
  Put("APP.INI", "[DEFAULT]\r\n");
  const std::vector<std::string> stale = {TemporaryName("TAVLO.INI", gone),
                                          ".TAVLO.INI." + std::to_string(gone) + "-0-0.tmp"};
  const std::vector<std::string> kept = {
      TemporaryName("TAVLO.INI", getpid()),  // its writer is alive
      TemporaryName("APP.INI", gone),        // another file's, not asked for
      "TAVLO.INI." + std::to_string(gone) + "-3-12345.tmp",
      ".TAVLO.INI." + std::to_string(gone) + "-3.tmp",
      ".TAVLO.INI." + std::to_string(gone) + "-3-1-2.tmp",
      ".TAVLO.INI." + std::to_string(gone) + "-x-12345.tmp",
      ".TAVLO.INI." + std::to_string(gone) + "-3-12345.tmp~",
      ".TAVLO.INI.-3-12345.tmp",
      ".tavlo.ini." + std::to_string(gone) + "-3-12345.tmp",
      "notes.txt"};
  for (const std::string& name : stale) {
    Put(name, "half a file");
  }
  for (const std::string& name : kept) {
    Put(name, "keep me");
  }
  const std::string folderName = TemporaryName("TAVLO.INI", gone) + "-folder.tmp";
  fs::create_directory(dir_ / folderName);

  profile::RemoveStaleTemporaryFiles(file);

  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {"APP.INI", "TAVLO.INI", folderName});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderListing(), expected);
  for (const std::string& name : kept) {
    EXPECT_EQ(Bytes(name), "keep me") << name;
  }

  // A write clears them too, the first time it writes the file.
  Put(stale[0], "half a file");
  ASSERT_TRUE(profile::WriteString(Path("./TAVLO.INI"), "NOTE", "m", "2"));
  EXPECT_EQ(FolderListing(), expected);
}

// Notes of two lengths, so that a file mixed from two versions could not pass for either.
std::string KillTestValue(int turn) {
  return std::string(turn % 2 == 0 ? 300 : 700, static_cast<char>('a' + turn % 26));
}

// The file as it was before the child's first store, and as each store could leave it.
std::set<std::string> KillTestImages(const std::string& original, const std::string& scratch) {
  std::set<std::string> images = {original};
  for (int turn = 0; turn < 26 * 2; ++turn) {
    std::ofstream(scratch, std::ios::binary | std::ios::trunc) << original;
    profile::WriteString(scratch, "NOTE", "k50", KillTestValue(turn));
    images.insert(ReadBytes(scratch));
  }
  return images;
}

// A child stores notes in a loop and is killed at a random moment, again and again: the file is
// always whole, one of the versions a store can leave, and after the next start no temporary
// file is left.
TEST_F(ProfileFileTest, WritersKilledAtRandomMomentsLeaveNoCorruptOrTemporaryFile) {
  constexpr int kTrials = 200;
  std::string original = "[VOICE]\r\nM=1\r\n[NOTE]\r\n";
  for (int i = 0; i < 200; ++i) {
    original.append("k").append(std::to_string(i)).append("=").append(500, 'n').append("\r\n");
  }
  const std::string file = Put("TAVLO.INI", original);
  fs::create_directory(dir_ / "scratch");
  const std::set<std::string> images =
      KillTestImages(original, (dir_ / "scratch" / "TAVLO.INI").string());
  fs::remove_all(dir_ / "scratch");
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  int corrupt = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int turn = 0;; ++turn) {
        profile::WriteString(file, "NOTE", "k50", KillTestValue(turn));
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (images.count(Bytes("TAVLO.INI")) == 0) {
      ++corrupt;
    }
  }
  EXPECT_EQ(corrupt, 0);
  // The next start.
  profile::RemoveStaleTemporaryFiles(file);
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"TAVLO.INI"});
}

// On a file system whose timestamps are coarse, a file rewritten in place with as many bytes
// within the same tick keeps its whole identity; the copy taken within that tick is not trusted.
TEST_F(ProfileFileTest, FileRewrittenWithinOneTimestampTickIsNotReadStale) {
  profile::SetTimestampResolutionForTesting(std::chrono::hours(1));
  const std::string file = Put("a.ini", "[S]\nk=aaaa\n");
  EXPECT_EQ(profile::GetString(file, "S", "k", "", 254), "aaaa");
  for (const char* value : {"bbbb", "cccc"}) {
    {
      std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(6);
      f << value;
    }
    EXPECT_EQ(profile::GetString(file, "S", "k", "", 254), value);
    ASSERT_TRUE(profile::WriteString(file, "S", "other", value));
  }
  // A write trusts no stale copy either.
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(6);
    f << "dddd";
  }
  ASSERT_TRUE(profile::WriteString(file, "S", "other", "x"));
  EXPECT_EQ(Bytes("a.ini"), "[S]\nk=dddd\nother=x\n");
}

// A store whose flush outlasts a timestamp tick trusts its own copy at once. A program that then
// rewrites the file in place, as many bytes, still moves its modification time, and the next read
// and the next write see what it wrote.
TEST_F(ProfileFileTest, FileRewrittenInPlaceRightAfterALargeStoreIsSeen) {
  std::string bytes = "[S]\nk=aaaa\n[NOTE]\n";
  for (int i = 0; bytes.size() < (std::size_t{4} << 20); ++i)
    bytes.append("n").append(std::to_string(i)).append("=").append(500, 'x').append("\n");
  const std::string file = Put("big.ini", bytes);
  const auto rewrite = [&file](const char* value) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(6);
    f << value;
  };
  ASSERT_TRUE(profile::WriteString(file, "S", "other", "1"));
  rewrite("bbbb");
  EXPECT_EQ(profile::GetString(file, "S", "k", "", 254), "bbbb");
  ASSERT_TRUE(profile::WriteString(file, "S", "other", "2"));
  rewrite("cccc");
  ASSERT_TRUE(profile::WriteString(file, "S", "other", "3"));
  EXPECT_EQ(Bytes("big.ini").substr(0, 19), "[S]\nk=cccc\nother=3\n");
}

}  // namespace
