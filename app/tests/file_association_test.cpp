/*
 * Checks how the program registers its arrangement file type with a Linux desktop. A path is first
 * turned into an Exec line; only if that works are the desktop entry and the MIME description
 * written and the two update tools run. The tools go through a callback, so the tests record the
 * calls instead of running them.
 */
#include "app/file_association.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/testsupport/test_support.h"

namespace sv {
namespace {

TEST(FileAssociationTest, ExecQuotesThePathByTheDesktopEntryRules) {
  EXPECT_EQ(DesktopExecLine("/opt/my apps/sonavell64"), "\"/opt/my apps/sonavell64\" %f");
  // Two layers of escaping add up: a quote, dollar or backquote gets two backslashes before it, a
  // backslash becomes four, and a percent sign is doubled so that it is not taken for a field
  // code.
  EXPECT_EQ(DesktopExecLine("/a\"b$c`d\\e%f"), "\"/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\" %f");
}

// A line break would end the Exec line and start a key of its own; such a path gets no entry.
TEST(FileAssociationTest, APathNoEntryCanHoldWritesNothing) {
  // The third path holds Latin-1 bytes, which are not valid UTF-8; the same name in UTF-8 is
  // accepted below.
  for (const std::string path : {"/opt/x\nExec=/tmp/evil %f/sonavell64", "/opt/tab\there/sonavell64",
                                 "/opt/\xE9t\xE9/sonavell64"}) {
    test::TempDir home;
    EXPECT_EQ(DesktopExecLine(path), "");
    int runs = 0;
    EXPECT_FALSE(RegisterArrangementFileType(home.Path().string(), path, [&](auto&&...) { ++runs; }));
    EXPECT_FALSE(std::filesystem::exists(ArrangementDesktopFile(home.Path().string())));
    EXPECT_FALSE(std::filesystem::exists(ArrangementMimeFile(home.Path().string())));
    EXPECT_EQ(runs, 0);
  }
  EXPECT_EQ(DesktopExecLine("/opt/\xC3\xA9t\xC3\xA9/sonavell64"), "\"/opt/\xC3\xA9t\xC3\xA9/sonavell64\" %f");
}

TEST(FileAssociationTest, WrittenOnceAndAnEditedCopyIsLeftAlone) {
  test::TempDir home;
  const std::string dataHome = home.Path().string();
  std::vector<std::string> tools;
  auto runner = [&](const std::string& tool, const std::vector<std::string>& args) {
    tools.push_back(tool + " " + args.at(0));
  };
  ASSERT_TRUE(RegisterArrangementFileType(dataHome, "/opt/x y/sonavell64", runner));
  const std::string desktop = test::ReadWholeFile(ArrangementDesktopFile(dataHome));
  EXPECT_NE(desktop.find("Exec=\"/opt/x y/sonavell64\" %f\n"), std::string::npos);
  EXPECT_NE(desktop.find("MimeType=application/x-sonavell-arrangement;"), std::string::npos);
  const std::string mime = test::ReadWholeFile(ArrangementMimeFile(dataHome));
  EXPECT_NE(mime.find("<glob pattern=\"*.svl\"/>"), std::string::npos);
  EXPECT_NE(mime.find("Sonavell Arrangement"), std::string::npos);
  EXPECT_EQ(tools, (std::vector<std::string>{"update-mime-database " + dataHome + "/mime",
                                             "update-desktop-database " + dataHome + "/applications"}));

  test::WriteWholeFile(ArrangementDesktopFile(dataHome), "edited");
  // An existing entry stops the registration even for another program path, and the tools are not
  // run again.
  EXPECT_FALSE(RegisterArrangementFileType(dataHome, "/elsewhere/sonavell64", runner));
  EXPECT_EQ(test::ReadWholeFile(ArrangementDesktopFile(dataHome)), "edited");
  EXPECT_EQ(tools.size(), 2u);
}

}  // namespace
}  // namespace sv
