/*
 * Turns MIDI controller, pressure and pitch-wheel events into channel state and applies changes to
 * notes already sounding. HandleController records each valid value, offers those outside the
 * engine's own list to the modulators, and otherwise switches on the number. Data entry works in
 * stages: parameter numbers and data bytes fill arrays that ApplyRpnData reads back. Volume,
 * expression, pan and pressure move by ramps while notes sound and jump otherwise. Releases and
 * cuts come in two parts: ReleaseNote and CutNote choose a key state for ChangeKeyState, while
 * ReleaseVoices and CutVoices set the envelopes.
 */
#include "synth/controllers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/rounding.h"
#include "synth/effects/chorus.h"
#include "synth/modulators.h"
#include "synth/workers.h"

namespace sv {

ChannelArray<bool> ChnlSustain{};
ChannelArray<bool> ChnlPortaOn{};
ChannelArray<uint8_t> ChnlPortaTime{};
ChannelArray<float> ChnlPortaRate{};
ChannelArray<uint8_t> ChnlPortaLastNote{};
ChannelArray<uint8_t> ChnlPortaControl{};
ChannelArray<float> ChnlBendRange{};
ChannelArray<float> ChnlPitchWheel{};
ChannelArray<uint8_t> ChnlRpnLsb{}, ChnlRpnMsb{}, ChnlNrpnLsb{}, ChnlNrpnMsb{}, ChnlDataMsb{}, ChnlDataLsb{};
ChannelArray<int8_t> ChnlCoarseTune{};
ChannelArray<float> ChnlFineTune{};
ChannelArray<uint16_t> ChnlNrpnCutoff{}, ChnlNrpnResonance{};
ChannelArray<TControllerRamp> ChnlVolumeRamp{}, ChnlExpressionRamp{}, ChnlPressureRamp{};
ChannelArray<TPanRamp> ChnlPanRamp{};
std::array<std::array<TKeyPressureRamp, 128>, kMidiChannels> KeyPressure{};
std::array<TLastControllerValue, 128> LastControllerValue{};
ChannelAtomics<uint8_t> ChnlBank{};

namespace {

// Marks a parameter number, data byte or NRPN value not received yet; 255 lies above the 0 to 127
// of MIDI data.
constexpr uint8_t kNone = 255;
constexpr int kNrpnMsb = 127, kNrpnCutoffLsb = 21, kNrpnResonanceLsb = 22;

// The channel state comes up as after a full reset, so that the engine works before the first run.
const bool channelStateReady = [] {
  ResetChannelControllers(-1);
  return true;
}();

bool ValidChannel(int chnl) { return chnl >= 0 && chnl < kMidiChannels; }

// The release continues from the current level: the table position is the first entry at or below it.
void SeekReleasePosition(WNoteWaveRec& v) {
  v.WModEnvIx = 0;
  v.WVolEnvIx = 0;
  // Without a positive step the table is not searched; this is the case when CutVoices sets
  // ReleaseStep to -1 for a straight fade.
  if (v.WVolEnv.ReleaseStep <= 0) return;
  v.WVolEnv.CountStep = EntryCountdown(v.WVolEnv.ReleaseStep);
  while (DecayTable[v.WVolEnvIx] > v.WVolEnv.Envelop && v.WVolEnvIx <= kDecayTableSize - 2) ++v.WVolEnvIx;
}

// A ramp of about 0.001 per sample from the current value towards the target.
uint16_t RampSteps(float diff) {
  // A change of 0.25 takes 250 steps; the cap keeps large changes from wrapping in 16 bits.
  return static_cast<uint16_t>(std::min(std::abs(RoundHalfEven(diff / 0.001)), 65535));
}

}  // namespace

// For 0 to 127 these are the numbers of IsExcludedController, so the two lists must change
// together: a controller listed here is not offered to the modulators, and one listed there is not
// collected as a source.
bool IsEngineController(int ctrl) {
  return ctrl == 0 || (ctrl >= 5 && ctrl <= 8) || ctrl == 10 || ctrl == 11 || (ctrl >= 32 && ctrl <= 63) ||
         ctrl == 65 || ctrl == 84 || (ctrl >= 98 && ctrl <= 101) || ctrl >= 120;
}

float PortamentoRate(int v) {
  if (v == 0) return 0;
  const double x = v;
  return static_cast<float>(4.31112e-10 * std::pow(x, 5) - 9.972381e-8 * std::pow(x, 4) +
                            8.322291e-6 * std::pow(x, 3) - 0.0002770453 * x * x + 0.003362591 * x);
}

bool HandleController(const TChannelControls& channels, const TrackDataRec& event) {
  return HandleController(channels, event.Chnl, event.Note, event.Vel);
}

bool HandleController(const TChannelControls& channels, int chnl, int ctrl, int value) {
  // True also stands for ignored input; false means that the modulators took the controller.
  if (!ValidChannel(chnl) || ctrl < 0 || ctrl > 127) return true;
  value = std::clamp(value, 0, 255);
  // Controller modulators read these; every engine thread that handles controllers records them.
  LastControllerValue[ctrl] = {static_cast<uint8_t>(chnl), static_cast<uint8_t>(std::min(value, 127))};
  if (!IsEngineController(ctrl) && ControllerToModulators(chnl, ctrl, value)) return false;

  const auto byteValue = static_cast<uint8_t>(value);
  switch (ctrl) {
    case 0:
      if (chnl != kDrumChannel) ChnlBank[chnl] = byteValue;
      break;
    case 5:
      ChnlPortaTime[chnl] = byteValue;
      ChnlPortaRate[chnl] = PortamentoRate(std::min(value, 127));
      break;
    case 6:
      ChnlDataMsb[chnl] = byteValue;
      ApplyRpnData(chnl);
      break;
    case 38:
      ChnlDataLsb[chnl] = byteValue;
      if (ChnlNrpnMsb[chnl] == kNrpnMsb && ChnlNrpnLsb[chnl] == kNrpnCutoffLsb) {
        // The byte was a cutoff; left standing, it would become the low byte of a fine tune
        // applied later.
        ChnlDataLsb[chnl] = 0;
        ApplyNrpnCutoffToChannel(chnl, value);
      } else if (ChnlNrpnMsb[chnl] == kNrpnMsb && ChnlNrpnLsb[chnl] == kNrpnResonanceLsb) {
        ChnlDataLsb[chnl] = 0;
        ApplyNrpnResonanceToChannel(chnl, value);
      } else {
        ApplyRpnData(chnl);
      }
      break;
    case 7:
      // The square of value/127: 64 gives about 0.254 and 127 gives 1.
      SetControllerRamp(ChnlVolumeRamp[chnl], chnl, byteValue, static_cast<float>(value * value / 16129.0), false);
      break;
    case 11:
      SetControllerRamp(ChnlExpressionRamp[chnl], chnl, byteValue, static_cast<float>(value * value / 16129.0), false);
      break;
    case 8:
    case 10:
      SetChannelPan(chnl, byteValue, false);
      break;
    case 64:
      ChnlSustain[chnl] = value >= 64;
      if (!ChnlSustain[chnl]) ReleaseChannelNotes(chnl, true);
      break;
    case 65:
      ChnlPortaOn[chnl] = value > 64;
      break;
    case 84:
      ChnlPortaControl[chnl] = byteValue;
      break;
    case 91:
      ChnlReverbLevel[chnl] = value / 256.0f;
      break;
    case 93: {
      const float level = value / 127.0f;
      // Stored before the switch is read, while SetMidiChorusControl sets the switch before it
      // reads the level. With either order turned round, a level arriving at that moment could be
      // missed by both.
      ChnlChorusLevel[chnl] = level;
      if (channels.UseMIDIChorus) SetMidiChorusLevel(chnl, level);
      break;
    }
    case 98: ChnlNrpnLsb[chnl] = byteValue; break;
    case 99: ChnlNrpnMsb[chnl] = byteValue; break;
    case 100:
      ChnlRpnLsb[chnl] = byteValue;
      ApplyRpnData(chnl);
      break;
    case 101:
      ChnlRpnMsb[chnl] = byteValue;
      ApplyRpnData(chnl);
      break;
    case 120:
      ReleaseChannelNotes(chnl, false);
      break;
    case 121: {
      // The reset lifts the pedal: the notes whose keys are up go into their release with it.
      const bool pedalDown = ChnlSustain[chnl];
      ResetChannelControllers(chnl);
      if (pedalDown) ReleaseChannelNotes(chnl, true);
      break;
    }
    default:
      break;
  }
  return true;
}

void ApplyRpnData(int chnl) {
  if (ChnlRpnLsb[chnl] == kNone || ChnlRpnMsb[chnl] == kNone) return;
  const int param = ChnlRpnLsb[chnl] > 0 ? ChnlRpnMsb[chnl] * 128 + ChnlRpnLsb[chnl] : 0;
  const int msb = ChnlDataMsb[chnl];
  switch (param) {
    case 0:
      // A range of 2 semitones is stored as 2/127, as in the reset; the limit of 24 also turns
      // away kNone.
      if (msb <= 24) ChnlBendRange[chnl] = msb / 127.0f;
      break;
    case 1:
      if (msb != kNone) {
        const int lsb = ChnlDataLsb[chnl] < kNone ? ChnlDataLsb[chnl] : 0;
        // The centre, 64 and 0, gives 0 cents and a factor of 1; 0 and 0 gives -100 cents, a
        // factor of about 0.944.
        const double cents = (msb * 128 + lsb - 8192) * 100.0 / 8192;
        ChnlFineTune[chnl] = static_cast<float>(std::exp2(cents / 1200));
      }
      break;
    case 2:
      if (msb != kNone) {
        if (msb >= 40 && msb <= 88) ChnlCoarseTune[chnl] = static_cast<int8_t>(msb - 64);
        // The data byte is used up, so another call for the same parameter does not set the tuning
        // again.
        ChnlDataMsb[chnl] = kNone;
      }
      break;
    default:
      break;
  }
}

void ApplyNrpnCutoffToChannel(int chnl, int value) {
  ChnlNrpnCutoff[chnl] = static_cast<uint16_t>(value);
  ForEachSoundingNote(chnl, [&](TrackDataRec& e) { ApplyNrpnCutoff(*e.ND, chnl); });
}

void ApplyNrpnResonanceToChannel(int chnl, int value) {
  ChnlNrpnResonance[chnl] = static_cast<uint16_t>(value);
  ForEachSoundingNote(chnl, [&](TrackDataRec& e) { ApplyNrpnResonance(*e.ND, chnl); });
}

void ApplyNrpnCutoff(TNoteData& nd, int chnl) {
  const int v = ChnlNrpnCutoff[chnl];
  // Values above 127, among them the kNone of a reset, leave the filter fully open. Before the
  // clamp, 0 gives 104.93 Hz, or 4418 cents above 8.176 Hz, and 127 gives about 7462 Hz, or 11801
  // cents.
  int fc = kMaxFilterFc;
  if (v <= 127)
    fc = std::clamp(RoundHalfEven(1200 * std::log2(104.93 * std::pow(2.718282, 0.033577 * v) / 8.175999641418457)),
                    kMinFilterFc, kMaxFilterFc);
  for (int i = 0; i < nd.nWTRz; ++i) {
    auto& w = nd.WTRz[i];
    w.WModEnvToFilterFc = 0;
    w.WModLFOToFilterFc = 0;
    w.WFilterFc = w.WFilterFc0 = static_cast<uint16_t>(fc);
    SetFilterCoefficients(w, fc);
    w.WlpFilter.defined = fc < kMaxFilterFc;
  }
}

void ApplyNrpnResonance(TNoteData& nd, int chnl) {
  const double v = ChnlNrpnResonance[chnl];
  // lo is the resonance at 0 Hz and hi the one at 20 kHz, with a straight line between. For 64
  // they are about 166.3 and 68.3, so a cutoff of 10 kHz gives 117 and table row 12.
  const double lo = 1.906 * v + 44.28;
  const double hi = v * (0.00631 * v + 0.719) - 3.605;
  for (int i = 0; i < nd.nWTRz; ++i) {
    auto& w = nd.WTRz[i];
    // The result depends on each voice's cutoff, so a new cutoff must be applied before the
    // resonance.
    if (w.WFilterFc < kMinFilterFc || w.WFilterFc >= kMaxFilterFc) continue;
    const double f = 8.175999641418457 * std::exp2(w.WFilterFc / 1200.0);
    // The formula goes below 0 near 20 kHz for small values; the stored resonance stays in 0..960.
    const int q = std::clamp(RoundHalfEven(lo + f * (hi - lo) / 20000), 0, 960);
    w.WlpFilterQ = w.WlpFilterQ0 = static_cast<uint16_t>(q);
    const int row = RoundHalfEven(q / 10.0);
    SelectFilterRows(w, row);
    SetFilterCoefficients(w, w.WFilterFc);
    w.WlpFilter.defined = w.WFilterFc < kMaxFilterFc;
    // A higher resonance lowers the level: row 12 gives a gain of about 0.946.
    w.WlpFilter.Gain = static_cast<float>(std::pow(1.0046158, -row));
  }
}

void SetControllerRamp(TControllerRamp& ramp, int chnl, uint8_t ccValue, float gain, bool force) {
  if (!force && ramp.CCValue == ccValue) return;
  // With force the query for sounding notes is skipped and the value set at once, as the reset
  // needs.
  if (force || !ChannelHasSoundingNote(chnl)) {
    ramp.Active = false;
    ramp.CCValue = ccValue;
    ramp.Value = gain;
    return;
  }
  // Current minus target, because the ramp subtracts Step from the value. From 1 to 0.254 this
  // makes 746 steps; a new target during a ramp starts from the value reached.
  const float diff = ramp.Value - gain;
  const uint16_t steps = RampSteps(diff);
  ramp.Steps = steps;
  ramp.CCValue = ccValue;
  ramp.Count = 1;
  ramp.Active = steps > 1;
  if (steps > 1)
    ramp.Step = diff / steps;
  else
    ramp.Value = gain;
}

void SetChannelPan(int chnl, uint8_t value, bool force) {
  auto& pan = ChnlPanRamp[chnl];
  if (!force && pan.RawValue == value) return;
  pan.RawValue = value;
  const uint8_t v = value > 127 ? 127 : value;
  const float target = (v - 64) * 0.0078125f;
  if (force || !ChannelHasSoundingNote(chnl)) {
    pan.Active = false;
    pan.CCValue = v;
    pan.Pan = target;
  } else {
    const float diff = pan.Pan - target;
    const uint16_t steps = RampSteps(diff);
    pan.Steps = steps;
    pan.CCValue = v;
    pan.Count = 1;
    pan.Active = steps > 1;
    if (steps < 2)
      pan.Pan = target;
    else
      pan.Step = diff / steps;
  }
  // The gains follow the pan as it is now, not the target. A pan of -0.5 gives 1 on the left and 0
  // on the right, a pan of 0 gives 0.5 on both sides.
  pan.LGain = 0.5f - pan.Pan;
  pan.RGain = 1 - pan.LGain;
}

void SetChannelPressure(int chnl, int value) {
  // The ramp's CCValue holds this percentage, not the pressure: 0 gives 110, 1 gives 51 and 127
  // gives 126. No pressure up to 127 yields the 127 of a reset, so the first one after it is not
  // taken for a repeat.
  const int c = value > 0 ? RoundHalfEven(0.6 * value) + 50 : 110;
  SetControllerRamp(ChnlPressureRamp[chnl], chnl, static_cast<uint8_t>(c), c / 100.0f, false);
}

void SetPitchWheel(int chnl, int bend) {
  ChnlPitchWheel[chnl] = (std::clamp(bend, -8192, 8191) + 8192) / 16384.0f;
  ApplyPitchBend(chnl);
}

void ApplyPitchBend(int chnl) {
  ForEachSoundingNote(chnl, [&](TrackDataRec& e) {
    for (int i = 0; i < e.ND->nWTRz; ++i) {
      auto& v = e.ND->WTRz[i];
      v.WBendFactor = PitchWheelFactor(v, chnl);
      UpdateVoicePitch(v);
    }
  });
}

void SetKeyPressure(int chnl, int key, int value) {
  if (!ValidChannel(chnl) || key < 0 || key > 127) return;
  auto& kp = KeyPressure[chnl][key];
  const auto target = static_cast<float>(value * value / 16129.0);
  kp.Target = target;
  kp.Step = 0;
  kp.Count = 0;
  if (target == kp.Current) return;
  // Target minus current, the opposite of the controller ramps, because AdvanceKeyPressure adds
  // Step.
  const float diff = target - kp.Current;
  const uint16_t steps = RampSteps(diff);
  bool sounding = false;
  if (steps > 2)
    ForEachSoundingNote(chnl, [&](const TrackDataRec& e) { return !sounding && e.Note == key; },
                        [&](TrackDataRec&) { sounding = true; });
  if (sounding) {
    kp.Step = diff / steps;
    kp.Count = steps;
  } else {
    kp.Current = kp.Target;
  }
}

void AdvanceKeyPressure(int samples) {
  for (auto& channel : KeyPressure)
    for (auto& kp : channel) {
      if (kp.Count == 0) continue;
      // With 250 steps and blocks of 64 samples, Count runs 250, 186, 122, 58; the fourth block
      // lands exactly on Target, free of summed rounding errors.
      if (samples < kp.Count) {
        kp.Current += samples * kp.Step;
        kp.Count = static_cast<uint16_t>(kp.Count - samples);
      } else {
        kp.Step = 0;
        kp.Count = 0;
        kp.Current = kp.Target;
      }
    }
}

void SettleChannelRamps() {
  // A ramp takes Step off its value once a sample until Count reaches Steps: Steps - Count + 1 more.
  auto settle = [](auto& value, const auto& ramp) {
    value -= ramp.Step * static_cast<float>(ramp.Steps - ramp.Count + 1);
  };
  for (int c = 0; c < kMidiChannels; ++c) {
    for (TControllerRamp* r : {&ChnlVolumeRamp[c], &ChnlExpressionRamp[c], &ChnlPressureRamp[c]}) {
      if (!r->Active) continue;
      settle(r->Value, *r);
      // Summed rounding may end slightly below zero, which would turn the gain negative.
      r->Value = std::max(r->Value, 0.0f);
      r->Active = false;
    }
    TPanRamp& pan = ChnlPanRamp[c];
    if (pan.Active) {
      settle(pan.Pan, pan);
      pan.LGain = 0.5f - pan.Pan;
      pan.RGain = 1 - pan.LGain;
      pan.Active = false;
    }
  }
  // More samples than a 16-bit Count can hold, so each key ramp ends on its target.
  AdvanceKeyPressure(std::numeric_limits<int>::max());
}

void ReleaseNote(TNoteData& nd, int chnl, bool useSustain) {
  if (nd.nWTRz < 1 || nd.WKeyState == KEY_UP || nd.WKeyState == KEY_CUT) return;
  // Only a key still down can go into hold; a note already held is released even with the pedal
  // down.
  const bool hold = nd.WKeyState == KEY_DOWN && useSustain && ValidChannel(chnl) && ChnlSustain[chnl];
  ChangeKeyState(nd, hold ? KEY_HOLD : KEY_UP, TKeyChangeKind::Release);
}

void ReleaseVoices(TNoteData& nd) {
  for (int i = 0; i < nd.nWTRz; ++i) {
    auto& v = nd.WTRz[i];
    if (nd.WCount == 0) v.WVolEnv.Envelop = 1;  // released before it sounded: release from full level
    SeekReleasePosition(v);
  }
}

void CutNote(TNoteData& nd, int chnl, bool fast) {
  if (nd.nWTRz < 1 || nd.WKeyState == KEY_UP || nd.WKeyState == KEY_CUT) return;
  if (!fast) {
    ReleaseNote(nd, chnl, false);
    return;
  }
  ChangeKeyState(nd, KEY_CUT, TKeyChangeKind::Cut);
}

void CutVoices(TNoteData& nd) {
  // A cut lasts at most 0.2 seconds, 8820 samples at 44100 Hz; voices with a shorter release keep
  // it.
  const int32_t n = RoundHalfEven(0.2 * SampleRate);
  for (int i = 0; i < nd.nWTRz; ++i) {
    auto& env = nd.WTRz[i].WVolEnv;
    if (env.Release > static_cast<uint32_t>(n)) {
      env.ReleaseStep = RoundHalfEven(static_cast<double>(n) / DecayTableEnd);
      // With 2 samples or fewer per table entry, the table gives way to a straight fade of 1/n a
      // sample.
      if (env.ReleaseStep <= 2) {
        env.ReleaseStepS = 1.0f / n;
        env.ReleaseStep = -1;
      } else {
        env.ReleaseStepS = 0;
      }
      env.Release = static_cast<uint32_t>(n);
    }
    SeekReleasePosition(nd.WTRz[i]);
  }
}

// Releases and cuts wait for the notes' rendering: the notes need not be brought up to date.
void ReleaseChannelNotes(int chnl, bool heldOnly) {
  ForEachListedNote(chnl, [&](TrackDataRec& e) {
    const TKeyStates ks = e.ND->WKeyState;
    // Passing false keeps a pedal that is still down from turning the release into another hold.
    if (ks == KEY_HOLD || (!heldOnly && ks == KEY_DOWN)) ReleaseNote(*e.ND, e.Chnl, false);
  });
}

void CutExclusiveClass(int cls, int chnl) {
  ForEachListedNote(chnl, [&](TrackDataRec& e) {
    // This matches every listed note of the class, so a new note of that class must be listed
    // after this call or it is cut too.
    if (e.ND->WExclusiveClass == cls) CutNote(*e.ND, chnl, true);
  });
}

void ResetChannelControllers(int chnl) {
  const bool full = chnl < 0;
  const int first = full ? 0 : chnl, last = full ? kMidiChannels - 1 : chnl;
  if (!full && !ValidChannel(chnl)) return;
  for (int c = first; c <= last; ++c) {
    ChnlPortaLastNote[c] = 0;
    SetControllerRamp(ChnlPressureRamp[c], c, 127, 1.0f, true);
    SetControllerRamp(ChnlExpressionRamp[c], c, 127, 1.0f, true);
    // Controller 121 resets one channel and leaves its volume and pan alone.
    if (full) {
      SetControllerRamp(ChnlVolumeRamp[c], c, 127, 1.0f, true);
      SetChannelPan(c, 64, true);
    }
    ChnlSustain[c] = false;
    ChnlPortaOn[c] = false;
    ChnlPortaTime[c] = 0;
    ChnlPortaRate[c] = 0;
    ChnlPortaControl[c] = 0;
    ChnlBendRange[c] = 2.0f / 127;
    ChnlPitchWheel[c] = 0.5f;
    ChnlRpnLsb[c] = ChnlRpnMsb[c] = ChnlNrpnLsb[c] = ChnlNrpnMsb[c] = kNone;
    ChnlDataMsb[c] = ChnlDataLsb[c] = kNone;
    ChnlCoarseTune[c] = 0;
    ChnlFineTune[c] = 1;
    ChnlNrpnCutoff[c] = ChnlNrpnResonance[c] = kNone;
    KeyPressure[c].fill(TKeyPressureRamp{});
    ChnlBank[c] = 0;
    ChnlReverbLevel[c] = 0;
    ChnlChorusLevel[c] = 0;
  }
  // The loop may just have set the drum channel's bank to 0, so this must follow it; bank select
  // does not change that channel either.
  ChnlBank[kDrumChannel] = 128;
}

void SetMidiChorusControl(TChannelControls& channels, bool on) {
  channels.UseMIDIChorus = on;
  if (!on) return;
  for (int c = 0; c < kMidiChannels; ++c) {
    float level = ChnlChorusLevel[c];
    // Channels at level 0 are passed over and keep the mix they have.
    if (!(level > 0)) continue;
    // A CC93 that the render thread takes meanwhile sets the mix itself (the switch is on by then);
    // the mix ends on the level last set, not on the one read here.
    for (;;) {
      SetMidiChorusLevel(c, level);
      const float now = ChnlChorusLevel[c];
      if (now == level) break;
      level = now;
    }
  }
}

void SetMidiReverbControl(TChannelControls& channels, bool on) { channels.UseMIDIReverb = on; }

}  // namespace sv
