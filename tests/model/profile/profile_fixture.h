#pragma once
// What the profile engine's tests share: a folder of their own per test, and file helpers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/profile/profile_file.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace profile_test {

inline constexpr std::size_t kLarge = 1 << 20;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string FixtureBytes(const std::string& name) {
  const fs::path path = fs::path(TAVLO_SOURCE_DIR) / "tests/model/profile/fixtures" / name;
  EXPECT_TRUE(fs::exists(path)) << path;
  return ReadBytes(path);
}

inline std::vector<std::string> Entries(const std::string& listing) {
  std::vector<std::string> out;
  for (std::string_view e : profile::SplitListing(listing)) {
    out.emplace_back(e);
  }
  return out;
}

// Every read outside a batch checks the file: a change made underneath shows at the next read.
inline void WaitOutRecheck() {}

// Each test works in a folder of its own, removed afterwards.
class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavlo-profile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    profile::SetWriteFaultHookForTesting(nullptr);
    profile::SetTimestampResolutionForTesting(std::chrono::nanoseconds(0));
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return Path(name);
  }
  std::string PutFixture(const std::string& name) const { return Put(name, FixtureBytes(name)); }
  std::string Bytes(const std::string& name) const { return ReadBytes(dir_ / name); }
  std::vector<std::string> FolderListing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

}  // namespace profile_test
