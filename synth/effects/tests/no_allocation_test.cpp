// Processing runs on the render thread: it must not allocate, even when it applies a deferred
// reverb program, a compressor change or new equaliser gains.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "synth/effects/chorus.h"
#include "synth/effects/compressor.h"
#include "synth/effects/equalizer.h"
#include "synth/effects/mverb.h"
#include "synth/effects/tests/signal_helpers.h"

namespace {
std::atomic<long> gAllocations{0};
}

// A counting replacement of the global allocator; its delete frees what its new took from malloc,
// which GCC cannot see across the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too, so every allocation of this binary pairs with the replaced delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace sv {
namespace {

TEST(NoAllocationTest, ProcessingAllocatesNothing) {
  auto reverb = std::make_unique<TMVerb>();
  reverb->SetRate(48000);
  reverb->Enabled = true;
  auto compressor = std::make_unique<TCompressorState>();
  auto chorus = std::make_unique<TChorusEngine>();
  chorus->Init(48000);
  chorus->Enabled = true;
  chorus->setChorusMix(0.5f, 0.3f);
  auto eq = std::make_unique<TEqualizer3>();
  eq->Init(0);
  eq->Enabled = true;
  eq->CreateBands(48000);
  auto L = std::make_unique<TStdSingleOutBuffer>();
  auto R = std::make_unique<TStdSingleOutBuffer>();
  compressor->InputL = L->data();
  compressor->InputR = R->data();
  SetCompressorParams(*compressor, 0, -30, 30, 12, 0.005f, 0.25f);
  CompressorSetup(*compressor, 48000, kBlockFrames);

  const long before = gAllocations.load();
  for (int n = 0; n < 8; ++n) {
    test::FillSine(L->data(), kBlockFrames, 440, 48000, 20000, long(n) * kBlockFrames);
    *R = *L;
    if (n == 2) reverb->SetChangeProg(4);  // a larger room than the current one
    if (n == 5) reverb->SetChangeProg(1);
    if (n == 3) SetCompressorParams(*compressor, 3, -20, 10, 4, 0.01f, 0.1f);
    if (n == 4) eq->SetGain(-1, 9);
    reverb->Process(L->data(), R->data(), kBlockFrames);
    eq->Process(*L, *R, kBlockFrames);
    chorus->processBuf(L->data(), R->data(), kBlockFrames);
    CompressorProcess(*compressor, kBlockFrames);
  }
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_FLOAT_EQ(reverb->Size, 0.2875f);
  EXPECT_DOUBLE_EQ(eq->fEQsL[0]->Gain(), 9);
}

}  // namespace
}  // namespace sv
