/*
 * Checks where the program looks for its data, cache, configuration, documents and VST plug-in
 * folders, and how the data folder is filled with links to shipped files. The tests steer the
 * lookups through environment variables and put real files into temporary folders. The environment
 * belongs to the whole process, so ScopedEnv puts the former value back at the end of its scope.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "common/testsupport/test_support.h"
#include "platform/folders.h"

namespace sv {

// Sets an environment variable for the scope of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The value is copied because setenv may invalidate the pointer from getenv. had_ tells a
    // variable that was set but empty from one that was not set.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

 private:
  // Not copied, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(Folders, DataPathIsTheXdgFolderWhenItExistsElseTheProgramFolder) {
  test::TempDir dir;
  ScopedEnv data("XDG_DATA_HOME", dir.Path().string());
  // The XDG folder itself exists, but its Sonavell64 subfolder does not yet.
  EXPECT_EQ(DefaultDataPath(), ProgramFolder() + "/");
  std::filesystem::create_directory(dir / "Sonavell64");
  EXPECT_EQ(DefaultDataPath(), (dir / "Sonavell64").string() + "/");
}

TEST(Folders, InstallDataFolderLinksTheShippedFilesItLacks) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const fs::path program = dir / "bin", data = dir / "share" / "Sonavell64";
  fs::create_directories(program);
  for (const char* name : {"a.sf2", "b.mid"}) test::WriteWholeFile(program / name, name);
  const std::vector<std::string> shipped = {"a.sf2", "b.mid", "absent.sfvx"};

  ASSERT_TRUE(InstallDataFolder(data.string(), program.string(), shipped));
  EXPECT_EQ(fs::read_symlink(data / "a.sf2"), program / "a.sf2");
  EXPECT_EQ(test::ReadWholeFile(data / "b.mid"), "b.mid");
  // symlink_status does not follow links, so a dangling link would be noticed here; a plain exists
  // would miss it.
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / "absent.sfvx")));

  // The user's own file stays; a link into a program folder that is gone is made again.
  fs::remove(data / "b.mid");
  test::WriteWholeFile(data / "b.mid", "mine");
  fs::remove(data / "a.sf2");
  // The "old" folder is never made, so this link dangles.
  fs::create_symlink(dir / "old" / "a.sf2", data / "a.sf2");
  ASSERT_TRUE(InstallDataFolder(data.string(), program.string(), shipped));
  EXPECT_EQ(test::ReadWholeFile(data / "b.mid"), "mine");
  EXPECT_EQ(fs::read_symlink(data / "a.sf2"), program / "a.sf2");

  // A file where the folder belongs.
  test::WriteWholeFile(dir / "file", "x");
  EXPECT_FALSE(InstallDataFolder((dir / "file" / "Sonavell64").string(), program.string(), shipped));
}

TEST(Folders, CacheAndConfigFollowXdgAndIgnoreRelativeValues) {
  ScopedEnv home("HOME", "/home/u");
  ScopedEnv cache("XDG_CACHE_HOME", "/c");
  // The relative value counts as unset, which leads ConfigFolder to .config below HOME.
  ScopedEnv config("XDG_CONFIG_HOME", "relative");
  EXPECT_EQ(DefaultAppPath(), "/c/Phonaris/");
  EXPECT_EQ(ConfigFolder(), "/home/u/.config/Sonavell");
}

TEST(Folders, DocumentsFolderReadsUserDirs) {
  test::TempDir dir;
  ScopedEnv home("HOME", "/home/u");
  ScopedEnv config("XDG_CONFIG_HOME", dir.Path().string());
  EXPECT_EQ(DocumentsFolder(), "/home/u");
  // A FIFO in its place is passed over, not waited on.
  ASSERT_EQ(::mkfifo((dir / "user-dirs.dirs").c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer comes, so a plain open would hang
  // here.
  EXPECT_EQ(DocumentsFolder(), "/home/u");
  std::filesystem::remove(dir / "user-dirs.dirs");
  test::WriteWholeFile(dir / "user-dirs.dirs", "# x\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(DocumentsFolder(), "/home/u/Dokumente");
}

TEST(Folders, VstPluginsPathTakesVstPathThenTheHomeThenTheSystemFolder) {
  test::TempDir dir;
  ScopedEnv home("HOME", (dir / "home").string());
  ScopedEnv vstPath("VST_PATH", "");
  const std::string system = (dir / "system").string();
  // An empty VST_PATH counts as unset, and neither of the two folders exists yet.
  EXPECT_EQ(VSTPluginsPath(system), "");
  std::filesystem::create_directories(system);
  EXPECT_EQ(VSTPluginsPath(system), system);
  std::filesystem::create_directories(dir / "home" / ".vst");
  EXPECT_EQ(VSTPluginsPath(system), (dir / "home" / ".vst").string());
  // The first entry of the colon-separated list wins over both existing folders. This object is
  // destroyed before vstPath, so the values are restored in the right order.
  ScopedEnv set("VST_PATH", "/opt/vst:/usr/local/lib/vst");
  EXPECT_EQ(VSTPluginsPath(system), "/opt/vst");
}

}  // namespace sv
