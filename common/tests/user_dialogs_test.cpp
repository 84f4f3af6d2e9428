/*
 * Checks where messages and questions go with and without installed dialogs, and which text the
 * notice about a missing connection shows. Without dialogs the texts land in the debug output and
 * the questions are declined. The fixture installs a recorder instead and resets the program-wide
 * Language and Offline, which the last test changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/app_state.h"
#include "common/debug_out.h"
#include "common/user_dialogs.h"

namespace sv {
namespace {

// Answers Yes to both questions, which the default dialogs do not, so a Yes shows that the
// installed object was asked.
struct RecordingDialogs final : IUserDialogs {
  std::vector<std::pair<std::string, bool>> infos;
  void ShowInfoBox(const std::string& text, bool isError) override { infos.emplace_back(text, isError); }
  DialogResult ShowYesNo(const std::string&) override { return DialogResult::Yes; }
  DialogResult ShowYesNoCancel(const std::string&) override { return DialogResult::Yes; }
};

// Installs the recording dialogs and restores the program state after the test.
struct DialogsFixture : ::testing::Test {
  RecordingDialogs dialogs;
  DialogsFixture() { SetUserDialogs(&dialogs); }
  ~DialogsFixture() override {
    // Only the pointer was handed over, so it must be taken back before dialogs is destroyed.
    SetUserDialogs(nullptr);
    Language = 0;
    Offline = false;
  }
};

}  // namespace

TEST(UserDialogs, DefaultWritesToTheDebugOutputAndDeclines) {
  DebugCapture capture;
  ShowInfoBox("Cannot write to file x.", true);
  EXPECT_EQ(ShowYesNo("Overwrite?"), DialogResult::No);
  EXPECT_EQ(ShowYesNoCancel("Save changes?"), DialogResult::Cancel);
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Cannot write to file x.", "Overwrite?", "Save changes?"}));
}

TEST_F(DialogsFixture, InstalledDialogsAnswer) {
  ShowInfoBox("hello", false);
  EXPECT_EQ(ShowYesNo("q"), DialogResult::Yes);
  EXPECT_EQ(dialogs.infos, (std::vector<std::pair<std::string, bool>>{{"hello", false}}));
}

TEST_F(DialogsFixture, NoInternetNoticeOnlyWhileOfflineInTheUiLanguage) {
  ShowNoInternetNotice();
  EXPECT_TRUE(dialogs.infos.empty());
  Offline = true;
  // The languages 0 to 4 have a text of their own; 5 and -1 lie just outside on either side and
  // fall back to the English one.
  const std::pair<int, const char*> cases[] = {
      {0, "You must be connected to the Internet in order to access our database"},
      {1, "Per accedere al nostro database è necessario essere connessi a Internet"},
      {2, "Debe estar conectado a Internet para acceder a nuestra base de datos"},
      {3, "Sie müssen mit dem Internet verbunden sein, um auf unsere Datenbank zugreifen zu können"},
      {4, "Vous devez être connecté à l'internet pour accéder à notre base de données"},
      {5, "You must be connected to the Internet in order to access our database"},
      {-1, "You must be connected to the Internet in order to access our database"},
  };
  for (const auto& [language, text] : cases) {
    // Emptied for each row, so that the comparison sees exactly one box, marked as an error.
    dialogs.infos.clear();
    Language = language;
    ShowNoInternetNotice();
    EXPECT_EQ(dialogs.infos, (std::vector<std::pair<std::string, bool>>{{text, true}})) << language;
  }
}

}  // namespace sv
