// Opening the program's own modules: where a module is found, and what is said when it is not.
#include "base/module_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct TempFolder {
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavlo-module-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

TEST(ModuleFile, SaysWhyAModuleCannotBeOpened) {
  TempFolder folder;
  const std::string notAModule = (folder.path / "tavlo_none.so").string();
  std::ofstream(notAModule) << "not a shared object\n";
  const std::string nowhere = (folder.path / "missing.so").string();

  std::string error;
  EXPECT_EQ(modules::OpenModule("tavlo_missing.so", nowhere.c_str(), error), nullptr);
  EXPECT_EQ(error, "no module tavlo_missing.so");

  EXPECT_EQ(modules::OpenModule("tavlo_none.so", notAModule.c_str(), error), nullptr);
  EXPECT_NE(error.find(notAModule), std::string::npos) << error;
}

TEST(ModuleFile, OpensABuiltModuleAndFindsItsEntryPoint) {
  std::string error;
  void* module = modules::OpenModule("tavlo_print_not_beside.so", TAVLO_PRINT_MODULE_BUILT, error);
  ASSERT_NE(module, nullptr) << error;
  EXPECT_NE(modules::EntryPoint(module, "tavlo_print_support", error), nullptr);

  EXPECT_EQ(modules::EntryPoint(module, "tavlo_no_such_entry", error), nullptr);
  EXPECT_EQ(error, "the module has no entry point tavlo_no_such_entry");
  EXPECT_EQ(modules::EntryPoint(nullptr, "tavlo_print_support", error), nullptr);
}

}  // namespace
