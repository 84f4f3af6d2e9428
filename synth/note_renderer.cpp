#include "synth/note_renderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "common/rounding.h"

namespace sv {

namespace {

// 1.000577789^x as a power of two, which is several times cheaper to evaluate.
const float kLog2CentStep = static_cast<float>(std::log2(1.000577789));
// The tremolo's 1.011579454^x the same way.
const double kLog2TremoloStep = std::log2(1.011579454);

// One step of an LFO phase over the sine table; true when its value changed.
bool StepLfo(uint32_t& tick, uint32_t factor, float& value) {
  uint32_t i = tick >> 16;
  if (i >= static_cast<uint32_t>(kLfoSineSize)) {
    tick = 0;
    i = 0;
  } else {
    tick += factor;
  }
  const float previous = value;
  value = LfoSine[i];
  return value != previous;
}

// The frames from now on in which an LFO at `tick` keeps `value` (StepLfo changes nothing); 0 when
// the next step changes it or wraps.
int64_t LfoHold(uint32_t tick, uint32_t factor, float value) {
  const uint32_t i = tick >> 16;
  if (i >= static_cast<uint32_t>(kLfoSineSize) || LfoSine[i] != value) return 0;
  if (factor == 0) return std::numeric_limits<int64_t>::max();
  return ((int64_t{i + 1} << 16) - tick + factor - 1) / factor;
}

// An LFO to the cutoff that steps to its next value within fewer frames than a quiet run's least
// is left to the control pass: the run would end before it paid for itself.
constexpr uint32_t kSlowLfoFactor = 65536 / 8;
// An LFO to pitch or volume that steps in (nearly) every frame is left to the control pass too.
constexpr uint32_t kSteppedLfoFactor = 65536 / 2;

// The renderer's helpers share its locals; inlined, those stay in registers.
#define SV_INLINE __attribute__((always_inline))

constexpr int kControlChunk = 64;  // frames the general control pass takes before looking again

// out[k] += gain * in[k]; four lanes at a time where the compiler would not.
void AddScaled(float* __restrict out, const float* __restrict in, float gain, int count) {
  int k = 0;
#if defined(__SSE__)
  const __m128 g = _mm_set1_ps(gain);
  for (; k + 4 <= count; k += 4) _mm_storeu_ps(out + k, _mm_add_ps(_mm_loadu_ps(out + k), _mm_mul_ps(g, _mm_loadu_ps(in + k))));
#endif
  for (; k < count; ++k) out[k] += gain * in[k];
}

// Runs shorter than this go through the general control pass: the quiet loop's set-up would cost
// more than it saves.
constexpr int kMinQuietRun = 8;

}  // namespace

bool RenderVoicePiece(WNoteWaveRec& v, const TPieceContext& ctx, float* __restrict outL, float* __restrict outR) {
  TEnvelope& env = v.WVolEnv;
  TModEnvelope& menv = v.WModEnv;
  LP_FILTER& flt = v.WlpFilter;
  const int16_t* s = v.Wave.L;
  const TKeyStates ks = ctx.keyState;
  const bool keyHeld = ks == KEY_DOWN || ks == KEY_HOLD;

  const int64_t loopStart = v.WSLoop, loopEnd = v.WELoop;
  const int64_t loopLength = loopEnd - loopStart + 1;
  const int64_t size = v.WSize;
  const bool loop = (v.WLoopType & 1) == 1 && !((v.WLoopType & 3) == 3 && (ks == KEY_UP || ks == KEY_CUT)) &&
                    loopStart >= 0 && loopLength > 0;

  const bool linearAttack = env.AttackStep < 0;
  const bool linearRelease = env.ReleaseStepS > 0;
  bool decaying = env.Sustain < 1;
  const bool decayJumps = env.DecayStep < 0;
  bool modDecaying = menv.Sustain < 1;
  const bool modLinearAttack = menv.AttackStep < 0;
  const bool envToPitch = v.WModEnvToPitch != 0, envToCutoff = v.WModEnvToFilterFc != 0;
  bool modEnvOn = envToPitch || envToCutoff;
  const bool vibToPitch = v.WVibLFOToPitch != 0;
  const bool lfoToVolume = v.WModLFOToVolume != 0, lfoToPitch = v.WModLFOToPitch != 0,
             lfoToCutoff = v.WModLFOToFilterFc != 0;
  const bool modLfoOn = lfoToVolume || lfoToPitch || lfoToCutoff;
  int vIx = v.WVolEnvIx, mIx = v.WModEnvIx;

  // The state the loops update lives in locals: the output buffers are floats too, and stores
  // through them would otherwise make the compiler reload every field of the voice each frame.
  const uint32_t envDelay = env.Delay, envAttack = env.Attack, envHold = env.Hold;
  float level = env.Envelop, sustain = env.Sustain;
  int32_t countStep = env.CountStep;
  const float voiceEndLevel = ctx.voiceEndLevel;
  float modLevel = menv.Envelope;
  int32_t modCountStep = menv.CountStep;
  int64_t wf = v.Wf;
  int32_t increment = v.WcShiftFactor;
  float h0 = flt.history_0, h1 = flt.history_1, c = flt.c, r = flt.r;
  const float gain = flt.Gain;
  bool filterDefined = flt.defined;
  uint16_t fcNew = v.WFilterFcNew;
  uint32_t vibTick = v.WVibLFOTick, modTick = v.WModLFOTick;
  float vibValue = v.WVibLFO, modValue = v.WModLFO, volumeLfo = v.WVolumeModLFOValue;
  uint32_t portaCount = v.WPortamentoCount0;
  float portaFactor = v.WPortamentoFactor;
  const float portaShift = v.WPortamentoShift, shiftPW = v.WShiftFactorPW;
  const float volumeL = v.WVolumeL, volumeR = v.WVolumeR;
  const bool left = volumeL > 0, right = volumeR > 0;
  const uint32_t vibDelay = v.WdelayVibLFO, modDelay = v.WdelayModLFO;

  const bool pressed = ctx.pressure != nullptr;
  float press = 1, pressStep = 0;
  int pressCount = 0;
  if (pressed) {
    press = ctx.pressure->Current;
    pressCount = ctx.pressure->Count;
    pressStep = ctx.pressure->Step;
  }

  // The cutoff follows the two modulation sources only (the base cutoff holds for the piece), so
  // unchanged sources give the cutoff already set.
  float cutoffModLevel = std::numeric_limits<float>::quiet_NaN(), cutoffModValue = cutoffModLevel;
  if (v.WFilter_c == nullptr || v.WFilter_r == nullptr) SelectFilterRows(v, v.WlpFilterQ / 10);
  const float* rowC = v.WFilter_c->data();
  const float* rowR = v.WFilter_r->data();
  const float lfoToFc = v.WModLFOToFilterFc, envToFc = v.WModEnvToFilterFc;
  const int baseFc = v.WFilterFc;
  // The cutoff from its rounded modulation: coefficients only when it moved.
  const auto setCutoffRounded = [&](int32_t modulation) SV_INLINE {
    const int fc = std::clamp(modulation + baseFc, kMinFilterFc, kMaxFilterFc);
    if (fc == fcNew) return;
    fcNew = static_cast<uint16_t>(fc);
    if (!filterDefined) filterDefined = fc < kMaxFilterFc;
    if (filterDefined) {
      c = rowC[fc - kMinFilterFc];
      r = rowR[fc - kMinFilterFc];
    }
  };
  // The modulation for the LFO's part of it (modValue x its depth) and the mod envelope's level.
  const auto cutoffModulation = [&](float lfoPart) SV_INLINE { return RoundHalfEvenInline(lfoPart + modLevel * envToFc); };
  const auto setCutoff = [&](float lfoPart) SV_INLINE { setCutoffRounded(cutoffModulation(lfoPart)); };
  const auto modulateCutoff = [&]() SV_INLINE {
    if (modLevel == cutoffModLevel && modValue == cutoffModValue) return;
    cutoffModLevel = modLevel;
    cutoffModValue = modValue;
    setCutoff(modValue * lfoToFc);
  };

  // Sample position of the frame; every read stays inside [0, WSize) or, looping, inside
  // [0, WELoop]. False when a one-shot sample has run out.
  const auto samplePosition = [&](int64_t& i, int64_t& n) SV_INLINE {
    i = 0;
    n = 1;
    if (wf != 0) {
      i = wf >> 15;
      n = i + 1;
    }
    if (loop && i >= loopEnd) {
      if (i > loopEnd) {
        // Wrap modulo the loop length: a large step never lands before the loop (or the sample).
        i = loopStart + (i - loopStart) % loopLength;
        wf = i * 32768 + (wf & 32767);
      }
      n = i == loopEnd ? loopStart : i + 1;
    } else if (!loop && (i >= size || n >= size)) {
      return false;
    }
    return true;
  };

  // Interpolation and the voice filter; the filter's output, before the level.
  // Single precision: 24 bits hold a 16-bit sample's interpolation, and it is cheaper here.
  const auto interpolated = [&](int64_t i, int64_t n) SV_INLINE {
    const float t = static_cast<float>(static_cast<int32_t>(wf & 32767)) * (1.0f / 32768), t2 = t * t;
    return ((t2 - t) * s[i - 1] + (t2 + t) * s[n]) * 0.5f - (t2 - 1) * s[i];
  };
  const auto sampleAt = [&](int64_t i, int64_t n) SV_INLINE { return i == 0 ? static_cast<float>(s[0]) : interpolated(i, n); };
  // h0 += (y - h1) c; h1 += h0; h0 *= r, regrouped so that the output's chain from one frame to
  // the next is one product and one sum instead of four steps: the loops wait on it every frame.
  const auto filtered = [&](float y) SV_INLINE {
    const float t = h0 + y * c;
    const float h = h1 * (1 - c) + t;
    h0 = (t - h1 * c) * r;
    h1 = h;
    return gain * h1;
  };

  // The voice's frames (filtered and levelled) into the channel, from frame `first` on; the loops
  // below collect them in `levelled` so that this pass runs four frames at a time.
  float levelled[kControlChunk * 4];
  const auto addToChannel = [&](int first, int count) SV_INLINE {
    if (left) AddScaled(outL + first, levelled, volumeL, count);
    if (right) AddScaled(outR + first, levelled, volumeR, count);
  };

  // A released voice whose release has reached the table's zero tail sounds no more: every frame it
  // would add is exactly zero, and a looping sample never runs out. Only the release countdown,
  // which decides when the voice ends, is carried on; the rest of its state no longer matters.
  const auto silentTail = [&]() {
    return !keyHeld && !linearRelease && loop && level == 0 && vIx >= DecayTableSilentFrom && countStep >= 0 &&
           env.ReleaseStep >= 0;
  };
  uint32_t j = ctx.noteSamples;
  bool ended = false;
  // Counts up to `count` frames of such a tail down; the frames counted (fewer where the voice ends).
  const auto skipSilentTail = [&](int count) {
    int k = 0;
    while (k < count) {
      if (countStep > 0) {
        const int frames = std::min(countStep, count - k);
        countStep -= frames;
        k += frames;
      } else if (++vIx >= kDecayTableSize) {
        ended = true;
        break;
      } else {
        countStep = EntryCountdown(env.ReleaseStep);
        ++k;
      }
    }
    j += static_cast<uint32_t>(k);
    return k;
  };

  // The piece reads on from the current position: ask for its first cache lines together rather
  // than one miss after the other.
  if (s != nullptr && size > 0 && !silentTail()) {
    const int64_t from = std::clamp<int64_t>(wf >> 15, 0, size - 1);
    const int64_t span = std::min<int64_t>(size - from, (static_cast<int64_t>(ctx.end - ctx.start) * increment >> 15) + 2);
    for (int64_t at = 0; at < std::min<int64_t>(span, 512); at += 32) __builtin_prefetch(s + from + at);
  }

  // The mod envelope after its attack while the key is held, and after the key is released. The
  // decay begins with the first sample after the hold, wherever the piece boundaries fall.
  const auto decayModEnvelope = [&]() SV_INLINE {
    if (!modDecaying || j <= menv.Hold) return;
    if (modLevel > menv.Sustain && modLevel > menv.DecayDec)
      modLevel -= menv.DecayDec;
    else
      modDecaying = false;
  };
  const auto releaseModEnvelope = [&]() SV_INLINE {
    if (modLevel < 0) {
      modLevel = 0;
      modEnvOn = false;
    } else if (modLevel > menv.ReleaseDec) {
      modLevel -= menv.ReleaseDec;
    } else {
      modEnvOn = false;
    }
  };

  // The pitch offset in cents of the sources named, from their current values.
  const auto pitchOffset = [&](bool envPitch, bool vibPitch, bool lfoPitch) SV_INLINE {
    float cents = 0;
    if (envPitch) cents += modLevel * v.WModEnvToPitch;
    if (vibPitch) cents += vibValue * v.WVibLFOToPitch;
    if (lfoPitch) cents += modValue * v.WModLFOToPitch;
    return cents;
  };
  float pitchCents = std::numeric_limits<float>::quiet_NaN();  // the offset behind the increment
  // The increment for a pitch offset; the LFOs hold each value for several frames, and the same
  // offset gives the increment it gave.
  const auto setPitch = [&](float cents) SV_INLINE {
    if (cents == 0 || cents == pitchCents) return;
    pitchCents = cents;
    cents = std::clamp(cents, -12000.0f, 12000.0f);
    const double f = std::exp2(cents * kLog2CentStep);
    if (f != 1) increment = PhaseIncrement(static_cast<double>(shiftPW) * portaFactor * f);
  };
  const auto setTremolo = [&]() SV_INLINE {
    volumeLfo = static_cast<float>(std::exp2(kLog2TremoloStep * (modValue * v.WModLFOToVolume)));
  };
  // The voice's level for the frame: envelope, tremolo and key pressure.
  const auto voiceAmp = [&]() SV_INLINE { return pressed ? level * volumeLfo * press : level * volumeLfo; };

  // The frames from j on (at most `limit`) in which the level stays as it is, the envelopes do no
  // more than count down or move the mod envelope in its decay or release, and the pitch and the
  // volume move only where an LFO steps to its next value: in such a quiet run the mod envelope and
  // the cutoff it drives change from frame to frame, the pitch and the volume now and then (an LFO
  // to the cutoff holds its value). When the next frame needs the full control pass, the result is
  // minus the number of frames that will need it (at least 1) before a quiet run can begin.
  const auto quietRun = [&](int limit) SV_INLINE -> int {
    const auto frames = [&](uint32_t boundary) { return int64_t{boundary} - j; };  // until j reaches it
    const auto slowFor = [](int64_t count) { return -static_cast<int>(std::clamp<int64_t>(count, 1, kControlChunk)); };
    if (portaCount > 0) return slowFor(portaCount);
    if (pressed && pressCount > 0) return slowFor(pressCount);
    int64_t run = limit;
    const auto countDown = [&](int32_t count) {
      if (count > 0) run = std::min<int64_t>(run, count);
      return count != 0;  // at 0 a table step is due
    };
    if (keyHeld) {
      if (j < envDelay) {
        run = std::min(run, frames(envDelay));
      } else if (j <= envAttack) {
        return slowFor(frames(envAttack) + 1);
      } else if (decaying && j > envHold) {
        if (decayJumps) return slowFor(kControlChunk);
        if (voiceEndLevel > level || !(level > sustain) || !countDown(countStep)) return slowFor(1);
      } else if (decaying) {
        run = std::min(run, frames(envHold) + 1);
      }
      if (modEnvOn) {
        if (j < menv.Delay) {
          run = std::min(run, frames(menv.Delay));
        } else if (j <= menv.Attack) {
          return slowFor(frames(menv.Attack) + 1);
        } else if (envToPitch) {
          return slowFor(kControlChunk);
        }
      }
    } else {
      if (linearRelease || (modEnvOn && envToPitch)) return slowFor(kControlChunk);
      if (!countDown(countStep)) return slowFor(1);
    }
    const bool vibPitch = vibToPitch && j >= vibDelay, lfoRuns = modLfoOn && j >= modDelay;
    if (j < vibDelay) {
      run = std::min(run, frames(vibDelay));
    } else if (vibToPitch) {
      if (v.WVibLFOfactor > kSteppedLfoFactor) return slowFor(kControlChunk);
    } else {
      // The tick must not reach the end of the table (where it wraps) inside the run.
      constexpr int64_t kTickEnd = int64_t{kLfoSineSize} << 16;
      if (vibTick >= kTickEnd) return slowFor(1);
      if (v.WVibLFOfactor > 0) run = std::min<int64_t>(run, (kTickEnd - vibTick + v.WVibLFOfactor - 1) / v.WVibLFOfactor);
    }
    if (lfoRuns && lfoToCutoff) {
      // An LFO to the cutoff lets a run go on while it holds its value: then the control pass would
      // move the filter no more either.
      if (v.WModLFOfactor > kSlowLfoFactor) return slowFor(kControlChunk);
      run = std::min(run, LfoHold(modTick, v.WModLFOfactor, modValue));
    } else if (lfoRuns) {
      if (v.WModLFOfactor > kSteppedLfoFactor) return slowFor(kControlChunk);
    } else if (modLfoOn) {
      run = std::min(run, frames(modDelay));
    }
    // The increment must be the one the LFOs' values give (a piece's first control frame sets it).
    if (const bool lfoPitch = lfoRuns && lfoToPitch; vibPitch || lfoPitch) {
      const float cents = pitchOffset(false, vibPitch, lfoPitch);
      if (cents != 0 && cents != pitchCents) return slowFor(1);
    }
    return run >= kMinQuietRun ? static_cast<int>(run) : slowFor(run);
  };

  // Renders such a run; the number of frames rendered (fewer when the voice ends).
  const auto renderQuiet = [&](int first, int run) SV_INLINE {
    float amp = voiceAmp();
    const bool vibRuns = j >= vibDelay, modRuns = modLfoOn && j >= modDelay;
    const uint32_t j0 = j;
    int k = 0, pending = 0;
    // The mod LFO and a vibrato to pitch step as in the control pass, but only in the frames where
    // the value moves (`next`); in between only their ticks would move, and those catch up then. A
    // mod LFO to the cutoff never moves inside a run: quietRun ends the run before it would.
    struct TSteppedLfo {
      uint32_t& tick;
      float& value;
      const uint32_t factor;
      const bool on;
      int synced = 0;    // the run's frame the tick stands at
      int64_t next = 0;  // the run's frame in which the value moves (at or past `run`: none)
    };
    TSteppedLfo vib{vibTick, vibValue, v.WVibLFOfactor, vibRuns && vibToPitch};
    TSteppedLfo mod{modTick, modValue, v.WModLFOfactor, modRuns};
    const auto plan = [run](TSteppedLfo& l, int at) {
      l.synced = at;
      l.next = l.on ? at + std::min<int64_t>(LfoHold(l.tick, l.factor, l.value), run) : run;
    };
    const auto catchUp = [](TSteppedLfo& l, int at) {
      if (l.on && at > l.synced) l.tick += static_cast<uint32_t>(at - l.synced) * l.factor;
      l.synced = at;
    };
    const auto step = [&](TSteppedLfo& l) {  // in frame k; true when the value changed
      if (k != l.next) return false;
      catchUp(l, k);
      const bool changed = StepLfo(l.tick, l.factor, l.value);
      plan(l, k + 1);
      return changed;
    };
    // Frame k's LFO steps, before the rest of the frame: without the cutoff among their targets,
    // what they move and what the mod envelope moves are apart, so the order does not matter.
    const auto stepLfos = [&]() {
      bool pitchMoves = step(vib);
      if (step(mod)) {
        if (lfoToVolume) {
          setTremolo();
          amp = voiceAmp();
        }
        pitchMoves = pitchMoves || lfoToPitch;
      }
      if (pitchMoves) setPitch(pitchOffset(false, vib.on, mod.on && lfoToPitch));
    };
    plan(vib, 0);
    plan(mod, 0);
    // A release above its step moves the level every frame, down only: the cutoff's modulation
    // keeps its rounded value until the level falls below `guard`, where it is computed again.
    // The guard stays 0.05 cent clear of where the rounding turns, far more than the float error
    // of the computation below 65536 cents, so the cutoff set is always the one the computation
    // would give; beyond that (no sound font gets there) the cutoff is computed every frame.
    const float releaseDec = menv.ReleaseDec, lfoPart = modValue * lfoToFc;
    const bool plainRelease = !keyHeld && releaseDec >= 0;
    float guard = std::numeric_limits<float>::infinity();
    const auto releaseCutoff = [&]() SV_INLINE {
      if (modLevel >= guard) return;
      const int32_t modulation = cutoffModulation(lfoPart);
      setCutoffRounded(modulation);
      const double turn = modulation + (envToFc > 0 ? -0.5 + 0.05 : 0.5 - 0.05);
      guard = std::fabs(lfoPart) + modLevel * std::fabs(envToFc) < 65536 ? static_cast<float>((turn - lfoPart) / envToFc)
                                                                          : std::numeric_limits<float>::infinity();
    };
    const auto modulate = [&]() SV_INLINE {
      if (keyHeld) {
        if (modEnvOn && j >= menv.Delay) {
          decayModEnvelope();
          if (envToCutoff) modulateCutoff();
        }
      } else if (modEnvOn) {
        if (plainRelease && modLevel > releaseDec) {
          modLevel -= releaseDec;
          if (envToCutoff) releaseCutoff();
        } else {
          releaseModEnvelope();
          if (envToCutoff) modulateCutoff();
          guard = std::numeric_limits<float>::infinity();
        }
      }
    };
    const auto emit = [&](float y) SV_INLINE {
      levelled[pending++] = filtered(y) * amp;
      ++j;
      wf += increment;
    };
    // Positions from sample 1 up to the frame before the loop's end (or the sample's last) need
    // neither the wrap nor the end test.
    const int64_t edge = (loop ? loopEnd : size - 1) * 32768;
    while (k < run) {
      if (pending == static_cast<int>(std::size(levelled))) {
        addToChannel(first + k - pending, pending);
        pending = 0;
      }
      if (k == std::min(vib.next, mod.next)) stepLfos();  // after it both lie past k
      const int64_t nextStep = std::min(vib.next, mod.next);
      const int64_t limit = std::min({nextStep - k, int64_t{run - k}, static_cast<int64_t>(std::size(levelled)) - pending});
      int64_t steady = 0;
      if (wf >= 32768 && wf < edge) {
        if (increment <= 0 || wf + (limit - 1) * increment < edge)
          steady = limit;  // the usual case, told without a division
        else
          steady = (edge - wf + increment - 1) / increment;
      }
      const int count = static_cast<int>(std::min(steady, limit));
      if (count > 0) {
        for (int e = 0; e < count; ++e) {
          modulate();
          const int64_t i = wf >> 15;
          emit(interpolated(i, i + 1));
        }
        k += count;
        continue;
      }
      modulate();
      int64_t i, n;
      if (!samplePosition(i, n)) {
        ended = true;
        break;
      }
      emit(sampleAt(i, n));
      ++k;
    }
    addToChannel(first + k - pending, pending);
    cutoffModLevel = std::numeric_limits<float>::quiet_NaN();  // the cutoff may have moved unasked
    // What the control pass would have done frame by frame, at once.
    const bool counting = keyHeld ? j0 >= envDelay && decaying && j0 > envHold : true;
    if (counting) countStep -= k;
    if (vibRuns && !vib.on && k > 0) {
      vibValue = LfoSine[(vibTick + static_cast<uint64_t>(k - 1) * v.WVibLFOfactor) >> 16];
      vibTick += static_cast<uint32_t>(k) * v.WVibLFOfactor;
    }
    catchUp(vib, k);
    catchUp(mod, k);
    return k;
  };

  // The general control pass (envelopes, LFOs, pitch, cutoff, position), then the frame's sample
  // into `levelled[k]`; false where the voice ends.
  const auto controlFrame = [&](int k) SV_INLINE {
    bool envPitch = false, envCutoff = false, vibPitch = false, lfoPitch = false, cutoff = false;

    if (keyHeld) {
      if (j >= envDelay) {
        if (j < envAttack) {
          if (linearAttack) {
            level += env.AttackStepS;
          } else if (countStep == 0) {
            level = AttackTable[vIx];
            if (vIx < kAttackTableSize - 1) ++vIx;
            countStep = EntryCountdown(env.AttackStep);
          } else {
            --countStep;
          }
        } else if (j == envAttack) {
          level = 1;
          vIx = 0;
          countStep = EntryCountdown(env.DecayStep);
        } else if (decaying && j > envHold) {
          if (voiceEndLevel > level) return false;
          if (level > sustain) {
            if (decayJumps) {
              level = DecayTable[vIx];
              vIx -= env.DecayStep;
              if (vIx >= kDecayTableSize) return false;
            } else if (countStep == 0) {
              if (++vIx >= kDecayTableSize) return false;
              level = DecayTable[vIx];
              countStep = EntryCountdown(env.DecayStep);
            } else {
              --countStep;
            }
          } else {
            decaying = false;
            sustain = 1;
          }
        }
      }
      if (modEnvOn && j >= menv.Delay) {
        if (j < menv.Attack) {
          if (modLinearAttack) {
            modLevel += menv.AttackStepS;
          } else if (modCountStep == 0 && mIx < kAttackTableSize - 1) {
            modLevel = AttackTable[++mIx];
            modCountStep = EntryCountdown(menv.AttackStep);
          } else {
            --modCountStep;
          }
        } else if (j == menv.Attack) {
          modLevel = 1;
          mIx = 0;
        } else {
          decayModEnvelope();
        }
        envPitch = envToPitch;
        envCutoff = envToCutoff;
      }
    } else {
      if (linearRelease) {
        if (voiceEndLevel >= level) return false;
        level -= env.ReleaseStepS;
      } else if (countStep == 0) {
        if (++vIx >= kDecayTableSize) return false;
        level = DecayTable[vIx];
        countStep = EntryCountdown(env.ReleaseStep);
      } else {
        --countStep;
      }
      if (modEnvOn) {
        releaseModEnvelope();
        envPitch = envToPitch;
        envCutoff = envToCutoff;
      }
    }
    cutoff = envCutoff;

    if (j >= vibDelay) {
      StepLfo(vibTick, v.WVibLFOfactor, vibValue);
      vibPitch = vibToPitch;
    }
    if (modLfoOn && j >= modDelay) {
      lfoPitch = lfoToPitch;
      if (StepLfo(modTick, v.WModLFOfactor, modValue)) {
        cutoff = cutoff || lfoToCutoff;
        if (lfoToVolume) setTremolo();
      }
    }

    // The glide moves a factor on the target ratio, so a bend during the glide keeps both.
    if (portaCount > 0) {
      --portaCount;
      portaFactor = portaCount == 0 ? 1.0f : portaFactor + portaShift;
      increment = PhaseIncrement(static_cast<double>(shiftPW) * portaFactor);
      pitchCents = std::numeric_limits<float>::quiet_NaN();
    }

    if (envPitch || vibPitch || lfoPitch) setPitch(pitchOffset(envPitch, vibPitch, lfoPitch));

    if (cutoff) modulateCutoff();

    int64_t i, n;
    if (!samplePosition(i, n)) return false;

    if (pressed && pressCount > 0) {
      press += pressStep;
      --pressCount;
    }
    const float amp = voiceAmp();

    levelled[k] = filtered(sampleAt(i, n)) * amp;
    ++j;
    wf += increment;
    return true;
  };

  for (int first = ctx.start; first < ctx.end && !ended;) {
    if (silentTail()) {
      first += skipSilentTail(ctx.end - first);
      continue;
    }
    const int quiet = quietRun(ctx.end - first);
    if (quiet > 0) {
      first += renderQuiet(first, quiet);
      continue;
    }
    const int last = std::min(ctx.end, first - quiet);
    int rendered = 0;
    while (first + rendered < last) {
      if (!controlFrame(rendered)) {
        ended = true;
        break;
      }
      ++rendered;
    }
    addToChannel(first, rendered);
    first += rendered;
  }

  env.Envelop = level;
  env.Sustain = sustain;
  env.CountStep = countStep;
  menv.Envelope = modLevel;
  menv.CountStep = modCountStep;
  v.Wf = wf;
  v.WcShiftFactor = increment;
  flt.history_0 = h0;
  flt.history_1 = h1;
  flt.c = c;
  flt.r = r;
  flt.defined = filterDefined;
  v.WFilterFcNew = fcNew;
  v.WVibLFOTick = vibTick;
  v.WModLFOTick = modTick;
  v.WVibLFO = vibValue;
  v.WModLFO = modValue;
  v.WVolumeModLFOValue = volumeLfo;
  v.WPortamentoCount0 = portaCount;
  v.WPortamentoFactor = portaFactor;
  v.WVolEnvIx = static_cast<uint16_t>(std::clamp(vIx, 0, kDecayTableSize - 1));
  v.WModEnvIx = static_cast<uint16_t>(mIx);
  return ended;
}

bool RenderNotePiece(TrackDataRec& note, float* outL, float* outR, int start, int end, float voiceEndLevel,
                     TKeyStates keyState) {
  TNoteData& nd = *note.ND;
  TPieceContext ctx;
  ctx.noteSamples = nd.WCount;
  ctx.keyState = keyState;
  ctx.voiceEndLevel = voiceEndLevel;
  ctx.start = start;
  ctx.end = end;
  if (note.Chnl >= 0 && note.Chnl < kMidiChannels && note.Note < 128) {
    const TKeyPressureRamp& kp = KeyPressure[note.Chnl][note.Note];
    if (!(kp.Current == 1 && kp.Count == 0)) ctx.pressure = &kp;
  }
  for (int k = 0; k < nd.nWTRz; ++k) {
    WNoteWaveRec& v = nd.WTRz[k];
    if (v.WSize == 0) continue;
    if (v.Wave.L == nullptr || RenderVoicePiece(v, ctx, outL, outR)) {
      --nd.dWTRz;
      v.WSize = 0;
    }
  }
  nd.WCount += static_cast<uint32_t>(std::max(end - start, 0));
  return nd.dWTRz <= 0;
}

}  // namespace sv

#undef SV_INLINE
