// The demo song rendered through the sequencer into every compressed format, each file read back
// by FFmpeg's own demuxers: the right codec, two channels, and the song's length.
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <filesystem>

#include "common/testsupport/test_support.h"
#include "synth/sequencer.h"
#include "synth/synth_tables.h"
#include "tools/render/output_formats.h"
#include "tools/render/tests/render_test_support.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
constexpr const char* kTimGM = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct Probe {
  AVCodecID codec = AV_CODEC_ID_NONE;
  int channels = 0;
  double seconds = 0;
};

Probe ProbeFile(const fs::path& file) {
  Probe p;
  AVFormatContext* ctx = nullptr;
  if (avformat_open_input(&ctx, file.c_str(), nullptr, nullptr) != 0) return p;
  if (avformat_find_stream_info(ctx, nullptr) >= 0 && ctx->nb_streams == 1) {
    const AVStream* s = ctx->streams[0];
    p.codec = s->codecpar->codec_id;
    p.channels = s->codecpar->ch_layout.nb_channels;
    p.seconds = ctx->duration > 0 ? ctx->duration / static_cast<double>(AV_TIME_BASE) : 0;
  }
  avformat_close_input(&ctx);
  return p;
}

TEST(FormatRender, EveryWriterWritesADecodableSong) {
  if (!fs::exists(kTimGM)) GTEST_SKIP() << kTimGM << " is not installed";
  InitSynthTables(1);
  SampleRate = 44100;
  test::TempDir dir;
  TSf2Riff riff(kTimGM, dir.Path().string());
  ASSERT_TRUE(riff.IsLoaded()) << riff.ErrorText;
  struct Case {
    int format;
    AVCodecID codec;
  };
  for (const Case c : {Case{1, AV_CODEC_ID_MP3}, Case{2, AV_CODEC_ID_AAC}, Case{3, AV_CODEC_ID_VORBIS},
                       Case{4, AV_CODEC_ID_WMAV2}}) {
    ASSERT_TRUE(LoadToolFormat(c.format)) << kToolFormats[static_cast<size_t>(c.format)].name;
    TRenderOptions options;
    options.Output.OutputFormat = c.format;
    options.OutFileName = (dir / (std::string("demo") + OutputExtension(c.format))).string();
    options.OutFileChosen = true;
    const auto rendered = test::RenderSongToFile(test::SourceDir() / "data" / "33H_R&P.mid", riff, options);
    const std::string& written = rendered.file;
    const float length = rendered.lengthSec;
    const Probe p = ProbeFile(written);
    EXPECT_EQ(p.codec, c.codec) << written;
    EXPECT_EQ(p.channels, 2) << written;
    // The run goes on for two seconds past the song's end (the song-end event), so tails ring out.
    EXPECT_GE(p.seconds, length + 1.5) << written;
    EXPECT_LE(p.seconds, length + 2.5) << written;
  }
  NumWorkers = 1;
}

}  // namespace
}  // namespace sv
