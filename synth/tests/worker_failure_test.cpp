// A worker whose render step fails (here: the allocation of its list of ended notes) still
// signals done, and renders the next piece.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "common/debug_out.h"
#include "synth/engine.h"
#include "synth/tests/voice_fixture.h"
#include "synth/workers.h"

namespace {
// While armed, the next allocation fails, once: the first render step to allocate, on whichever
// thread renders it (the calling thread takes worker 0's share).
std::atomic<bool> gFailNextAllocation{false};

bool TakeFailure() { return gFailNextAllocation.load(std::memory_order_acquire) && gFailNextAllocation.exchange(false); }
}  // namespace

// The replacement's delete frees what its new took from malloc, which GCC cannot see across it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (TakeFailure()) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too (the library's temporary buffers use them), so every allocation of this
// binary pairs with the replaced delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return TakeFailure() ? nullptr : std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace sv {
namespace {

TEST(WorkerFailure, AWorkerThatMeetsAnExceptionStillSignalsDone) {
  test::ResetEngine();
  TEngine engine;
  CreateWorkers(engine, 1);
  const std::vector<int16_t> shortSample(20, 1000), longSample(4096, 1000);
  test::TestNote ending(0, 60, {test::MakeVoice(shortSample)});  // ends within the first piece
  test::TestNote sounding(1, 64, {test::MakeVoice(longSample)});
  TPlayNotesV2& worker = *Workers[0];
  worker.AddNewNote(&ending.event);
  worker.AddNewNote(&sounding.event);
  // A full list: the ended note's entry needs a new allocation, which fails.
  worker.Finished.resize(worker.Finished.capacity(), &sounding.event);

  DebugCapture capture;
  gFailNextAllocation.store(true, std::memory_order_release);
  RenderPieceOnWorkers(0, 256);  // returns only when the worker signalled done
  EXPECT_FALSE(gFailNextAllocation.load()) << "the worker did not allocate";
  EXPECT_TRUE(capture.Contains("TPlayNotesV2.Execute error"));
  // The ended note no longer counts as sounding, and no list holds it without voices.
  EXPECT_EQ(engine.notes_playing[0], 0);
  EXPECT_EQ(engine.notes_playing[1], 1);
  for (PTrackDataRec e : worker.zNotes) EXPECT_NE(e, &ending.event);

  worker.Finished.clear();
  ClearWorkerBuffers();
  RenderPieceOnWorkers(256, 512);
  EXPECT_GT(worker.chnlBufL[1][300], 0.0f);  // the worker goes on rendering
  EndWorkers();
}

// What follows a piece still runs on a worker whose render failed, so what it rendered is handed on.
std::atomic<int> gFollowRuns{0};

TEST(WorkerFailure, WhatFollowsAPieceStillRunsAfterAFailedRender) {
  gFollowRuns = 0;
  test::ResetEngine();
  TEngine engine;
  CreateWorkers(engine, 3);
  const std::vector<int16_t> shortSample(20, 1000), longSample(4096, 1000);
  test::TestNote ending(0, 60, {test::MakeVoice(shortSample)});
  test::TestNote sounding(1, 64, {test::MakeVoice(longSample)});
  for (auto* n : {&ending, &sounding}) Workers[0]->AddNewNote(&n->event);
  for (auto& w : Workers)
    if (w) w->Finished.resize(w->Finished.capacity(), &sounding.event);

  DebugCapture capture;
  gFailNextAllocation.store(true, std::memory_order_release);
  RenderPieceOnWorkers(0, 256, [](int) { ++gFollowRuns; });
  EXPECT_FALSE(gFailNextAllocation.load()) << "no worker allocated";
  EXPECT_TRUE(capture.Contains("TPlayNotesV2.Execute error"));
  EXPECT_EQ(gFollowRuns, 3);
  for (auto& w : Workers)
    if (w) w->Finished.clear();
  EndWorkers();
}

}  // namespace
}  // namespace sv
