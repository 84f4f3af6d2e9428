#pragma once
// Small synthetic voices for the engine tests: a sample of a few frames played at a fixed ratio,
// full level at once, no decay, a transparent filter, both outputs at unity.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/records.h"
#include "synth/controllers.h"
#include "synth/synth_tables.h"
#include "synth/voice_records.h"
#include "synth/workers.h"

namespace sv::test {

inline void EnsureTables() {
  static const bool built = [] {
    InitSynthTables(1);
    return true;
  }();
  (void)built;
}

inline WNoteWaveRec MakeVoice(const std::vector<int16_t>& sample, double ratio = 1.0) {
  EnsureTables();
  WNoteWaveRec v;
  v.Wave.L = sample.data();
  v.Wave.Frames = static_cast<uint32_t>(sample.size());
  v.WSize = v.Wave.Frames;
  v.WShiftFactor0 = v.WShiftFactorPW = static_cast<float>(ratio);
  v.WcShiftFactor = PhaseIncrement(ratio);
  v.WVolEnv.Sustain = 1;
  v.WVolEnv.Release = 441;
  v.WVolEnv.ReleaseStep = -1;
  v.WVolEnv.ReleaseStepS = 1.0f / 441;
  v.WModEnv.Sustain = 1;
  v.WdelayVibLFO = v.WdelayModLFO = 1u << 30;
  v.WFilterFc = v.WFilterFc0 = kMaxFilterFc;
  SelectFilterRows(v, 0);
  // c = 1, r = 0 passes the interpolated value through unchanged.
  v.WlpFilter.c = 1;
  v.WlpFilter.r = 0;
  v.WLpan = v.WRpan = 0.5f;
  v.WVolumeL = v.WVolumeR = 1;
  return v;
}

// A note-on with its voice records, owned by the test.
struct TestNote {
  TrackDataRec event;
  std::unique_ptr<TNoteData> nd = std::make_unique<TNoteData>();

  TestNote(int chnl, int key, std::initializer_list<WNoteWaveRec> voices) {
    event.Ctrl = kNoteOn;
    event.Chnl = static_cast<int8_t>(chnl);
    event.Note = static_cast<uint8_t>(key);
    event.Vel = 100;
    event.ND = nd.get();
    for (const auto& v : voices) nd->WTRz[nd->nWTRz++] = v;
    nd->dWTRz = nd->nWTRz;
    nd->WKeyState = KEY_DOWN;
    nd->SoundingKey = static_cast<uint8_t>(key);
  }
  WNoteWaveRec& voice(int i = 0) { return nd->WTRz[i]; }
};

// One piece rendered into fresh buffers.
struct Rendered {
  std::vector<float> L, R;
  bool finished = false;
};
Rendered RenderPiece(TestNote& note, int frames, float voiceEndLevel = 0.05f);

// Two renders of the same music agree sample by sample within `tolerance`, and are not silence:
// the first one's energy is above `minEnergy`.
inline void ExpectSameSound(const std::vector<float>& a, const std::vector<float>& b, double tolerance,
                            double minEnergy) {
  ASSERT_EQ(a.size(), b.size());
  double energy = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_NEAR(b[i], a[i], tolerance) << i;
    energy += a[i] * a[i];
  }
  EXPECT_GT(energy, minEnergy);
}

// The render threads' channel state as after a full reset, and no workers (the values of the
// engine object come fresh with each test's TEngine).
void ResetEngine();

}  // namespace sv::test
