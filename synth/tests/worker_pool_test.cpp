// The hand-over of pieces between the calling thread and the workers when the workers outnumber
// the processors they get: every note is rendered once, every slot's buffers reach the block's
// rows, and the sound is the one a single worker renders.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "synth/controllers.h"
#include "synth/engine.h"
#include "synth/mixer.h"
#include "synth/tests/voice_fixture.h"
#include "synth/workers.h"

namespace sv {
namespace {

using test::MakeVoice;
using test::TestNote;

// Threads that keep every processor busy while they live.
class BusyProcessors {
 public:
  BusyProcessors() {
    const unsigned n = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
      threads_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) spins_.fetch_add(1, std::memory_order_relaxed);
      });
  }
  ~BusyProcessors() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> spins_{0};
  std::vector<std::thread> threads_;
};

// Six blocks in pieces of uneven lengths, notes started and released between pieces (some end
// by themselves within a piece), the channel rows of every block collected after the workers
// summed their buffers into them and were told to rest.
std::vector<float> RenderSong(int workers) {
  test::ResetEngine();
  TEngine engine;
  CreateWorkers(engine, workers);
  std::vector<int16_t> longSample(30000), shortSample(700);
  for (size_t i = 0; i < longSample.size(); ++i)
    longSample[i] = static_cast<int16_t>(7000 * std::sin(0.05 * static_cast<double>(i)));
  for (size_t i = 0; i < shortSample.size(); ++i) shortSample[i] = static_cast<int16_t>(i % 64 * 90 - 2900);
  std::vector<std::unique_ptr<TestNote>> notes;
  uint32_t seed = 99;
  const auto random = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  int next = 0;
  std::vector<float> rows;
  for (int block = 0; block < 6; ++block) {
    for (int start = 0; start < kBlockFrames;) {
      const int end = std::min(kBlockFrames, start + 1 + static_cast<int>(random(700)));
      for (int k = 0; k < 5; ++k) {  // a few notes start here, on any channel
        const bool shortOne = random(3) == 0;
        auto voice = MakeVoice(shortOne ? shortSample : longSample, 0.5 + random(100) / 50.0);
        notes.push_back(std::make_unique<TestNote>(static_cast<int>(random(16)), 30 + static_cast<int>(random(60)),
                                                   std::initializer_list<WNoteWaveRec>{voice, voice}));
        Workers[next]->AddNewNote(&notes.back()->event);
        next = (next + 1) % workers;
      }
      if (notes.size() > 8) ReleaseNote(*notes[random(static_cast<uint32_t>(notes.size()))]->nd, 0, false);
      if (end == kBlockFrames) {
        // As a block ends in a song: the workers sum their buffers, then rest until the next.
        QueuePiece(static_cast<uint16_t>(start), static_cast<uint16_t>(end));
        RenderQueuedPieces(ChannelBlocksJob(engine), true);
      } else {
        RenderPieceOnWorkers(static_cast<uint16_t>(start), static_cast<uint16_t>(end));
      }
      for (auto& w : Workers)
        if (w) w->Finished.clear();  // the test's notes own their records
      start = end;
    }
    FinishChannelBlocks(engine, nullptr);
    for (int c = 0; c < kMidiChannels; ++c) {
      rows.insert(rows.end(), MixBufL[c].begin(), MixBufL[c].end());
      rows.insert(rows.end(), MixBufR[c].begin(), MixBufR[c].end());
    }
  }
  FreeAllWorkerNotes();
  EndWorkers();
  return rows;
}

TEST(WorkerPool, AnOversubscribedRunFinishesAndSoundsAsOneWorker) {
  const auto one = RenderSong(1);
  std::vector<float> eight, following;
  {
    BusyProcessors busy;  // every processor taken: the workers lose theirs at any moment
    FixActiveWorkers(kMaxWorkers);
    eight = RenderSong(kMaxWorkers);
    // Following the processors, the pool times the notes and hands them out dearest first.
    FixActiveWorkers(0);
    following = RenderSong(kMaxWorkers);
  }
  // The sums of the slots' buffers come in another order; far below one step of 16-bit output.
  ASSERT_NO_FATAL_FAILURE(test::ExpectSameSound(one, eight, 0.05, 1e9));
  ASSERT_NO_FATAL_FAILURE(test::ExpectSameSound(one, following, 0.05, 1e9));
}

}  // namespace
}  // namespace sv
