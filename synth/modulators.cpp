/*
 * Turns SoundFont generator amounts and modulator inputs into the sample counts, step sizes, gains
 * and filter settings a voice plays with. At note start, velocity and key modulators are summed
 * per generator and the results become the voice's new base amounts. Controller modulators are
 * then evaluated from the last controller values, and again for sounding notes when a controller
 * message arrives, each time starting from the base amounts without changing them. Both paths
 * shape inputs with CurveAmount and end in the same setters, which limit base plus modulation
 * before converting it. Envelope times are stored as running end positions, so delay, attack and
 * hold must be set in that order.
 */
#include "synth/modulators.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/rounding.h"
#include "synth/controllers.h"
#include "soundfont/zone_queries.h"
#include "synth/workers.h"

namespace sv {

namespace {

constexpr int kGenResonance = 9;

// The amount clamped to its generator's range.
int Limited(int gen, int amount) {
  LimitGenAmount(gen, amount);
  return amount;
}

double Rate() { return SampleRate; }
// 1200 timecents double the time: 0 gives 1 s, 1200 gives 2 s and -1200 gives 0.5 s.
double TimecentsToSeconds(int x) { return std::exp2(x / 1200.0); }
// A negative count becomes 0 before the cast, which would otherwise wrap it to a huge unsigned
// number.
uint32_t Samples(double seconds) { return static_cast<uint32_t>(std::max(0, RoundHalfEven(Rate() * seconds))); }

// Delays: 0 timecents means one second; below 1 ms nothing.
uint32_t DelaySamples(int x) {
  if (x == 0) return Samples(1);
  // The 1 ms limit lies near -11959 timecents; that amount and lower ones give no delay.
  const double t = TimecentsToSeconds(x);
  return t < 0.001 ? 0 : Samples(t);
}

// The attack of either envelope: table form above 50 ms, linear below.
template <typename Env>
void SetAttack(Env& env, int x) {
  double n;
  // Both branches yield at least 1 ms, so the division by n further down stays finite.
  if (x < -11999) {
    n = 0.001 * Rate();
  } else {
    const double t = x == 0 ? 1.0 : std::max(TimecentsToSeconds(x), 0.001);
    n = Rate() * t;
  }
  if (n > 0.05 * Rate()) {
    // The attack is split into 500 parts and the step is the whole samples per part: 1 s at 44100
    // Hz gives 88.
    env.AttackStep = Truncate(n / 500);
    env.CountStep = 0;
    env.AttackStepS = 0;
  } else {
    // -1 marks the linear form; AttackStepS is then the rise per sample that reaches 1 after n
    // samples.
    env.AttackStep = -1;
    env.AttackStepS = static_cast<float>(1 / n);
  }
  // An end position, not a length: it includes the delay, so env.Delay has to be set before this
  // runs.
  env.Attack = env.Delay + static_cast<uint32_t>(RoundHalfEven(n));
}

uint32_t HoldSamples(int x) {
  // 32767 and above counts as one second, like 0, instead of the enormous time the formula would
  // give.
  const double t = (x == 0 || x >= 32767) ? 1.0 : TimecentsToSeconds(x);
  return t < 0.001 ? 0 : Samples(t);
}

double DecaySeconds(int x) { return x < -11999 ? 0.005 : std::max(TimecentsToSeconds(x), 0.005); }
// Below -11999 the release is 0.1 s, while -11999 itself still follows the formula to just under 1
// ms.
double ReleaseSeconds(int x) { return x < -11999 ? 0.1 : x == 0 ? 1.0 : TimecentsToSeconds(x); }

// The generators whose modulator values are summed, and the routing amounts among them.
constexpr bool IsSummed(int gen) {
  // The highest generator accepted is 38, so a pass here also proves the number fits the 64-entry
  // sum arrays.
  return (gen >= 5 && gen <= 11) || gen == 13 || (gen >= 21 && gen <= 30) || (gen >= 33 && gen <= 38);
}

struct Routing {
  int gen;
  // current is the amount in use; base is what modulation is added to. Controllers write only
  // current, note start writes both.
  int16_t WNoteWaveRec::*current;
  int16_t WNoteWaveRec::*base;
};
// ApplyModulatorSums picks entries by position, 0 to 2 before generators 21 to 24 and 3 to 5 after
// them, so the order of rows matters.
constexpr std::array<Routing, 6> kRoutings = {{
    {5, &WNoteWaveRec::WModLFOToPitch, &WNoteWaveRec::WiModLFOToPitch},
    {10, &WNoteWaveRec::WModLFOToFilterFc, &WNoteWaveRec::WiModLFOToFilterFc},
    {13, &WNoteWaveRec::WModLFOToVolume, &WNoteWaveRec::WiModLFOToVolume},
    {6, &WNoteWaveRec::WVibLFOToPitch, &WNoteWaveRec::WiVibLFOToPitch},
    {11, &WNoteWaveRec::WModEnvToFilterFc, &WNoteWaveRec::WiModEnvToFilterFc},
    {7, &WNoteWaveRec::WModEnvToPitch, &WNoteWaveRec::WiModEnvToPitch},
}};

// The setters of the time and frequency generators with the stored amount they start from.
struct TimedSetter {
  int gen;
  // Takes the modulation and the stored amount, and returns their limited sum in generator units.
  int (*set)(WNoteWaveRec&, int, int);
  // Returns a reference so that one entry serves both to read the start amount and to write the
  // result back.
  int16_t& (*stored)(WNoteWaveRec&);
};
// Rows ascend by generator, which puts each delay before the attack that adds it and each attack
// before its hold.
constexpr std::array<TimedSetter, 16> kTimedSetters = {{
    {21, SetVoiceModLfoDelay, [](WNoteWaveRec& v) -> int16_t& { return v.WidelayModLFO; }},
    {22, SetVoiceModLfoRate, [](WNoteWaveRec& v) -> int16_t& { return v.WiModLFOfactor; }},
    {23, SetVoiceVibLfoDelay, [](WNoteWaveRec& v) -> int16_t& { return v.WidelayVibLFO; }},
    {24, SetVoiceVibLfoRate, [](WNoteWaveRec& v) -> int16_t& { return v.WiVibLFOfactor; }},
    {25, SetVoiceModDelay, [](WNoteWaveRec& v) -> int16_t& { return v.WModEnv.iDelay; }},
    {26, SetVoiceModAttack, [](WNoteWaveRec& v) -> int16_t& { return v.WModEnv.iAttack; }},
    {27, SetVoiceModHold, [](WNoteWaveRec& v) -> int16_t& { return v.WModEnv.iHold; }},
    {28, SetVoiceModDecay, [](WNoteWaveRec& v) -> int16_t& { return v.WModEnv.iDecay; }},
    {29, SetVoiceModSustain, [](WNoteWaveRec& v) -> int16_t& { return v.WModEnv.iSustain; }},
    {30, SetVoiceModRelease, [](WNoteWaveRec& v) -> int16_t& { return v.WModEnv.iRelease; }},
    {33, SetVoiceVolDelay, [](WNoteWaveRec& v) -> int16_t& { return v.WVolEnv.iDelay; }},
    {34, SetVoiceVolAttack, [](WNoteWaveRec& v) -> int16_t& { return v.WVolEnv.iAttack; }},
    {35, SetVoiceVolHold, [](WNoteWaveRec& v) -> int16_t& { return v.WVolEnv.iHold; }},
    {36, SetVoiceVolDecay, [](WNoteWaveRec& v) -> int16_t& { return v.WVolEnv.iDecay; }},
    {37, SetVoiceVolSustain, [](WNoteWaveRec& v) -> int16_t& { return v.WVolEnv.iSustain; }},
    {38, SetVoiceVolRelease, [](WNoteWaveRec& v) -> int16_t& { return v.WVolEnv.iRelease; }},
}};

// Runs the setters of a generator range whose sum is not 0; a zero sum leaves the voice's setting
// as it is. For example, a stored attack of -2400 with a sum of 1200 is set to -1200, half a
// second. With storeResult that -1200 becomes the base for later modulation; without it the base
// stays -2400, so repeated controller messages do not pile up.
void ApplyTimedSetters(WNoteWaveRec& v, const std::array<int, 64>& sum, int firstGen, int lastGen, bool storeResult) {
  for (const auto& s : kTimedSetters) {
    if (s.gen < firstGen || s.gen > lastGen || sum[s.gen] == 0) continue;
    const int x = s.set(v, sum[s.gen], s.stored(v));
    if (storeResult) s.stored(v) = static_cast<int16_t>(x);
  }
}

// The value of a second (amount) source that is a MIDI controller, when it was last set on the
// channel; the scale differs between note start (127) and controller messages (128).
bool SecondControllerInput(const TCCModulator& m, int chnl, int firstCtrl, float firstX, float scale, float& x2) {
  // On false x2 is left unwritten, so callers may read it only after true.
  if (m.Source2 < kSrcMidiController) return false;
  const int ctrl = m.Source2 - kSrcMidiController;
  if (IsEngineController(ctrl)) return false;
  // When one controller feeds both sources, the input already scaled by the caller is used for
  // both.
  if (ctrl == firstCtrl) {
    x2 = firstX;
    return true;
  }
  // There is one entry per controller number, holding the channel that set it last; a value from
  // another channel counts as none.
  if (LastControllerValue[ctrl].Chnl != chnl) return false;
  x2 = LastControllerValue[ctrl].Value / scale;
  return true;
}

}  // namespace

// Maps an input x in 0..1 through the numbered curve and scales the amount by it, rounding halves
// to even. Curve 2 with x = 0.25 and amount 100 gives y = -0.5 and returns -50. Unlisted numbers
// are linear.
int CurveAmount(uint8_t curve, int16_t amount, float x) {
  if (amount == 0) return 0;
  float y;
  switch (curve) {
    case 1: y = 1 - x; break;
    case 2: y = 2 * x - 1; break;
    case 3: y = 1 - 2 * x; break;
    // The ends are set by hand because log(0) is infinite at x = 1. Just below, at 126/127, the
    // curve has only reached about 0.87.
    case 4: y = x == 1 ? 1.0f : x == 0 ? 0.0f : -0.18f * std::log(1 - x); break;
    case 5: y = x == 1 ? 0.0f : x == 0 ? 1.0f : -0.18f * std::log(x); break;
    case 6: y = std::sinh(5 * x - 2.5f) * CurveSinhNorm; break;
    case 7: y = std::sinh(2.5f - 5 * x) * CurveSinhNorm; break;
    case 8: y = std::tanh(2.5f * x) * CurveTanhNorm; break;
    case 9: y = 1 - std::sinh(2.5f * x) * CurveSinhNorm; break;
    case 10: y = std::tanh(2.5f * (2 * x - 1)) * CurveTanhNorm; break;
    case 11: y = std::tanh(-2.5f * (2 * x - 1)) * CurveTanhNorm; break;
    // Exactly 0.5 belongs to the lower half: of inputs divided by 127, 63 is the last low one and
    // 64 the first high one.
    case 12: y = x <= 0.5f ? 0.0f : 1.0f; break;
    case 13: y = x <= 0.5f ? 1.0f : 0.0f; break;
    case 14: y = x <= 0.5f ? -1.0f : 1.0f; break;
    case 15: y = x <= 0.5f ? 1.0f : -1.0f; break;
    default: y = x; break;
  }
  return RoundHalfEven(y * static_cast<float>(amount));
}

// 0 cents is 8.176 Hz and each 1200 cents doubles it. Dividing by the rate makes this an advance
// per sample: 0 cents at 44100 Hz gives 24300.
uint32_t LfoFactor(int cents) {
  const double f = cents == 0 ? 8.176 : 8.176 * std::exp2(cents / 1200.0);
  return static_cast<uint32_t>(RoundHalfEven(f * 131072000 / Rate()));
}

// a is the modulation and b the base. The result overwrites WFilterFc, which is why controller
// changes start from WFilterFc0 instead. At the top of the range the filter is marked undefined.
int SetVoiceCutoff(WNoteWaveRec& v, int a, int b) {
  const int fc = std::clamp(a + b, kMinFilterFc, kMaxFilterFc);
  v.WFilterFc = v.WFilterFcNew = static_cast<uint16_t>(fc);
  v.WlpFilter.defined = fc < kMaxFilterFc;
  SetFilterCoefficients(v, fc);
  return fc;
}

// a counts ten times as much as b: a = 3 with b = 100 gives q = 130, filter row 13 and a gain of
// about 0.94. The coefficients are computed from WFilterFc, so callers that change both set the
// cutoff first.
int SetVoiceResonance(WNoteWaveRec& v, int a, int b) {
  const int q = std::clamp(b + 10 * a, 0, 960);
  v.WlpFilterQ = static_cast<uint16_t>(q);
  SelectFilterRows(v, q / 10);
  v.WlpFilter.defined = v.WFilterFc < kMaxFilterFc;
  v.WlpFilter.Gain = static_cast<float>(std::pow(1.0046158, -(q / 10)));
  SetFilterCoefficients(v, v.WFilterFc);
  return q / 10;
}

// Like the other envelope and LFO setters below, it returns the limited generator amount rather
// than the converted value, so ApplyTimedSetters can store it as a new base.
int SetVoiceVolDelay(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(33, a + b);
  v.WVolEnv.Delay = DelaySamples(x);
  return x;
}

int SetVoiceVolAttack(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(34, a + b);
  SetAttack(v.WVolEnv, x);
  // Hold is an end position built on Attack, so it has to be recomputed whenever the attack moves;
  // the hold's own table row can then add its modulation.
  SetVoiceVolHold(v, 0, v.WVolEnv.iHold);
  return x;
}

int SetVoiceVolHold(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(35, a + b);
  v.WVolEnv.Hold = v.WVolEnv.Attack + (x < -11999 ? 0 : HoldSamples(x));
  return x;
}

int SetVoiceVolDecay(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(36, a + b);
  // Samples per decay table entry, for at most 40 s; the lower bound of 1 avoids dividing by zero
  // while the table is empty.
  const double steps = Rate() * std::min(DecaySeconds(x), 40.0) / std::max<int>(DecayTableEnd, 1);
  // Positive means samples per entry, negative means entries per sample. If the table had 1000
  // entries at 44100 Hz, 1 s would give 44 and 5 ms (0.22 samples per entry) would give -5.
  v.WVolEnv.DecayStep = steps >= 1 ? RoundHalfEven(steps) : -RoundHalfEven(1 / steps);
  return x;
}

int SetVoiceVolSustain(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(37, a + b);
  // Tenths of a decibel below full level: 200 gives 0.1, and from 600 on the floor of 0.001 holds.
  v.WVolEnv.Sustain = x == 0 ? 1.0f : x < 1000 ? static_cast<float>(std::max(std::pow(10.0, -x / 200.0), 0.001)) : 0.001f;
  return x;
}

int SetVoiceVolRelease(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(38, a + b);
  const double n = Rate() * std::clamp(ReleaseSeconds(x), 0.001, 10.0);
  auto& env = v.WVolEnv;
  env.Release = static_cast<uint32_t>(RoundHalfEven(n));
  env.ReleaseStep = Truncate(n / std::max<int>(DecayTableEnd, 1));
  // With so few samples per entry, dropping the fraction would distort the length badly (2.9
  // becomes 2), so the release turns linear: -1 marks it and ReleaseStepS is the share per sample.
  if (env.ReleaseStep <= 2) {
    env.ReleaseStepS = static_cast<float>(1 / n);
    env.ReleaseStep = -1;
  } else {
    env.ReleaseStepS = 0;
  }
  return x;
}

int SetVoiceModDelay(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(25, a + b);
  v.WModEnv.Delay = DelaySamples(x);
  return x;
}

int SetVoiceModAttack(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(26, a + b);
  SetAttack(v.WModEnv, x);
  SetVoiceModHold(v, 0, v.WModEnv.iHold);
  return x;
}

int SetVoiceModHold(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(27, a + b);
  v.WModEnv.Hold = v.WModEnv.Attack + HoldSamples(x);
  return x;
}

int SetVoiceModDecay(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(28, a + b);
  // The fall per sample from 1 to 0 over the full decay time, which DecaySeconds keeps at 5 ms or
  // more.
  v.WModEnv.DecayDec = static_cast<float>(1 / (DecaySeconds(x) * Rate()));
  return x;
}

int SetVoiceModSustain(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(29, a + b);
  // Linear, unlike the volume envelope: 250 gives 0.75, and 1000 or more gives 0.
  v.WModEnv.Sustain = x <= 0 ? 1.0f : x < 1000 ? 1 - x / 1000.0f : 0.0f;
  return x;
}

int SetVoiceModRelease(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(30, a + b);
  const double t = std::min(ReleaseSeconds(x), 10.0);
  v.WModEnv.Release = Samples(t);
  v.WModEnv.ReleaseDec = static_cast<float>(1 / (Rate() * t));
  return x;
}

int SetVoiceModLfoRate(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(22, a + b);
  v.WModLFOfactor = LfoFactor(x);
  return x;
}

int SetVoiceVibLfoRate(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(24, a + b);
  v.WVibLFOfactor = LfoFactor(x);
  return x;
}

int SetVoiceModLfoDelay(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(21, a + b);
  v.WdelayModLFO = DelaySamples(x);
  return x;
}

int SetVoiceVibLfoDelay(WNoteWaveRec& v, int a, int b) {
  const int x = Limited(23, a + b);
  v.WdelayVibLFO = DelaySamples(x);
  return x;
}

// Applies the velocity and key modulators once at note start. Attenuation goes into velocityGain,
// which is multiplied and so must hold a valid gain on entry; the rest goes into the voice.
// Returns whether velocity drives attenuation.
bool ApplyNoteModulators(WNoteWaveRec& v, const TPCCModulatorArray& mods, int velocity, int note,
                         float& velocityGain) {
  const float vel = velocity / 127.0f, key = note / 127.0f;
  std::array<int, 64> sum{};
  bool velocityToAttenuation = false;
  for (PCCModulator m : mods) {
    int16_t amount = m->Amount;
    // A velocity or key second source scales the amount before the first source's curve: 960 at
    // velocity 64 on a linear curve becomes 484.
    if (m->Source2 == kSrcVelocity) amount = static_cast<int16_t>(CurveAmount(m->Curve2, amount, vel));
    if (m->Source2 == kSrcKey) amount = static_cast<int16_t>(CurveAmount(m->Curve2, amount, key));
    int value = 0;
    if (m->Source1 == kSrcVelocity) {
      value = CurveAmount(m->Curve1, amount, vel);
      // Noted before the zero check below, so a modulator that happens to yield 0 at this velocity
      // is still reported.
      if (m->GenOp == kGenInitialAttenuation) velocityToAttenuation = true;
    } else if (m->Source1 == kSrcKey) {
      value = CurveAmount(m->Curve1, amount, key);
    }
    if (value == 0) continue;
    // Attenuation is turned into gain at once: a value of 200 multiplies velocityGain by 0.1, and
    // several modulators multiply together.
    if (IsSummed(m->GenOp))
      sum[m->GenOp] += value;
    else if (m->GenOp == kGenInitialAttenuation)
      velocityGain *= static_cast<float>(std::pow(1.011579454, -value));
  }
  if (sum[kGenInitialFilterFc] != 0) SetVoiceCutoff(v, sum[kGenInitialFilterFc], v.WFilterFc);
  if (sum[kGenResonance] != 0) SetVoiceResonance(v, sum[kGenResonance], v.WlpFilterQ);
  for (const auto& r : kRoutings) {
    const int x = v.*r.base + sum[r.gen];
    // Writing base as well makes the note-start result the starting point for controllers: 50 plus
    // 20 leaves both at 70.
    if (x != v.*r.current) v.*r.current = v.*r.base = static_cast<int16_t>(Limited(r.gen, x));
  }
  ApplyTimedSetters(v, sum, 21, 38, true);
  return velocityToAttenuation;
}

// The product of the ratios of all wheel-to-fine-tune modulators, or 1 when there are none. A
// curve value of 100 with a bend range of 2 is 200 cents, a ratio of about 1.122.
float PitchWheelFactor(const WNoteWaveRec& v, int chnl) {
  double ratio = 1;
  for (PCCModulator m : v.CCModulatorArr) {
    if (m->Source1 != kSrcPitchWheel || m->GenOp != kGenFineTune) continue;
    const int value = CurveAmount(m->Curve1, m->Amount, ChnlPitchWheel[chnl]);
    const double cents = value * static_cast<double>(ChnlBendRange[chnl]);
    if (cents != 0) ratio *= std::exp2(cents / 1200);
  }
  return static_cast<float>(ratio);
}

// values[j] belongs to the voice's modulator j. kNotEvaluated means it has no say, whereas 0 means
// it was evaluated and is at rest.
void ApplyModulatorSums(std::span<const int32_t> values, WNoteWaveRec& v, int chnl) {
  std::array<int, 64> sum{};
  std::array<bool, 64> touched{};
  double fineRatio = 1;
  const size_t count = std::min({values.size(), v.CCModulatorArr.size(), static_cast<size_t>(kMaxModulatorValues)});
  for (size_t j = 0; j < count; ++j) {
    if (values[j] == kNotEvaluated) continue;
    const int gen = v.CCModulatorArr[j]->GenOp;
    // Larger numbers would index past the two 64-entry arrays.
    if (gen >= 64) continue;
    // Marked before the zero test, since an evaluated 0 must still trigger the recomputation
    // below.
    touched[gen] = true;
    if (values[j] == 0) continue;
    if (gen == kGenFineTune)
      fineRatio *= std::exp2(values[j] * static_cast<double>(ChnlBendRange[chnl]) / 1200);
    else if (IsSummed(gen))
      sum[gen] += values[j];
  }
  // Cutoff, resonance and fine tune are re-computed from the voice's base values whenever one of
  // their modulators was evaluated, so a controller back at rest restores them and a repeated
  // value leaves them where they are.
  if (touched[kGenInitialFilterFc]) SetVoiceCutoff(v, sum[kGenInitialFilterFc], v.WFilterFc0);
  if (touched[kGenResonance]) SetVoiceResonance(v, sum[kGenResonance], v.WlpFilterQ0);
  if (touched[kGenFineTune]) {
    v.WFineModFactor = static_cast<float>(fineRatio);
    UpdateVoicePitch(v);
  }
  const auto applyRoutings = [&](size_t first, size_t last) {
    for (size_t i = first; i <= last; ++i) {
      const auto& r = kRoutings[i];
      // Always counted from base, so a repeated message gives 50 + 20 = 70 again rather than 90,
      // and a sum of 0 brings base back.
      const int x = v.*r.base + sum[r.gen];
      if (x != v.*r.current) v.*r.current = static_cast<int16_t>(Limited(r.gen, x));
    }
  };
  applyRoutings(0, 2);
  ApplyTimedSetters(v, sum, 21, 24, false);
  applyRoutings(3, 5);
  ApplyTimedSetters(v, sum, 25, 38, false);
}

// Brings each voice of a new note in line with the controllers and pitch wheel as they already
// stand on the channel.
void InitControllerModulators(TNoteData& nd, int chnl) {
  std::array<int32_t, kMaxModulatorValues> values;
  for (int i = 0; i < nd.nWTRz; ++i) {
    auto& v = nd.WTRz[i];
    values.fill(kNotEvaluated);
    const size_t count = std::min(v.CCModulatorArr.size(), values.size());
    for (size_t j = 0; j < count; ++j) {
      const TCCModulator& m = *v.CCModulatorArr[j];
      // Pan modulators and sources that are not MIDI controllers stay kNotEvaluated and have no
      // effect here.
      if (m.GenOp == kGenPan || m.Source1 < kSrcMidiController) continue;
      const int ctrl = m.Source1 - kSrcMidiController;
      if (LastControllerValue[ctrl].Chnl != chnl) continue;
      const float x = LastControllerValue[ctrl].Value / 127.0f;
      int amount = m.Amount;
      float x2;
      // The second source adds to the amount instead of scaling it: at full input on a linear
      // curve the amount doubles.
      if (SecondControllerInput(m, chnl, ctrl, x, 127.0f, x2)) amount += CurveAmount(m.Curve2, m.Amount, x2);
      // The clamp keeps the cast from wrapping: 30000 + 30000 becomes 32767, not a negative
      // number.
      values[j] = CurveAmount(m.Curve1, static_cast<int16_t>(std::clamp(amount, -32768, 32767)), x);
    }
    // Stored before UpdateVoicePitch so the new pitch includes the wheel; fine-tune modulators may
    // update the pitch once more below.
    v.WBendFactor = PitchWheelFactor(v, chnl);
    UpdateVoicePitch(v);
    ApplyModulatorSums(std::span<const int32_t>(values.data(), count), v, chnl);
  }
}

// Applies a controller message to the channel's sounding notes and returns true if at least one
// voice had a modulator fed by it.
bool ControllerToModulators(int chnl, int ctrl, int value) {
  bool consumed = false;
  const int source = kSrcMidiController + ctrl;
  const float x = std::min(value, 127) / 127.0f;
  std::array<int32_t, kMaxModulatorValues> values;
  // Only notes with a modulator of this controller are touched (or have to be brought up to date).
  const auto fedByIt = [&](const TrackDataRec& e) {
    for (int i = 0; i < e.ND->nWTRz; ++i)
      for (const TCCModulator* m : e.ND->WTRz[i].CCModulatorArr)
        if (m->Source1 == source) return true;
    return false;
  };
  ForEachSoundingNote(chnl, fedByIt, [&](TrackDataRec& e) {
    for (int i = 0; i < e.ND->nWTRz; ++i) {
      auto& v = e.ND->WTRz[i];
      // The array is shared by all voices, so results of the previous one must be wiped first.
      values.fill(kNotEvaluated);
      const size_t count = std::min(v.CCModulatorArr.size(), values.size());
      bool any = false;
      for (size_t j = 0; j < count; ++j) {
        const TCCModulator& m = *v.CCModulatorArr[j];
        if (m.Source1 != source) continue;
        any = true;
        int amount = m.Amount;
        float x2;
        if (SecondControllerInput(m, chnl, ctrl, x, 128.0f, x2)) amount += CurveAmount(m.Curve2, m.Amount, x2);
        values[j] = CurveAmount(m.Curve1, static_cast<int16_t>(std::clamp(amount, -32768, 32767)), x);
      }
      // Applying an empty set would put this voice's routings back to their base amounts, so it is
      // passed over.
      if (!any) continue;
      consumed = true;
      ApplyModulatorSums(std::span<const int32_t>(values.data(), count), v, chnl);
    }
  });
  return consumed;
}

}  // namespace sv
