/*
 * Turns a note into voices by matching its key and velocity against a preset's zones and then the
 * zones of the instrument behind each match. CreateWave clears the note's record, merges the
 * global zones into the matching ones and hands the pair to FillVoice, which fills one voice slot.
 * The Fill helpers read generators through ZonePair and write fields that later steps read, so
 * their order matters: the sample before its range, the root key before the pitch, the modulators
 * before the final cutoff.
 */
#include "synth/voice_builder.h"

#include <algorithm>
#include <cmath>

#include "common/debug_out.h"
#include "common/rounding.h"
#include "soundfont/zone_queries.h"
#include "synth/engine.h"
#include "synth/engine_state.h"
#include "synth/modulators.h"
#include "synth/sf2_preset_zones.h"

namespace sv {

namespace {

constexpr int kGenVelocity = 47, kGenSampleModes = 54, kGenScaleTuning = 56, kGenExclusiveClass = 57,
              kGenRootKey = 58;

// An instrument's global zone does not pass these four on: only a zone's own loop offsets apply to
// its sample.
bool IsLoopAddressGen(int gen) { return gen == 2 || gen == 3 || gen == 45 || gen == 50; }

// The low byte is the lower bound and the high byte the upper, both included: 0x7F00 accepts 0 to
// 127.
bool InPackedRange(int16_t packed, int value) {
  const int lo = packed & 0xFF, hi = (packed >> 8) & 0xFF;
  return value >= lo && value <= hi;
}

double Seconds(int timecents) { return std::exp2(timecents / 1200.0); }

// The generators of one zone pair: the instrument zone's value (or the default) plus the preset
// zone's, clamped to the generator's range.
struct ZonePair {
  const TGenSlots& preset;
  const TGenSlots& inst;

  int Gen(int n) const {
    int x = inst[n].IsSet ? inst[n].Value : GenLimits[n].Def;
    if (preset[n].IsSet) x += preset[n].Value;
    LimitGenAmount(n, x);
    return x;
  }
  bool IsSet(int n) const { return inst[n].IsSet || preset[n].IsSet; }
  // The instrument zone's value alone, or 0 when unset. The sample offsets use it, so a preset
  // zone cannot move them.
  int Slot(int n) const { return inst[n].IsSet ? inst[n].Value : 0; }
  // A time generator plus its key-number scaling (per key below 60), clamped again.
  int KeyScaled(int gen, int keyGen, int key) const {
    int x = Gen(gen);
    if (IsSet(keyGen)) {
      // At key 72 a scaling of 100 adds 100 * (60 - 72) = -1200 timecents, which halves the time.
      x += Gen(keyGen) * (60 - key);
      LimitGenAmount(gen, x);
    }
    return x;
  }
};

uint32_t Samples(double seconds) {
  return static_cast<uint32_t>(std::max(0, RoundHalfEven(SampleRate * seconds)));
}

// Delays of the builder: 0 timecents is one second; below the threshold nothing.
uint32_t BuilderDelay(int x, double threshold) {
  if (x == 0) return Samples(1);
  const double t = Seconds(x);
  return t < threshold ? 0 : Samples(t);
}

// Needs env.Delay set, since Attack is an end point counted from note start, and n above zero,
// since the linear case divides by it. Above 50 ms a table is stepped every n / 500 samples: 44100
// samples give a step of 88. Otherwise the step of -1 selects a linear rise.
template <typename Env>
void BuilderAttack(Env& env, double n) {
  const double R = SampleRate;
  env.Attack = env.Delay + static_cast<uint32_t>(RoundHalfEven(n));
  if (n > 0.05 * R) {
    env.AttackStep = Truncate(n / 500);
    env.CountStep = 0;
    env.AttackStepS = 0;
  } else {
    env.AttackStep = -1;
    env.AttackStepS = static_cast<float>(1 / n);
  }
}

void FillVolumeEnvelope(WNoteWaveRec& v, const ZonePair& g, int key) {
  const double R = SampleRate;
  TEnvelope& env = v.WVolEnv;
  env.iDelay = static_cast<int16_t>(g.Gen(33));
  env.Delay = BuilderDelay(env.iDelay, 0.005);

  const int a = g.Gen(34);
  env.iAttack = static_cast<int16_t>(a);
  const double n = a < -11999 ? 0.001 * R : R * (a == 0 ? 1.0 : std::max(Seconds(a), 0.005));
  BuilderAttack(env, n);

  const int s = g.Gen(37);
  env.iSustain = static_cast<int16_t>(s);
  env.Sustain = s == 0 ? 1.0f : static_cast<float>(std::pow(1.011579454, -s));

  int h = g.KeyScaled(35, 39, key);
  env.iHold = static_cast<int16_t>(h);
  env.Hold = env.Attack;
  if (h >= -11999) {
    if (h > 32766) h = 0;
    double t = h == 0 ? 1.0 : Seconds(h);
    if (t < 0.001) t = 0;
    if (t > 0) env.Hold += Samples(t);
  }

  const int d = g.KeyScaled(36, 40, key);
  env.iDecay = static_cast<int16_t>(d);
  const double td = d < -11999 ? 0.005 : std::max(Seconds(d), 0.005);
  // x is the number of samples per decay table entry. Below one, the stored value turns negative
  // and counts entries per sample instead: 0.25 becomes -4.
  const double x = R * std::min(td, 40.0) / std::max<int>(DecayTableEnd, 1);
  env.DecayStep = x >= 1 ? RoundHalfEven(x) : -RoundHalfEven(1 / x);

  const int r = g.Gen(38);
  env.iRelease = static_cast<int16_t>(r);
  const double tr = std::clamp(r == -12000 ? 0.01 : r == 0 ? 1.0 : Seconds(r), 0.01, 10.0);
  const double nr = R * tr;
  env.ReleaseStep = Truncate(nr / std::max<int>(DecayTableEnd, 1));
  env.ReleaseStepS = 0;
  // The step was truncated, so 2.9 samples per entry count as 2 and the release turns linear,
  // falling by 1 / nr per sample.
  if (env.ReleaseStep < 3) {
    env.ReleaseStepS = static_cast<float>(1 / nr);
    env.ReleaseStep = -1;
  }
  env.Release = static_cast<uint32_t>(RoundHalfEven(nr));
}

void FillModEnvelope(WNoteWaveRec& v, const ZonePair& g, int key) {
  const double R = SampleRate;
  TModEnvelope& env = v.WModEnv;
  env.iDelay = static_cast<int16_t>(g.Gen(25));
  env.Delay = BuilderDelay(env.iDelay, 0.001);

  const int a = g.Gen(26);
  env.iAttack = static_cast<int16_t>(a);
  const double t = a < -11999 ? 0.005 : a == 0 ? 1.0 : std::max(Seconds(a), 0.005);
  BuilderAttack(env, R * t);
  v.WVolEnv.CountStep = 0;

  const int h = g.KeyScaled(27, 31, key);
  env.iHold = static_cast<int16_t>(h);
  env.Hold = env.Attack + (h >= -11999 ? Samples(h == 0 ? 1.0 : Seconds(h)) : 0);

  const int s = g.Gen(29);
  env.iSustain = static_cast<int16_t>(s);
  env.Sustain = s <= 0 ? 1.0f : s < 1000 ? 1 - s / 1000.0f : 0.0f;

  const int d = g.KeyScaled(28, 32, key);
  env.iDecay = static_cast<int16_t>(d);
  // The decrement spans the full range from 1 to 0 in the decay time, so falling to a sustain of
  // 0.75 takes only a quarter of it.
  env.DecayDec = static_cast<float>(1 / ((d < -11999 ? 0.005 : std::max(Seconds(d), 0.005)) * R));

  const int r = g.Gen(30);
  env.iRelease = static_cast<int16_t>(r);
  const double tr = r == -12000 ? 0.005 : r == 0 ? 1.0 : Seconds(r);
  env.Release = Samples(tr);
  env.ReleaseDec = static_cast<float>(1 / (tr * R));
}

void FillSampleRange(WNoteWaveRec& v, const ZonePair& g, const TVoiceSample& sample) {
  const int64_t size = int64_t{sample.NumSamples} + g.Slot(1) + int64_t{32768} * g.Slot(12);
  v.WSize = static_cast<uint32_t>(std::clamp<int64_t>(size, 0, UINT32_MAX));
  v.WLoopType = static_cast<uint8_t>(g.inst[kGenSampleModes].IsSet ? g.inst[kGenSampleModes].Value : 0);
  if (v.WLoopType != 0) {
    int64_t s = int64_t{sample.Startloop} + g.Slot(2) + int64_t{32768} * g.Slot(45);
    int64_t e = int64_t{sample.Endloop} + g.Slot(3) + int64_t{32768} * g.Slot(50);
    e = std::min<int64_t>(e, sample.NumSamples);
    // A loop needs at least two frames. If the zone's offsets leave fewer, the sample's own points
    // are tried, and if these fail too the voice plays unlooped.
    if (e < s + 2) {
      s = sample.Startloop;
      e = sample.Endloop;
      if (e < s + 2) v.WLoopType = 0;
    }
    if (v.WLoopType != 0) {
      // e is one past the loop, WELoop its last frame: points 1000 and 1200 are stored as 1000 and
      // 1199. Negative points are clamped to -1 so that the check below still sees them.
      v.WELoop = static_cast<int32_t>(std::clamp<int64_t>(e - 1, -1, INT32_MAX));
      v.WSLoop = static_cast<int32_t>(std::clamp<int64_t>(s, -1, INT32_MAX));
      if (v.WELoop < 0 || v.WSLoop < 0) v.WLoopType = 0;
    }
  }
  // Whatever the zone says, playback and loop stay inside the loaded frames.
  ClampVoiceToSample(v);
}

void FillPitch(WNoteWaveRec& v, const ZonePair& g, const TVoiceSample& sample, int key) {
  v.WscaleTuning = g.inst[kGenScaleTuning].IsSet ? g.inst[kGenScaleTuning].Value / 100.0f : 1.0f;
  int root = g.inst[kGenRootKey].IsSet ? std::min<int>(g.inst[kGenRootKey].Value, 127) : sample.OriginalKey;
  root = std::max(root, 0);
  v.WOriginKey = static_cast<int16_t>(root);
  v.WKeyShift = static_cast<int16_t>(g.Gen(51));
  const int32_t cents = ZonePitchCents(v, key);
  v.WiCorrection = sample.Correction + g.Gen(52);
  // o is the inverse pitch ratio: 1200 cents above the root give 0.5. With a 22050 Hz sample and
  // 44100 Hz output WfSampleRate is 2, so WShiftFactor0 is 1. CreateWave has already ruled out a
  // sample rate of 0.
  const double o = (cents != 0 || v.WiCorrection != 0) ? std::exp2((-cents - v.WiCorrection) / 1200.0) : 1;
  v.WfSampleRate = static_cast<float>(static_cast<double>(SampleRate) / sample.SampleRate);
  v.WShiftFactor0 = static_cast<float>(1 / (o * v.WfSampleRate));
  v.WVolumeModLFOValue = 1;
  v.WcShiftFactor = PhaseIncrement(v.WShiftFactor0);
}

void FillVoice(WNoteWaveRec& v, const IPresetZones& preset, int z, int s, const ZonePair& g,
               const TVoiceSample& sample, const TrackDataRec& note, int key, int velocity) {
  // The sample comes first because FillSampleRange ends in ClampVoiceToSample, which measures
  // against Wave. With null data the voice ends up with WSize 0 and no loop.
  v.Wave.L = sample.Data;
  v.Wave.Frames = sample.Data != nullptr ? sample.Frames : 0;

  v.WLpan = v.WRpan = 0.5f;
  if (const int pan = g.Gen(kGenPan); pan != 0) {
    // The two sides sum to 1: a pan of 250 gives 0.25 left and 0.75 right.
    v.WLpan = std::clamp(0.5f - pan / 1000.0f, 0.0f, 1.0f);
    v.WRpan = 1 - v.WLpan;
  }
  FillSampleRange(v, g, sample);

  const int atten = g.Gen(48);
  v.WAttenuation0 = atten != 0 ? static_cast<float>(std::pow(1.011579454, -0.4 * std::max(atten, -250))) : 1.0f;

  FillVolumeEnvelope(v, g, key);

  v.WVibLFOToPitch = v.WiVibLFOToPitch = static_cast<int16_t>(g.Gen(6));
  v.WModLFOToPitch = v.WiModLFOToPitch = static_cast<int16_t>(g.Gen(5));
  v.WModLFOToFilterFc = v.WiModLFOToFilterFc = static_cast<int16_t>(g.Gen(10));
  v.WModLFOToVolume = v.WiModLFOToVolume = static_cast<int16_t>(g.Gen(13));
  v.WModEnvToFilterFc = v.WiModEnvToFilterFc = static_cast<int16_t>(g.Gen(11));
  v.WModEnvToPitch = v.WiModEnvToPitch = static_cast<int16_t>(g.Gen(7));

  v.WidelayVibLFO = static_cast<int16_t>(g.Gen(23));
  v.WdelayVibLFO = v.WidelayVibLFO == -12000 ? 0 : Samples(Seconds(v.WidelayVibLFO));
  v.WiVibLFOfactor = static_cast<int16_t>(g.Gen(24));
  v.WVibLFOfactor = LfoFactor(v.WiVibLFOfactor);
  v.WiModLFOfactor = static_cast<int16_t>(g.Gen(22));
  v.WModLFOfactor = LfoFactor(v.WiModLFOfactor);
  v.WidelayModLFO = static_cast<int16_t>(g.Gen(21));
  v.WdelayModLFO = v.WidelayModLFO >= -11999 ? Samples(Seconds(v.WidelayModLFO)) : 0;

  FillModEnvelope(v, g, key);

  v.WlpFilter = LP_FILTER{};
  const int q = g.Gen(9);
  if (q < 1) {
    v.WlpFilterQ = 0;
    v.WlpFilter.Gain = 1;
  } else {
    // The gain falls as resonance rises: 300 gives about 0.25. The limit of 960 matches the last
    // filter row, 96, after the division by 10 below.
    v.WlpFilterQ = static_cast<uint16_t>(std::min(q, 960));
    v.WlpFilter.Gain = static_cast<float>(std::pow(1.0046158, -v.WlpFilterQ));
  }
  v.WFilterFc = static_cast<uint16_t>(g.Gen(8));
  SelectFilterRows(v, v.WlpFilterQ / 10);

  FillPitch(v, g, sample, key);

  float gain = 1;
  const TPCCModulatorArray noteMods = preset.NoteModulators(z, s);
  // The modulators get the played key, not the transposed one, but the velocity a zone may have
  // forced. When the result is false, the velocity curve replaces whatever gain they left.
  const bool velocityToAttenuation =
      !noteMods.empty() && ApplyNoteModulators(v, noteMods, velocity, note.Note, gain);
  if (!velocityToAttenuation) gain = 1 - VelocityCurve[static_cast<size_t>(std::clamp(velocity, 0, 127))];
  gain = std::clamp(gain, 0.0f, 1.0f);
  v.WAttenuation0 *= gain;
  v.WAttenuation = v.WAttenuation0;

  v.WFilterFc = static_cast<uint16_t>(std::clamp<int>(v.WFilterFc, kMinFilterFc, kMaxFilterFc));
  v.WFilterFc0 = v.WFilterFc;
  v.WlpFilterQ0 = v.WlpFilterQ;
  v.WVolEnvIx = v.WModEnvIx = 0;
  v.WShiftFactorPW = v.WShiftFactor0;
  v.WlpFilter.defined = v.WFilterFc < 13400;
  SetFilterCoefficients(v, v.WFilterFc);

  v.CCModulatorArr = preset.ControllerModulators(z, s);
  const TPCCModulatorArray layerMods = preset.LayerModulators(z);
  v.CCModulatorArr.insert(v.CCModulatorArr.end(), layerMods.begin(), layerMods.end());
}

}  // namespace

int SoundingKey(const TChannelControls& channels, int chnl, int key) {
  // The range test guards the index into cPitch. Key 60 with a master of 2 and a strip of -12
  // sounds at 50.
  if (chnl == kDrumChannel || chnl < 0 || chnl >= kMidiChannels) return key;
  return key + channels.MasterPitch.load(std::memory_order_relaxed) +
         channels.cPitch[chnl].load(std::memory_order_relaxed);
}

uint8_t GlideSourceKey(const TChannelControls& channels, int chnl, int key) {
  return static_cast<uint8_t>(std::clamp(SoundingKey(channels, chnl, key), 0, 127));
}

int CreateWave(const TEngine& engine, TrackDataRec& note, bool loadSamples, const IPresetZones* preset,
               TNoteStore& store) {
  const int ch = note.Chnl;
  if (ch < 0 || ch >= kMidiChannels) return -1;
  const int key = SoundingKey(engine, ch, note.Note);
  if (key < 1 || key > 127) return -1;
  if (preset == nullptr) {
    DebugOutFmt("no preset %d", ch);
    return -1;
  }

  TNoteData& nd = *store.Acquire(note);
  // All slots are cleared because a reused record may hold more voices than this note will build.
  for (auto& v : nd.WTRz) v = WNoteWaveRec{};
  nd.WExclusiveClass = 0;
  nd.SoundingKey = static_cast<uint8_t>(key);
  // A local copy, since a zone can force it: velocity ranges of later zones are then tested
  // against the forced value, while note.Vel keeps the played one.
  int velocity = note.Vel;
  int count = 0;

  const TGenSlots& globalLayer = preset->LayerGens(0);
  for (int z = 1; z < preset->NumLayers() && count < kMaxVoices; ++z) {
    const TGenSlots& layer = preset->LayerGens(z);
    // A range set in the global layer plays no part in this match: an unset one falls back to the
    // default. The instrument side below does consult its global zone for velocity.
    const int16_t keyRange = layer[kGenKeyRange].IsSet ? layer[kGenKeyRange].Value : GenLimits[kGenKeyRange].Def;
    const int16_t velRange = layer[kGenVelRange].IsSet ? layer[kGenVelRange].Value : GenLimits[kGenVelRange].Def;
    if (!InPackedRange(keyRange, key) || !InPackedRange(velRange, velocity)) continue;
    TGenSlots presetGens = globalLayer;
    for (int n = 0; n < kNumGenerators; ++n)
      if (layer[n].IsSet) presetGens[n] = layer[n];

    const int splits = preset->NumSplits(z);
    if (splits < 2) continue;
    const TGenSlots& globalSplit = preset->SplitGens(z, 0);
    for (int s = 1; s < splits; ++s) {
      // The key and velocity first: a note matches a few of an instrument's many splits.
      const TGenSlots& ownGens = preset->SplitGens(z, s);
      const TGenSlot& velSlot = ownGens[kGenVelRange].IsSet ? ownGens[kGenVelRange] : globalSplit[kGenVelRange];
      const int16_t splitVel = velSlot.IsSet ? velSlot.Value : GenLimits[kGenVelRange].Def;
      if (key < preset->SplitKeyLo(z, s) || key > preset->SplitKeyHi(z, s) || !InPackedRange(splitVel, velocity))
        continue;
      TVoiceSample sample;
      // The first query does not load, so an unusable sample is skipped before its audio is
      // requested. A rate of 0 would become a divisor in FillPitch.
      if (!preset->SplitSample(z, s, false, sample) || sample.SampleType > 100 || sample.SampleRate == 0) continue;
      TGenSlots instGens = ownGens;
      for (int n = 0; n < kNumGenerators; ++n)
        if (!instGens[n].IsSet && globalSplit[n].IsSet && !IsLoopAddressGen(n)) instGens[n] = globalSplit[n];
      // The last matching zone with this generator sets the class for the whole note, even if its
      // audio then fails to load.
      if (instGens[kGenExclusiveClass].IsSet) nd.WExclusiveClass = static_cast<uint8_t>(instGens[kGenExclusiveClass].Value);
      if (loadSamples && (!preset->SplitSample(z, s, true, sample) || sample.Data == nullptr)) continue;
      if (count >= kMaxVoices) break;
      // A velocity generator forces the velocity of the rest of this note's building.
      if (instGens[kGenVelocity].IsSet) velocity = std::clamp<int>(instGens[kGenVelocity].Value, 0, 127);
      nd.VoicesWritten = std::max<int16_t>(nd.VoicesWritten, static_cast<int16_t>(count + 1));
      FillVoice(nd.WTRz[count], *preset, z, s, ZonePair{presetGens, instGens}, sample, note, key, velocity);
      ++count;
    }
  }
  if (count == 0)
    DebugOutFmt("CreateWave result=0 Note=%d in %.3d:%3.d %s", key, preset->Bank(), preset->Program(),
                preset->Name().c_str());
  nd.nWTRz = nd.dWTRz = static_cast<int16_t>(count);
  return count;
}

int CreateWave(const TEngine& engine, TrackDataRec& note, bool loadSamples, TNoteStore& store) {
  const int ch = note.Chnl;
  const RPresetData* preset =
      ch >= 0 && ch < kMidiChannels ? engine.SoundFonts.ChnlPresets[ch].load(std::memory_order_acquire) : nullptr;
  if (preset == nullptr) return CreateWave(engine, note, loadSamples, nullptr, store);
  const TSf2PresetZones zones(*preset);
  return CreateWave(engine, note, loadSamples, &zones, store);
}

}  // namespace sv
