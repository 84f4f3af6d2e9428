// Cost of one 2048-frame block of each effect at 44100 Hz, as the render thread runs it
// (denormals flushed). Prints a table; asserts nothing.
#include <pmmintrin.h>
#include <xmmintrin.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "common/records.h"
#include "synth/effects/chorus.h"
#include "synth/effects/compressor.h"
#include "synth/effects/equalizer.h"
#include "synth/effects/mverb.h"

namespace {

constexpr int kRate = 44100;

// One stereo input shared by all the effects. Next overwrites every sample, so nothing an effect
// may have left in the buffers reaches the next block, and frame runs on, so the tones continue
// without a jump between blocks.
struct Buffers {
  sv::TStdSingleOutBuffer L{}, R{};
  long frame = 0;
  // A two-tone signal with a little noise, so that no effect sees a trivial input.
  void Next() {
    for (int i = 0; i < sv::kBlockFrames; ++i, ++frame) {
      const double t = double(frame) / kRate;
      // Between -100 and 100, added on the left and subtracted on the right. rand is never seeded,
      // so runs on the same C library get the same sequence.
      const double noise = (std::rand() / double(RAND_MAX) - 0.5) * 200;
      L[static_cast<std::size_t>(i)] = static_cast<float>(9000 * std::sin(2 * std::numbers::pi * 220 * t) + noise);
      R[static_cast<std::size_t>(i)] = static_cast<float>(7000 * std::sin(2 * std::numbers::pi * 331 * t) - noise);
    }
  }
};

// Microseconds per block: the best of several rounds, each over many blocks.
double MeasureBlock(Buffers& b, const std::function<void()>& process, int blocks) {
  using Clock = std::chrono::steady_clock;
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    double total = 0;
    for (int n = 0; n < blocks; ++n) {
      b.Next();  // input generation stays outside the timed part
      const auto start = Clock::now();
      process();
      total += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    // Averages within a round, then keeps the lowest: 400 blocks in 8000 us count as 20 us. A
    // round slowed by other work on the machine thus drops out.
    best = std::min(best, total / blocks);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  // Both modes belong to the calling thread: the first flushes tiny results to zero, the second
  // reads tiny inputs as zero. Without them a fading tail could fall into slow denormal arithmetic
  // and distort the times.
  _MM_SET_FLUSH_ZERO_MODE(_MM_FLUSH_ZERO_ON);
  _MM_SET_DENORMALS_ZERO_MODE(_MM_DENORMALS_ZERO_ON);
  // Text that is no number gives 0 from atoi and is raised to 1 block.
  const int blocks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;

  Buffers b;
  auto reverb = std::make_unique<sv::TMVerb>();
  reverb->SetRate(kRate);
  reverb->Enabled = true;
  auto stadium = std::make_unique<sv::TMVerb>();
  stadium->SetRate(kRate);
  stadium->SelectProgram(4);
  stadium->Enabled = true;
  auto compressor = std::make_unique<sv::TCompressorState>();
  sv::SetCompressorParams(*compressor, 0, -30, 30, 12, 0.005f, 0.25f);
  sv::CompressorSetup(*compressor, kRate, sv::kBlockFrames);
  // The compressor's process call takes no buffers, so its input pointers are set once here; b
  // must stay in place while it runs.
  compressor->InputL = b.L.data();
  compressor->InputR = b.R.data();
  auto chorus = std::make_unique<sv::TChorusEngine>();
  chorus->Init(kRate);
  chorus->Enabled = true;
  chorus->setChorusMix(0.5f, 0.3f);
  auto eq = std::make_unique<sv::TEqualizer3>();
  eq->Init(-1);
  const sv::TGains3 gains{6, -3, 4};
  eq->CreateBands(kRate, &gains);

  struct Row {
    std::string name;
    std::function<void()> process;
  };
  // The lambdas capture by reference, so the effects and b must outlive the rows.
  const std::vector<Row> rows = {
      {"reverb (program 0, early reflections)", [&] { reverb->Process(b.L.data(), b.R.data(), sv::kBlockFrames); }},
      {"reverb (program 4)", [&] { stadium->Process(b.L.data(), b.R.data(), sv::kBlockFrames); }},
      {"compressor (defaults)", [&] { sv::CompressorProcess(*compressor, sv::kBlockFrames); }},
      {"chorus (both voices)", [&] { chorus->processBuf(b.L.data(), b.R.data(), sv::kBlockFrames); }},
      {"three-band equaliser", [&] { eq->Process(b.L, b.R, sv::kBlockFrames); }},
  };

  // The playing time of a block: 2048 frames at 44100 Hz last about 46440 us, so an effect that
  // takes 464 us shows as about 1%.
  const double blockMicros = 1e6 * sv::kBlockFrames / kRate;
  std::printf("effect cost per %d-frame block at %d Hz (%d blocks, best of 5 rounds)\n", sv::kBlockFrames, kRate,
              blocks);
  std::printf("%-40s %12s %14s\n", "effect", "us/block", "% of a block");
  for (const Row& row : rows) {
    const double us = MeasureBlock(b, row.process, blocks);
    std::printf("%-40s %12.1f %13.2f%%\n", row.name.c_str(), us, 100 * us / blockMicros);
  }
  return 0;
}
