#include "app/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "common/testsupport/test_support.h"

namespace sv {
namespace {

mode_t ModeOf(const std::filesystem::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

TEST(SettingsStoreTest, PrivateFileInPrivateFolder) {
  test::TempDir home;
  ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
  const mode_t old = ::umask(022);
  ProgramSettings().Clear();
  ProgramSettings().WriteString("Files", "Midifile", "/a.mid");
  ASSERT_TRUE(SaveProgramSettings());
  EXPECT_EQ(SettingsFilePath(), (home / "Sonavell" / "Sonavell.ini").string());
  EXPECT_EQ(ModeOf(home / "Sonavell"), 0700u);
  EXPECT_EQ(ModeOf(home / "Sonavell" / "Sonavell.ini"), 0600u);

  // A file someone opened up is closed again at the next save.
  ::chmod((home / "Sonavell" / "Sonavell.ini").c_str(), 0644);
  ASSERT_TRUE(SaveProgramSettings());
  EXPECT_EQ(ModeOf(home / "Sonavell" / "Sonavell.ini"), 0600u);

  ProgramSettings().Clear();
  ASSERT_TRUE(LoadProgramSettings());
  EXPECT_EQ(ProgramSettings().ReadString("Files", "Midifile", ""), "/a.mid");
  ::umask(old);
}

TEST(SettingsStoreTest, AFileThatCannotBeReplacedFails) {
  test::TempDir home;
  // A folder where the file should be: no one, root included, can rename a file over it.
  std::filesystem::create_directories(home / "Sonavell" / "Sonavell.ini");
  ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
  ProgramSettings().WriteString("Files", "Midifile", "/a.mid");
  EXPECT_FALSE(SaveProgramSettings());
  EXPECT_TRUE(std::filesystem::is_directory(home / "Sonavell" / "Sonavell.ini"));
}

}  // namespace
}  // namespace sv
