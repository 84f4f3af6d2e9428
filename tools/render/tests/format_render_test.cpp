// The demo song rendered through the sequencer into every compressed format, each file read back
// by FFmpeg's own demuxers: the right codec, two channels, and the song's length.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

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

// Renders with Debian's small GM SoundFont, where it is installed.
class FormatRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kTimGM)) GTEST_SKIP() << kTimGM << " is not installed";
    InitSynthTables(1);
    SampleRate = 44100;
    ASSERT_TRUE(riff.IsLoaded()) << riff.ErrorText;
  }
  void TearDown() override { NumWorkers = 1; }
  test::TRenderedSong RenderDemo(const TRenderOptions& options) {
    return test::RenderSongToFile(test::SourceDir() / "data" / "33H_R&P.mid", riff, options);
  }

  test::TempDir dir;
  TSf2Riff riff{kTimGM, dir.Path().string()};
};

TEST_F(FormatRender, EveryWriterWritesADecodableSong) {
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
    const auto rendered = RenderDemo(options);
    const std::string& written = rendered.file;
    const float length = rendered.lengthSec;
    const Probe p = ProbeFile(written);
    EXPECT_EQ(p.codec, c.codec) << written;
    EXPECT_EQ(p.channels, 2) << written;
    // The run goes on for two seconds past the song's end (the song-end event), so tails ring out.
    EXPECT_GE(p.seconds, length + 1.5) << written;
    EXPECT_LE(p.seconds, length + 2.5) << written;
  }
}

// Every sample of a file's first stream decoded by FFmpeg, interleaved stereo at 16-bit scale.
std::vector<float> DecodeStereo(const fs::path& file) {
  std::vector<float> pcm;
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) != 0) return pcm;
  AVCodecContext* ctx = nullptr;
  if (avformat_find_stream_info(fmt, nullptr) >= 0 && fmt->nb_streams == 1) {
    const AVCodec* codec = avcodec_find_decoder(fmt->streams[0]->codecpar->codec_id);
    ctx = avcodec_alloc_context3(codec);
    if (codec == nullptr || avcodec_parameters_to_context(ctx, fmt->streams[0]->codecpar) < 0 ||
        avcodec_open2(ctx, codec, nullptr) < 0)
      avcodec_free_context(&ctx);
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  auto drain = [&] {
    while (avcodec_receive_frame(ctx, frame) >= 0) {
      if (frame->format != AV_SAMPLE_FMT_FLTP || frame->ch_layout.nb_channels != 2) continue;
      for (int i = 0; i < frame->nb_samples; ++i)
        for (int ch = 0; ch < 2; ++ch) pcm.push_back(reinterpret_cast<const float*>(frame->extended_data[ch])[i] * 32768);
    }
  };
  while (ctx != nullptr && av_read_frame(fmt, packet) >= 0) {
    if (avcodec_send_packet(ctx, packet) >= 0) drain();
    av_packet_unref(packet);
  }
  if (ctx != nullptr && avcodec_send_packet(ctx, nullptr) >= 0) drain();
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&ctx);
  avformat_close_input(&fmt);
  return pcm;
}

std::vector<float> WavStereo(const fs::path& file) {
  const std::string bytes = test::ReadWholeFile(file);
  std::vector<int16_t> pcm(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
  std::memcpy(pcm.data(), bytes.data() + 44, pcm.size() * 2);
  return {pcm.begin(), pcm.end()};
}

float PeakOf(const std::vector<float>& pcm) {
  float peak = 0;
  for (float v : pcm) peak = std::max(peak, std::fabs(v));
  return peak;
}

// How far above the coding error the music lies (dB): the decoded file shifted by the lag (in
// frames) that fits it best to the original, and scaled to it, so that a level kept lower by the
// coding counts as no error.
double SignalToErrorDb(const std::vector<float>& original, const std::vector<float>& decoded) {
  const auto frames = static_cast<long>(std::min(original.size(), decoded.size()) / 2);
  struct Sums {
    double xx = 0, xy = 0, yy = 0;
  };
  auto sums = [&](long lag, long from, long to) {
    Sums s;
    for (long i = std::max(from, -lag); i < std::min(to, frames - lag); ++i)
      for (long ch = 0; ch < 2; ++ch) {
        const double x = original[static_cast<size_t>(2 * i + ch)], y = decoded[static_cast<size_t>(2 * (i + lag) + ch)];
        s.xx += x * x, s.xy += x * y, s.yy += y * y;
      }
    return s;
  };
  // The error left after the best scale a of the original: yy - xy^2 / xx.
  auto error = [](const Sums& s) { return s.yy - s.xy * s.xy / s.xx; };
  long best = 0;
  double least = -1;
  for (long lag = -2048; lag <= 2048; ++lag) {
    const double e = error(sums(lag, frames / 2, frames / 2 + 4096));
    if (least < 0 || e < least) least = e, best = lag;
  }
  const Sums s = sums(best, 0, frames);
  return 10 * std::log10((s.xy * s.xy / s.xx) / error(s));
}

// The low presets code the demo song at the encoder's own bandwidth for their bit rate (a full-band
// cut-off buried it in coding noise), and a file maximised to -1 dB peaks at or below -1 dB once
// decoded, though not far below.
TEST_F(FormatRender, M4AAtTheLowPresetsIsCloseToTheWavAndKeepsItsLevel) {
  ASSERT_TRUE(LoadToolFormat(2));
  auto render = [&](int format, int preset) {
    TRenderOptions options;
    options.Output.OutputFormat = format;
    options.Output.VBRPreset = preset;
    options.Output.MaximizeVolume = true;
    options.Output.MaxLevelText = "-1.0";
    options.OutFileName = (dir / ("demo" + std::to_string(preset) + OutputExtension(format))).string();
    options.OutFileChosen = true;
    return RenderDemo(options).file;
  };
  const std::vector<float> wav = WavStereo(render(0, 0));
  ASSERT_GT(wav.size(), 44100u);
  const float level = 32767 * std::pow(10.0f, -1.0f / 20);
  struct Case {
    int preset;
    double minimumDb;
  };
  for (const Case c : {Case{0, 9}, Case{1, 15}}) {
    SCOPED_TRACE(c.preset);
    const std::vector<float> m4a = DecodeStereo(render(2, c.preset));
    ASSERT_GT(m4a.size(), wav.size() / 2);
    EXPECT_GE(SignalToErrorDb(wav, m4a), c.minimumDb);
    EXPECT_LE(PeakOf(m4a), level);
    EXPECT_GT(PeakOf(m4a), level * 0.89f);
  }
}

}  // namespace
}  // namespace sv
