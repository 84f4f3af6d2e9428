#include "program/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "common/testsupport/test_support.h"
#include "program/tests/net_fixtures.h"

namespace sv {
namespace {

using test::TRecordedBoxes;
using test::UseEnglishTexts;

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

// The user's file as the program found it: sections it does not know (the crash-report account, a
// later version's) stay through a closing that writes the known values.
TEST(SettingsStoreTest, SectionsTheProgramDoesNotKnowStay) {
  test::TempDir home;
  ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
  ResetProgramSettingsState();
  std::filesystem::create_directories(home / "Sonavell");
  test::WriteWholeFile(home / "Sonavell" / "Sonavell.ini",
                       "[Crash report]\nSMTP server=mail.home.test\n[Later version]\nKey=1\n[Files]\nMidifile=/a.mid\n");
  ASSERT_TRUE(LoadProgramSettings());
  ProgramSettings().WriteString("Files", "Midifile", "/b.mid");
  ASSERT_TRUE(SaveProgramSettings());
  EXPECT_EQ(test::ReadWholeFile(home / "Sonavell" / "Sonavell.ini"),
            "[Crash report]\nSMTP server=mail.home.test\n\n[Later version]\nKey=1\n\n[Files]\nMidifile=/b.mid\n");
}

// A settings file that does not load is not written over by the defaults: the user is told once,
// with the reason, and every later save leaves the file as it is.
TEST(SettingsStoreTest, AFileThatCouldNotBeReadIsNeverWrittenOver) {
  std::string tooMany;
  for (size_t i = 0; i <= TIniFile::kMaxSections; ++i) tooMany += "[s" + std::to_string(i) + "]\n";
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"beyond the reader's limits", [&](const auto& file) { test::WriteWholeFile(file, tooMany); }, "sections"},
      {"a FIFO (read without blocking)", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "Not a regular file"},
  };
  UseEnglishTexts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir home;
    ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    ResetProgramSettingsState();
    const auto file = home / "Sonavell" / "Sonavell.ini";
    std::filesystem::create_directories(file.parent_path());
    c.make(file);
    const auto before = std::filesystem::status(file).type();
    const std::string bytes = before == std::filesystem::file_type::regular ? test::ReadWholeFile(file) : "";
    TRecordedBoxes boxes;
    EXPECT_FALSE(LoadProgramSettings());
    ProgramSettings().WriteString("Files", "Midifile", "/a.mid");
    EXPECT_FALSE(SaveProgramSettings());
    EXPECT_FALSE(SaveProgramSettings());
    EXPECT_EQ(std::filesystem::status(file).type(), before);
    if (before == std::filesystem::file_type::regular) {
      EXPECT_TRUE(test::ReadWholeFile(file) == bytes);
    }
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_TRUE(boxes.Shown[0].IsError);
    EXPECT_NE(boxes.Shown[0].Text.find(file.string()), std::string::npos) << boxes.Shown[0].Text;
    EXPECT_NE(boxes.Shown[0].Text.find(c.reason), std::string::npos) << boxes.Shown[0].Text;
  }
  ResetProgramSettingsState();
}

// A file where the settings folder belongs keeps its mode and bytes; the save fails with a message.
TEST(SettingsStoreTest, AFileWhereTheFolderBelongsIsLeftAlone) {
  test::TempDir home;
  ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
  ResetProgramSettingsState();
  test::WriteWholeFile(home / "Sonavell", "my notes");
  ::chmod((home / "Sonavell").c_str(), 0644);
  UseEnglishTexts();
  TRecordedBoxes boxes;
  ProgramSettings().Clear();
  ProgramSettings().WriteString("Files", "Midifile", "/a.mid");
  EXPECT_FALSE(SaveProgramSettings());
  EXPECT_FALSE(SaveProgramSettings());
  EXPECT_EQ(ModeOf(home / "Sonavell"), 0644u);
  EXPECT_EQ(test::ReadWholeFile(home / "Sonavell"), "my notes");
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_NE(boxes.Shown[0].Text.find("Not a directory"), std::string::npos) << boxes.Shown[0].Text;
  ResetProgramSettingsState();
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
