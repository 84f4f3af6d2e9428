/*
 * Checks which help document is chosen for a language number, using small files in temporary
 * folders. One set of folders changes on the way: first only the English page exists, then the
 * Italian one is added, then the connection and the site are taken away.
 */
#include "app/help_files.h"

#include <gtest/gtest.h>

#include "common/testsupport/test_support.h"

namespace sv {
namespace {

TEST(HelpFilesTest, IntroductionByLanguage) {
  test::TempDir data, program;
  test::WriteWholeFile(program / "Sonavell (ENG).html", "x");
  const std::string english = (program / "Sonavell (ENG).html").string();
  const std::string englishUrl = QUrl::fromLocalFile(QString::fromStdString(english)).toString(QUrl::FullyEncoded).toStdString();
  THelpFolders f{data.Path().string() + "/", program.Path().string(), "https://example.org/site", false};

  struct Case {
    int language;
    std::string expected;
  };
  // Languages 2 and 3 go to the site although the English page is installed; 1 and numbers such as
  // 9 and -1 fall back to that page.
  const std::vector<Case> cases = {
      {0, englishUrl},
      {1, englishUrl},  // the Italian document is not installed
      {2, "https://example.org/site/Sonavell/Introduccion%20(ESP).pdf"},
      {3, "https://example.org/site/Sonavell/Einf%C3%BChrung%20(GER).pdf"},
      {4, englishUrl},
      {9, englishUrl},
      {-1, englishUrl},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HelpDocumentFor(c.language, f).toString(QUrl::FullyEncoded).toStdString(), c.expected) << c.language;

  // A local document of the data folder wins over the program folder's.
  test::WriteWholeFile(data / "Introduzione (ITA).pdf", "x");
  EXPECT_EQ(HelpDocumentFor(1, f).toLocalFile().toStdString(), (data / "Introduzione (ITA).pdf").string());

  // Online documents need a site and a connection.
  f.Offline = true;
  EXPECT_EQ(HelpDocumentFor(3, f).toLocalFile().toStdString(), english);
  f.Offline = false;
  f.MakerSite.clear();
  EXPECT_EQ(HelpDocumentFor(2, f).toLocalFile().toStdString(), english);
}

TEST(HelpFilesTest, NothingIsOpenedFromTheWorkingFolder) {
  test::TempDir cwd;
  test::WriteWholeFile(cwd / "Sonavell (ENG).html", "x");
  test::WriteWholeFile(cwd / "SonavellVersionInfo.html", "x");
  const auto old = std::filesystem::current_path();
  // With empty folder names a bare file name would be looked up here, where both files exist.
  std::filesystem::current_path(cwd.Path());
  const THelpFolders none{"", "", "", false};
  EXPECT_TRUE(HelpDocumentFor(0, none).isEmpty());
  EXPECT_TRUE(VersionNotesDocument(none).isEmpty());
  // The working folder is process-wide; EXPECT, unlike ASSERT, still reaches this line after a
  // failure.
  std::filesystem::current_path(old);
}

}  // namespace
}  // namespace sv
