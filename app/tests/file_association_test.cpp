#include "app/file_association.h"

#include <gtest/gtest.h>

#include "common/testsupport/test_support.h"

namespace sv {
namespace {

TEST(FileAssociationTest, ExecQuotesThePathByTheDesktopEntryRules) {
  EXPECT_EQ(DesktopExecLine("/opt/my apps/sonavell64"), "\"/opt/my apps/sonavell64\" %f");
  EXPECT_EQ(DesktopExecLine("/a\"b$c`d\\e%f"), "\"/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\" %f");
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
  EXPECT_FALSE(RegisterArrangementFileType(dataHome, "/elsewhere/sonavell64", runner));
  EXPECT_EQ(test::ReadWholeFile(ArrangementDesktopFile(dataHome)), "edited");
  EXPECT_EQ(tools.size(), 2u);
}

}  // namespace
}  // namespace sv
