// Output files on a disk that fills up, in every format: the failure is reported with the system's
// reason, a file that already had the name stays as it was, and nothing is left behind.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "common/atomic_file.h"
#include "synth/output/mp3_writer.h"
#include "synth/output/mp4_writer.h"
#include "synth/output/tests/encoder_test_support.h"
#include "synth/output/vorbis_writer.h"
#include "synth/output/wma_writer.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

bool LoadFormat(int format) {
  switch (format) {
    case 1: return LoadMp3EncoderLibrary();
    case 2: return LoadAacEncoderLibraries();
    case 3: return LoadVorbisLibrary();
    case 4: return LoadWmaLibrary(ProgramFolder());
    default: return true;
  }
}

// In a fresh process (the limit is the whole process's): the tone is rendered, then the file
// size is limited to 4 KiB, as a disk that fills up (writes past it fail with EFBIG), and a file
// of the output's name appears. Exit 0 when the failure was reported, the old file is intact and
// nothing else is in the folder; the failure text goes to stderr.
int RenderOnFullDisk(int format) {
  if (!LoadFormat(format)) return 2;
  test::TempDir dir;
  const fs::path target = dir / (std::string("Tone") + (format == 2 && !AacContainerAvailable() ? ".aac" : OutputExtension(format)));
  std::string failures;
  const std::string written = test::RenderTone(dir, format, 1, "128 kbs", 44100, "Tone", [&] {
    test::WriteWholeFile(target, "old");
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
  }, &failures);
  std::fprintf(stderr, "%s\n", failures.c_str());
  const bool alone = std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()) == 1;
  return written.empty() && test::ReadWholeFile(target) == "old" && alone ? 0 : 1;
}

TEST(OutputOnAFullDisk, EveryFormatReportsTheFailureAndKeepsTheOldFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int format = 0; format < kOutputFormats; ++format)
    EXPECT_EXIT(std::_Exit(RenderOnFullDisk(format)), ::testing::ExitedWithCode(0), "Tone\\..*: .*File too large")
        << OutputExtension(format);
}

// The temporary float file filling up (a full temporary folder) ends in no file at all, not in a
// file that stops early.
TEST(OutputOnAFullDisk, ATemporaryFileThatLostBlocksGivesNoFile) {
  test::TempDir dir;
  std::string failures;
  const std::string written = test::RenderTone(dir, 0, 1, "128 kbs", 44100, "Tone", {}, &failures);
  ASSERT_FALSE(written.empty()) << failures;
  InjectWriteFailureForTesting(ENOSPC, 100000);
  const std::string cut = test::RenderTone(dir, 0, 1, "128 kbs", 44100, "Cut", {}, &failures);
  InjectWriteFailureForTesting(0);
  EXPECT_TRUE(cut.empty());
  EXPECT_NE(failures.find("Cut.wav: the rendered audio could not be kept ("), std::string::npos) << failures;
  EXPECT_NE(failures.find("No space left on device)"), std::string::npos) << failures;
  EXPECT_FALSE(fs::exists(dir / "Cut.wav"));
}

}  // namespace
}  // namespace sv
