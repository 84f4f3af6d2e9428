#include <gtest/gtest.h>

#include "common/debug_out.h"
#include "common/file_names.h"
#include "common/testsupport/test_support.h"
#include "common/user_dialogs.h"

namespace sv {

TEST(FileNames, TestsAndParts) {
  EXPECT_TRUE(IsMidiFileName("SONG.MID"));
  EXPECT_TRUE(IsMidiFileName("a.Midi"));
  EXPECT_TRUE(IsMidiFileName("b.kar"));
  EXPECT_FALSE(IsMidiFileName("song.mid.bak"));
  EXPECT_TRUE(IsArrangementFileName("x.SVL"));
  EXPECT_TRUE(IsMp3FileName("x.mp3"));
  EXPECT_TRUE(IsPackedSoundFontName("GM.SfVx"));
  EXPECT_EQ(LowerFileExt("/a.b/readme"), "");
  EXPECT_EQ(LowerFileExt("C:\\x\\My.Song.KAR"), ".kar");
  EXPECT_EQ(StripFileExtension("C:\\x\\my.song.kar"), "my.song");
  EXPECT_EQ(StripFileExtension("/home/u/readme"), "readme");
  EXPECT_EQ(FileNameOnly("/home/u/a b.mid"), "a b.mid");
}

TEST(FileNames, FileAgeOfMissingFileIsTheEpoch) {
  test::TempDir dir;
  EXPECT_EQ(FileAgeOf((dir / "none").string()), DateTime{});
  test::WriteWholeFile(dir / "f", "x");
  EXPECT_GT(FileAgeOf((dir / "f").string()), DateTime{});
}

TEST(UserDialogs, DefaultsWriteToTheDebugOutputAndRefuse) {
  DebugCapture capture;
  ShowInfoBox("boom", true);
  EXPECT_TRUE(capture.Contains("boom"));
  EXPECT_EQ(ShowYesNo("Save?"), TDialogResult::No);
  EXPECT_EQ(ShowYesNoCancel("Save?"), TDialogResult::Cancel);
  Offline = false;
  ShowNoInternetNotice();
  EXPECT_EQ(capture.Lines().size(), 3u);
  Offline = true;
  Language = 3;
  ShowNoInternetNotice();
  EXPECT_TRUE(capture.Contains("Sie m\xC3\xBCssen mit dem Internet verbunden sein"));
  Offline = false;
  Language = 0;
}

}  // namespace sv
