/*
 * Checks where the MP3, AAC and Vorbis encoder libraries are loaded from, and what happens when
 * one is absent or lacks an export. The failure cases load stub folders in a child process, which
 * passes the outcome back as its exit code and the reason on stderr; the parent matches both. The
 * last case loads the real libraries in the test process itself and asks for a writer of each
 * format.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "common/debug_out.h"
#include "synth/output/mp3_writer.h"
#include "synth/output/mp4_writer.h"
#include "synth/output/vorbis_writer.h"

namespace sv {
namespace {

// A loaded library stays loaded, so each case runs in a fresh process of its own; the child's
// debug output goes to its stderr for the parent to match.
[[noreturn]] void RunInChild(const std::function<bool()>& load, bool container) {
  SetDebugSink([](std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); });
  const bool loaded = load();
  // The exit code carries two answers: 1 is added when the load succeeded, 2 when the container
  // state is not the expected one. So 0 is a refused load, 1 a successful one, and 2 or 3 fails
  // each case here.
  std::exit((loaded ? 1 : 0) + (AacContainerAvailable() == container ? 0 : 2));
}

std::string Stubs(const char* folder) { return std::string(SV_STUB_DIR) + "/" + folder; }

class EncoderLoaderTest : public ::testing::Test {
 protected:
  // The threadsafe style starts the test program anew for each child; a plain fork would inherit
  // libraries this process had already loaded.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EncoderLoaderTest, ALibraryMissingOneExportIsNotUsed) {
  EXPECT_EXIT(RunInChild([] { return LoadMp3EncoderLibrary(Stubs("lame-no-info-tag")); }, false),
              ::testing::ExitedWithCode(0), "Missing export beWriteInfoTag");
  EXPECT_EXIT(RunInChild([] { return LoadAacEncoderLibraries(Stubs("faac-no-config-vals")); }, false),
              ::testing::ExitedWithCode(0), "Missing export faacEncSetConfigVals");
  EXPECT_EXIT(RunInChild([] { return LoadVorbisLibrary(Stubs("vorbis-no-eos")); }, false),
              ::testing::ExitedWithCode(0), "Missing export ogg_page_eos");
}

TEST_F(EncoderLoaderTest, AMissingLibraryIsNotLoadedFromAnywhereElse) {
  // The libraries exist in the program folder, but only the folder asked for counts.
  EXPECT_EXIT(RunInChild([] { return LoadMp3EncoderLibrary(Stubs("empty")); }, false), ::testing::ExitedWithCode(0),
              "Library not found: .*empty/libLAME64.so");
  EXPECT_EXIT(RunInChild([] { return LoadAacEncoderLibraries(Stubs("empty")); }, false), ::testing::ExitedWithCode(0),
              "libfaaclib64.so");
  EXPECT_EXIT(RunInChild([] { return LoadVorbisLibrary(Stubs("empty")); }, false), ::testing::ExitedWithCode(0),
              "libvorbis64.so");
}

TEST_F(EncoderLoaderTest, WithoutAUsableContainerLibraryM4AFallsBackToRawAac) {
  // Code 1 is the wanted result: the load succeeds on the encoder alone while the container stays
  // unavailable.
  EXPECT_EXIT(RunInChild([] { return LoadAacEncoderLibraries(Stubs("faac-only")); }, false),
              ::testing::ExitedWithCode(1), "libmp4v2x64.so");
  EXPECT_EXIT(RunInChild([] { return LoadAacEncoderLibraries(Stubs("mp4v2-no-album")); }, false),
              ::testing::ExitedWithCode(1), "Missing export MP4SetMetadataAlbum");
}

TEST_F(EncoderLoaderTest, TheProgramFolderLibrariesLoadAndRegisterTheirFormats) {
  ASSERT_TRUE(LoadMp3EncoderLibrary());
  ASSERT_TRUE(LoadAacEncoderLibraries());
  ASSERT_TRUE(LoadVorbisLibrary());
  EXPECT_TRUE(AacContainerAvailable());
  EXPECT_NE(MakeOutputWriter(1), nullptr);
  EXPECT_NE(MakeOutputWriter(2), nullptr);
  EXPECT_NE(MakeOutputWriter(3), nullptr);
  // Loaded already: another folder is not looked at again.
  EXPECT_TRUE(LoadMp3EncoderLibrary("/nonexistent"));
}

}  // namespace
}  // namespace sv
