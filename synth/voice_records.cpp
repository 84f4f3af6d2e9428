/*
 * Keeps a voice's derived values in step with its fields: the phase increment with the pitch
 * factors, the filter coefficients with cutoff and resonance, the length and loop with the loaded
 * frames.
 */
#include "synth/voice_records.h"

#include <algorithm>
#include <cmath>


namespace sv {

void UpdateVoicePitch(WNoteWaveRec& v) {
  v.WShiftFactorPW = v.WShiftFactor0 * v.WTuneFactor * v.WBendFactor * v.WFineModFactor;
  v.WcShiftFactor = PhaseIncrement(static_cast<double>(v.WShiftFactorPW) * v.WPortamentoFactor);
}

int32_t ZonePitchCents(const WNoteWaveRec& v, int key) {
  return RoundHalfEven(100 * (static_cast<double>(v.WscaleTuning) * (key - v.WOriginKey) + v.WKeyShift));
}

void SetFilterCoefficients(WNoteWaveRec& v, int fc) {
  // A voice without rows first takes them from its own resonance, ten units to a row.
  if (v.WFilter_c == nullptr || v.WFilter_r == nullptr) SelectFilterRows(v, v.WlpFilterQ / 10);
  const auto k = static_cast<size_t>(std::clamp(fc, kMinFilterFc, kMaxFilterFc) - kMinFilterFc);
  v.WlpFilter.c = (*v.WFilter_c)[k];
  v.WlpFilter.r = (*v.WFilter_r)[k];
}

void SelectFilterRows(WNoteWaveRec& v, int row) {
  const auto j = static_cast<size_t>(std::clamp(row, 0, kFilterRows - 1));
  v.WFilter_c = &FilterCoefC[j];
  v.WFilter_r = &FilterCoefR[j];
}

void ReleaseModulatorArrays(TNoteData& nd) {
  for (auto& v : nd.WTRz) TPCCModulatorArray().swap(v.CCModulatorArr);
}

void ClampVoiceToSample(WNoteWaveRec& v) {
  const uint32_t frames = v.Wave.L == nullptr ? 0 : v.Wave.Frames;
  v.WSize = std::min(v.WSize, frames);
  if (v.WLoopType == 0) return;
  const auto last = static_cast<int64_t>(frames) - 1;
  v.WELoop = static_cast<int32_t>(std::min<int64_t>(v.WELoop, last));
  // The loop start is not moved: with 1000 frames, a loop from 1000 to 1199 is cut to end at 999
  // and then dropped.
  if (v.WSLoop < 0 || v.WELoop < 0 || v.WSLoop > v.WELoop) v.WLoopType = 0;
}

}  // namespace sv
