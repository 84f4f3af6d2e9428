#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "common/atomic_file.h"
#include "common/testsupport/test_support.h"
#include "song/midi_io.h"
#include "synth/output/output_files.h"
#include "synth/output/pcm_buffer.h"
#include "synth/output/pcm_convert.h"
#include "synth/output/raw_out_stream.h"
#include "synth/preset_lookup.h"

namespace sv {
namespace {
namespace fs = std::filesystem;

struct RPresetStandIn {
  std::string name;
};

// Finds a preset only for program 0 and names it.
class FakeLookup : public IPresetLookup {
 public:
  RPresetDataPtr LookupChannelPreset(int, int, int program, bool) override {
    ++calls;
    return program == 0 ? reinterpret_cast<RPresetDataPtr>(&piano) : nullptr;
  }
  std::string PresetName(RPresetDataPtr p) const override { return reinterpret_cast<RPresetStandIn*>(p)->name; }
  RPresetStandIn piano{"Piano"};
  int calls = 0;
};

uint32_t LE32At(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<unsigned char>(s[at + static_cast<size_t>(i)])} << (8 * i);
  return v;
}

int16_t LE16At(const std::string& s, size_t at) {
  return static_cast<int16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

class OutputFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out.Song = &song;
    out.Presets = &lookup;
    song.ChnlProgs[0].push_back({0, 0, 0, nullptr});
    song.ChnlProgs[2].push_back({0, 25, 0, nullptr});
    songFile = (dir / "Tune.mid").string();
    out.OutFileName = (dir / "Tune.wav").string();
  }
  std::string Name(const char* n) const { return (dir / n).string(); }

  test::TempDir dir;
  TMidiIO song;
  FakeLookup lookup;
  TOutputFiles out;
  std::string songFile;
};

TEST_F(OutputFilesTest, NamesCarryChannelAndPresetAndAreNumbered) {
  out.Options.SaveChannels = true;
  test::WriteWholeFile(dir / "Tune [ALL].wav", "old");
  test::WriteWholeFile(dir / "Tune [ALL] (1).wav", "old");
  ASSERT_TRUE(out.OpenOutputFile(songFile, -1, ".wav"));
  EXPECT_EQ(out.Slot(-1).FileName, Name("Tune [ALL] (2).wav"));
  EXPECT_EQ(out.OutFileName, Name("Tune"));
  ASSERT_TRUE(out.OpenOutputFile(songFile, 0, ".wav"));
  EXPECT_EQ(out.Slot(0).FileName, Name("Tune [01, Piano].wav"));
  ASSERT_TRUE(out.OpenOutputFile(songFile, 2, ".wav"));
  EXPECT_EQ(out.Slot(2).FileName, Name("Tune [03,   0; 25].wav"));
  ASSERT_TRUE(out.OpenOutputFile(songFile, 4, ".wav"));
  // The suffix is sanitised with the name: ":" of "%3d:%3d" and the "?" of a channel without
  // program changes come out as ";" and an inverted question mark.
  EXPECT_EQ(out.Slot(4).FileName, Name("Tune [05, \xC2\xBF].wav"));
  // The preset found is kept with the program change.
  EXPECT_NE(song.ChnlProgs[0][0].P, nullptr);
  for (int c : {-1, 0, 2, 4}) out.CloseOutputFile(c);
  EXPECT_EQ(test::ReadWholeFile(dir / "Tune [ALL].wav"), "old");
}

TEST_F(OutputFilesTest, ChosenFileIsOverwrittenAndDottedBasesKeepTheirDots) {
  out.OutFileName = Name("My.Tune.wav");
  out.OutFileChosen = true;
  test::WriteWholeFile(dir / "My.Tune.wav", "old");
  ASSERT_TRUE(out.OpenOutputFile(songFile, -1, ".wav"));
  EXPECT_EQ(out.Slot(-1).FileName, Name("My.Tune.wav"));
  // The files beside a chosen name were not named by the user: an existing one is not replaced.
  out.Options.SaveChannels = true;
  test::WriteWholeFile(dir / "My.Tune [01, Piano].wav", "old");
  ASSERT_TRUE(out.OpenOutputFile(songFile, 0, ".wav"));
  EXPECT_EQ(out.Slot(0).FileName, Name("My.Tune [01, Piano] (1).wav"));
  out.OutFileName = Name("My.Tune.wav");
  test::WriteWholeFile(dir / "My.Tune [ALL].wav", "old");
  ASSERT_TRUE(out.OpenOutputFile(songFile, -1, ".wav"));
  EXPECT_EQ(out.Slot(-1).FileName, Name("My.Tune [ALL] (1).wav"));
}

TEST(OutputNames, ReservedAndControlCharactersAreReplaced) {
  std::string name = "a:b?c*d\"e\\f/g<h>i\tj";
  SanitizeOutputName(name);
  EXPECT_EQ(name, "a;b\xC2\xBF" "c\xC2\xA4" "d~e_f#g\xC2\xABh\xC2\xBBij");
}

TEST(OutputLevel, MaximizeGainBringsTheMeanPeakToTheLevel) {
  EXPECT_NEAR(MaximizeGain(-1.0f, 16000, 20000), 1.6224f, 1e-4);
  EXPECT_FLOAT_EQ(MaximizeGain(0.0f, 32767, 32767), 1.0f);
  EXPECT_FLOAT_EQ(MaximizeGain(-1.0f, 0, 0), 1.0f);  // silence: unity rather than a division by zero
}

TEST_F(OutputFilesTest, WavOfNBlocksRoundsClampsAndPatchesItsHeader) {
  ASSERT_TRUE(out.OpenOutputFile(songFile, -1, ".wav"));
  out.SoundStarted = true;
  TRawOutStream* raw = out.RawOut(-1, true);
  ASSERT_NE(raw, nullptr);
  std::vector<float> left(kBlockFrames, 0), right(kBlockFrames, 0);
  const float special[] = {2.5f, 3.5f, -2.5f, 40000.0f, -40000.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
  const int16_t expected[] = {2, 4, -2, 32767, -32768, 0, 0};
  std::copy(std::begin(special), std::end(special), left.begin());
  for (int block = 0; block < 3; ++block) {
    raw->Append(left.data(), left.size());
    raw->Append(right.data(), right.size());
  }
  const std::string name = out.Slot(-1).FileName;
  out.FinishOutputFile(-1);
  EXPECT_EQ(out.RawOut(-1, false), nullptr);
  const std::string wav = test::ReadWholeFile(name);
  ASSERT_EQ(wav.size(), 44u + 3 * kBlockBytes);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(LE32At(wav, 4), 3u * kBlockBytes + 36);
  EXPECT_EQ(LE32At(wav, 24), 44100u);
  EXPECT_EQ(LE32At(wav, 40), 3u * kBlockBytes);
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(LE16At(wav, 44 + 4 * i), expected[i]) << i;
}

// The level is the program's own text, with a point as the popup lists it or a comma as a user's
// setting may hold it: read alike under a German locale, whose decimal comma the C library follows.
TEST_F(OutputFilesTest, TheMaximizeLevelReadsAlikeUnderAGermanLocale) {
  const test::GermanLocale german;
  ASSERT_TRUE(german.Works());
  struct Case {
    const char* level;
    int16_t peak;
  };
  out.Options.MaximizeVolume = true;
  std::vector<float> left(kBlockFrames, 0), right(kBlockFrames, 0);
  left[0] = 16000;
  right[0] = -16000;
  for (const Case c : {Case{"-0.5", 30934}, Case{"-1,0", 29204}, Case{"-3.0", 23197}, Case{"0.00", 32767}}) {
    SCOPED_TRACE(c.level);
    out.Options.MaxLevelText = c.level;
    out.OutFileName = Name((std::string("Level") + c.level + ".wav").c_str());
    ASSERT_TRUE(out.OpenOutputFile(songFile, -1, ".wav"));
    out.SoundStarted = true;
    out.FileMaxL = out.FileMaxR = 16000;
    out.RawOut(-1, true)->Append(left.data(), left.size());
    out.RawOut(-1, true)->Append(right.data(), right.size());
    const std::string file = out.Slot(-1).FileName;
    ASSERT_TRUE(out.FinishOutputFile(-1));
    const std::string wav = test::ReadWholeFile(file);
    EXPECT_EQ(LE16At(wav, 44), c.peak);
    EXPECT_EQ(LE16At(wav, 46), -c.peak);
  }
}

// A writer whose decoded file peaks `overshoot` times above the PCM it was given, as lossy coding
// can; its files hold that PCM.
class OvershootingWriter : public IOutputWriter {
 public:
  static inline float overshoot = 1;
  static inline int prepared = 0;
  bool Prepare(const TWriterParams& p) override {
    ++prepared;
    stream_ = p.Stream;
    pcm_ = p.Pcm;
    return true;
  }
  bool DoOutput(int frames) override {
    for (int i = 0; i < frames; ++i)
      peak_ = std::max({peak_, std::abs(static_cast<float>(pcm_[i].Le)), std::abs(static_cast<float>(pcm_[i].Ri))});
    return stream_->Write(pcm_, static_cast<size_t>(frames) * sizeof *pcm_);
  }
  bool Done(uint64_t) override { return true; }
  float DecodedPeak() const override { return peak_ * overshoot; }

 private:
  AtomicFileWriter* stream_ = nullptr;
  const TShortStereoSample* pcm_ = nullptr;
  float peak_ = 0;
};

// A maximised file whose coding overshoots its level is coded again, lower by the overshoot, and
// the channel files after it start at that lower gain; a file that is not maximised is coded once.
TEST_F(OutputFilesTest, AMaximizedFileThatCodingRaisesAboveItsLevelIsCodedAgainLower) {
  RegisterOutputFormat(3, [] { return std::unique_ptr<IOutputWriter>(std::make_unique<OvershootingWriter>()); });
  out.Options.OutputFormat = 3;
  out.Options.SaveChannels = true;
  out.Options.MaxLevelText = "-1.0";
  auto render = [&](bool maximize) {
    out.Options.MaximizeVolume = maximize;
    OvershootingWriter::prepared = 0;
    std::vector<std::string> files;
    for (int channel : {-1, 0}) {
      EXPECT_TRUE(out.OpenOutputFile(songFile, channel, ".ogg"));
      files.push_back(out.Slot(channel).FileName);
      std::vector<float> left(kBlockFrames, 0), right(kBlockFrames, 0);
      left[0] = 16000;
      right[0] = -16000;
      out.RawOut(channel, true)->Append(left.data(), left.size());
      out.RawOut(channel, true)->Append(right.data(), right.size());
    }
    out.SoundStarted = true;
    out.FileMaxL = out.FileMaxR = 16000;
    EXPECT_TRUE(out.FinishAll());
    std::vector<int16_t> firsts;
    for (const std::string& f : files) firsts.push_back(LE16At(test::ReadWholeFile(f), 0));
    return firsts;
  };
  OvershootingWriter::overshoot = 1.1f;
  EXPECT_EQ(render(false), (std::vector<int16_t>{16000, 16000}));
  EXPECT_EQ(OvershootingWriter::prepared, 2);
  // -1 dB is 29204; coded again 0.999 / 1.1 as loud.
  const std::vector<int16_t> lowered = render(true);
  EXPECT_EQ(OvershootingWriter::prepared, 3);
  for (int16_t first : lowered) {
    EXPECT_NEAR(first, 29204 * 0.999 / 1.1, 1);
    EXPECT_LE(first * 1.1, 29204);
  }
  RegisterOutputFormat(3, nullptr);
}

// The block conversion gives what the sample conversion gives, in the vector lanes and in the tail.
TEST(PcmConvert, BlocksConvertAsSingleSamples) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> left = {0.5f, 1.5f, -2.5f, 32767.5f, -32768.5f, 1e-40f, -0.0f,
                                   std::numeric_limits<float>::quiet_NaN(), -inf, inf, 12345.49f};
  std::vector<float> right(left.rbegin(), left.rend());
  for (const float gain : {1.0f, 0.37f, 3.0f}) {
    std::vector<TShortStereoSample> out(left.size());
    ToPcm16Stereo(left.data(), right.data(), gain, out.data(), static_cast<int>(left.size()));
    for (size_t k = 0; k < left.size(); ++k) {
      EXPECT_EQ(out[k].Le, ToPcm16(left[k] * gain)) << "gain " << gain << " frame " << k;
      EXPECT_EQ(out[k].Ri, ToPcm16(right[k] * gain)) << "gain " << gain << " frame " << k;
    }
  }
}

// Read back in pieces of any size, across the stretches it reads ahead, the file gives what was
// appended, and its end.
TEST(RawOutStream, ReadsBackWhatWasAppendedAcrossItsStretches) {
  std::string reason;
  auto raw = TRawOutStream::Create(reason);
  ASSERT_NE(raw, nullptr) << reason;
  std::vector<float> values(200'003);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) * 0.25f;
  for (size_t at = 0; at < values.size(); at += 7001) raw->Append(values.data() + at, std::min<size_t>(7001, values.size() - at));
  ASSERT_TRUE(raw->Rewind());
  std::vector<float> back;
  std::vector<float> piece(4099);
  for (size_t n; (n = raw->Read(piece.data(), piece.size())) > 0;) back.insert(back.end(), piece.begin(), piece.begin() + static_cast<long>(n));
  EXPECT_FALSE(raw->Failed());
  EXPECT_EQ(back, values);
}

uint64_t LE64At(const std::string& s, size_t at) { return LE32At(s, at) | uint64_t{LE32At(s, at + 4)} << 32; }

// Data past what the 32-bit sizes hold make an RF64 file (the sizes in "ds64"); a plain header
// whose sizes would wrap is never written.
TEST(WavWriter, DataPast4GiBAreWrittenAsRf64) {
  test::TempDir dir;
  std::array<TShortStereoSample, kBlockFrames> pcm{};
  pcm[0] = {7, -7};
  TWriterParams p;
  p.SampleRate = 48000;
  p.Pcm = pcm.data();
  const uint64_t big = TWavWriter::kMaxPlainData + 4;  // as the conversion announces it
  {
    AtomicFileWriter file((dir / "big.wav").string());
    ASSERT_TRUE(file.Open());
    p.Stream = &file;
    TWavWriter w;
    ASSERT_TRUE(w.Prepare(p));
    ASSERT_TRUE(w.BeginData(big));
    ASSERT_TRUE(w.DoOutput(kBlockFrames));
    ASSERT_TRUE(w.Done(big));  // the sizes as if every block had been written
    ASSERT_TRUE(file.Commit());
  }
  const std::string wav = test::ReadWholeFile(dir / "big.wav");
  ASSERT_EQ(wav.size(), 80u + kBlockBytes);
  EXPECT_EQ(wav.substr(0, 4), "RF64");
  EXPECT_EQ(LE32At(wav, 4), 0xFFFFFFFFu);
  EXPECT_EQ(wav.substr(8, 8), "WAVEds64");
  EXPECT_EQ(LE32At(wav, 16), 28u);
  EXPECT_EQ(LE64At(wav, 20), big + 72);
  EXPECT_EQ(LE64At(wav, 28), big);
  EXPECT_EQ(LE64At(wav, 36), big / 4);  // sample frames
  EXPECT_EQ(wav.substr(48, 4), "fmt ");
  EXPECT_EQ(LE32At(wav, 48 + 12), 48000u);
  EXPECT_EQ(wav.substr(72, 4), "data");
  EXPECT_EQ(LE32At(wav, 76), 0xFFFFFFFFu);
  EXPECT_EQ(LE16At(wav, 80), 7);

  // Without the announcement the header stays plain, and sizes that do not fit fail the file.
  AtomicFileWriter file((dir / "wrapped.wav").string());
  ASSERT_TRUE(file.Open());
  p.Stream = &file;
  TWavWriter w;
  ASSERT_TRUE(w.Prepare(p));
  ASSERT_TRUE(w.BeginData(TWavWriter::kMaxPlainData));
  EXPECT_TRUE(w.Done(TWavWriter::kMaxPlainData));
  EXPECT_FALSE(w.Done(big));
  EXPECT_EQ(w.Error(), "the audio data is too large for a WAV file");
}

// A folder (or any other file that is not a regular one) where the output file should go is
// refused when the slot opens, with the reason.
TEST_F(OutputFilesTest, ATargetThatIsAFolderIsRefused) {
  fs::create_directory(dir / "Tune.wav");
  out.OutFileChosen = true;
  EXPECT_FALSE(out.OpenOutputFile(songFile, -1, ".wav"));
  ASSERT_EQ(out.Failures.size(), 1u);
  EXPECT_EQ(out.Failures[0].FileName, Name("Tune.wav"));
  EXPECT_EQ(out.FailureText(), Name("Tune.wav") + ": cannot be created: Is a directory");
  EXPECT_TRUE(fs::is_directory(dir / "Tune.wav"));
}

TEST_F(OutputFilesTest, ARenderThatNeverSoundedLeavesOnlyTheHeader) {
  ASSERT_TRUE(out.OpenOutputFile(songFile, -1, ".wav"));
  const std::string name = out.Slot(-1).FileName;
  out.FinishOutputFile(-1);
  const std::string wav = test::ReadWholeFile(name);
  ASSERT_EQ(wav.size(), 44u);
  EXPECT_EQ(LE32At(wav, 4), 36u);
  EXPECT_EQ(LE32At(wav, 40), 0u);
}

class FailingWriter : public IOutputWriter {
 public:
  bool Prepare(const TWriterParams&) override { return false; }
  bool DoOutput(int) override { return true; }
  bool Done(uint64_t) override { return true; }
};

TEST_F(OutputFilesTest, AWriterThatCannotStartLeavesNothing) {
  RegisterOutputFormat(3, [] { return std::unique_ptr<IOutputWriter>(std::make_unique<FailingWriter>()); });
  out.Options.OutputFormat = 3;
  EXPECT_FALSE(out.OpenOutputFile(songFile, -1, ".ogg"));
  EXPECT_FALSE(out.RenderingToFile);
  EXPECT_FALSE(out.Slot(-1).FileOutOK);
  EXPECT_TRUE(fs::is_empty(dir.Path()));
  out.Options.OutputFormat = 4;  // no writer registered for it
  EXPECT_FALSE(out.OpenOutputFile(songFile, -1, ".wma"));
  RegisterOutputFormat(3, nullptr);
}

TEST(SyncedLyrics, FramesHoldTextsTimesAndLineBreaks) {
  const std::vector<TLyricsX> lyrics = {{"Hel", 0}, {"lo", 500}, {"\n", 900}, {"World", 1000}};
  const std::string frames = BuildSyltFrames(lyrics, {});
  const std::string content = std::string("\0XXX\x02\x01\0", 7) + std::string("Hel\0\0\0\0\0", 8) +
                              std::string("lo\0\0\0\x01\xF4", 7) + std::string("\nWorld\0\0\0\x03\xE8", 11);
  EXPECT_EQ(frames, std::string("SYLT\0\0\0", 7) + static_cast<char>(content.size()) + std::string(2, '\0') + content);

  const std::string withChords = BuildSyltFrames({{"x", 1}}, {{"Am", 2}});
  EXPECT_EQ(withChords.size(), 2 * 10 + 7 + 6 + 7 + 7u);
  EXPECT_EQ(withChords[23 + 10 + 5], '\x05');
}

TEST(SyncedLyrics, TheTagGrowsAndTheAudioStays) {
  test::TempDir dir;
  const auto mp3 = dir / "song.mp3";
  const std::string tag = std::string("ID3\x03\0\0\0\0\0\x0B", 10) + std::string("TIT2\0\0\0\x01\0\0\0", 11);
  test::WriteWholeFile(mp3, tag + "AUDIO");
  std::string error;
  ASSERT_TRUE(InsertSyncedLyrics(mp3.string(), {{"la", 10}}, {}, error)) << error;
  const std::string after = test::ReadWholeFile(mp3);
  const size_t frame = 10 + 7 + 3 + 4;
  EXPECT_EQ(after.substr(0, 6), tag.substr(0, 6));
  EXPECT_EQ(after[9], static_cast<char>(11 + frame));
  EXPECT_EQ(after.substr(10, 11), tag.substr(10));
  EXPECT_EQ(after.substr(21, 4), "SYLT");
  EXPECT_EQ(after.substr(after.size() - 5), "AUDIO");
  // A file without a tag, or with a tag size past its end, is left alone.
  test::WriteWholeFile(mp3, "no tag here");
  EXPECT_FALSE(InsertSyncedLyrics(mp3.string(), {{"la", 10}}, {}, error));
  EXPECT_EQ(error, "the file has no ID3v2 tag");
  test::WriteWholeFile(mp3, std::string("ID3\x03\0\0\0\0\x7F\x7F", 10));
  EXPECT_FALSE(InsertSyncedLyrics(mp3.string(), {{"la", 10}}, {}, error));
  EXPECT_EQ(error, "its ID3v2 tag runs past the end of the file");
  EXPECT_EQ(test::ReadWholeFile(mp3).size(), 10u);
}

}  // namespace
}  // namespace sv
