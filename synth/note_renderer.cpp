#include "synth/note_renderer.h"

#include <algorithm>
#include <cmath>

#include "common/rounding.h"

namespace sv {

namespace {

// 1.000577789^x as a power of two, which is several times cheaper to evaluate.
const float kLog2CentStep = static_cast<float>(std::log2(1.000577789));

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

}  // namespace

bool RenderVoicePiece(WNoteWaveRec& v, const TPieceContext& ctx, float* outL, float* outR) {
  TEnvelope& env = v.WVolEnv;
  TModEnvelope& menv = v.WModEnv;
  LP_FILTER& flt = v.WlpFilter;
  const int16_t* s = v.Wave.L;
  const TKeyStates ks = ctx.keyState;
  const bool keyHeld = ks == KEY_DOWN || ks == KEY_HOLD;

  const int64_t loopStart = v.WSLoop, loopEnd = v.WELoop;
  const int64_t loopLength = loopEnd - loopStart + 1;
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

  float press = 1;
  int pressCount = 0;
  if (ctx.pressure != nullptr) {
    press = ctx.pressure->Current;
    pressCount = ctx.pressure->Count;
  }

  uint32_t j = ctx.noteSamples;
  bool ended = false;
  for (int m = ctx.start; m < ctx.end && !ended; ++m) {
    bool envPitch = false, envCutoff = false, vibPitch = false, lfoPitch = false, cutoff = false;

    if (keyHeld) {
      if (j >= env.Delay) {
        if (j < env.Attack) {
          if (linearAttack) {
            env.Envelop += env.AttackStepS;
          } else if (env.CountStep == 0) {
            env.Envelop = AttackTable[vIx];
            if (vIx < kAttackTableSize - 1) ++vIx;
            env.CountStep = env.AttackStep;
          } else {
            --env.CountStep;
          }
        } else if (j == env.Attack) {
          env.Envelop = 1;
          vIx = 0;
          env.CountStep = env.DecayStep;
        } else if (decaying && j > env.Hold) {
          if (ctx.voiceEndLevel > env.Envelop) {
            ended = true;
            break;
          }
          if (env.Envelop > env.Sustain) {
            if (decayJumps) {
              env.Envelop = DecayTable[vIx];
              vIx -= env.DecayStep;
              if (vIx >= kDecayTableSize) ended = true;
            } else if (env.CountStep == 0) {
              if (++vIx >= kDecayTableSize) {
                ended = true;
              } else {
                env.Envelop = DecayTable[vIx];
                env.CountStep = env.DecayStep;
              }
            } else {
              --env.CountStep;
            }
            if (ended) break;
          } else {
            decaying = false;
            env.Sustain = 1;
          }
        }
      }
      if (modEnvOn && j >= menv.Delay) {
        if (j < menv.Attack) {
          if (modLinearAttack) {
            menv.Envelope += menv.AttackStepS;
          } else if (menv.CountStep == 0 && mIx < kAttackTableSize - 1) {
            menv.Envelope = AttackTable[++mIx];
            menv.CountStep = menv.AttackStep;
          } else {
            --menv.CountStep;
          }
        } else if (j == menv.Attack) {
          menv.Envelope = 1;
          mIx = 0;
        } else if (modDecaying && j > menv.Hold && menv.Envelope > menv.Sustain && menv.Envelope > menv.DecayDec) {
          menv.Envelope -= menv.DecayDec;
        } else {
          modDecaying = false;
        }
        envPitch = envToPitch;
        envCutoff = envToCutoff;
      }
    } else {
      if (linearRelease) {
        if (ctx.voiceEndLevel >= env.Envelop) {
          ended = true;
          break;
        }
        env.Envelop -= env.ReleaseStepS;
      } else if (env.CountStep == 0) {
        if (++vIx >= kDecayTableSize) {
          ended = true;
          break;
        }
        env.Envelop = DecayTable[vIx];
        env.CountStep = env.ReleaseStep;
      } else {
        --env.CountStep;
      }
      if (modEnvOn) {
        if (menv.Envelope < 0) {
          menv.Envelope = 0;
          modEnvOn = false;
        } else if (menv.Envelope > menv.ReleaseDec) {
          menv.Envelope -= menv.ReleaseDec;
        } else {
          modEnvOn = false;
        }
        envPitch = envToPitch;
        envCutoff = envToCutoff;
      }
    }
    cutoff = envCutoff;

    if (j >= v.WdelayVibLFO) {
      StepLfo(v.WVibLFOTick, v.WVibLFOfactor, v.WVibLFO);
      vibPitch = vibToPitch;
    }
    if (modLfoOn && j >= v.WdelayModLFO) {
      lfoPitch = lfoToPitch;
      if (StepLfo(v.WModLFOTick, v.WModLFOfactor, v.WModLFO)) {
        cutoff = cutoff || lfoToCutoff;
        if (lfoToVolume)
          v.WVolumeModLFOValue = static_cast<float>(std::pow(1.011579454, v.WModLFO * v.WModLFOToVolume));
      }
    }

    // The glide moves a factor on the target ratio, so a bend during the glide keeps both.
    if (v.WPortamentoCount0 > 0) {
      --v.WPortamentoCount0;
      v.WPortamentoFactor = v.WPortamentoCount0 == 0 ? 1.0f : v.WPortamentoFactor + v.WPortamentoShift;
      v.WcShiftFactor = PhaseIncrement(static_cast<double>(v.WShiftFactorPW) * v.WPortamentoFactor);
    }
    const double ratio = static_cast<double>(v.WShiftFactorPW) * v.WPortamentoFactor;

    if (envPitch || vibPitch || lfoPitch) {
      float cents = 0;
      if (envPitch) cents += menv.Envelope * v.WModEnvToPitch;
      if (vibPitch) cents += v.WVibLFO * v.WVibLFOToPitch;
      if (lfoPitch) cents += v.WModLFO * v.WModLFOToPitch;
      if (cents != 0) {
        cents = std::clamp(cents, -12000.0f, 12000.0f);
        const double f = std::exp2(cents * kLog2CentStep);
        if (f != 1) v.WcShiftFactor = PhaseIncrement(ratio * f);
      }
    }

    if (cutoff) {
      const int fc = std::clamp(RoundHalfEven(v.WModLFO * v.WModLFOToFilterFc + menv.Envelope * v.WModEnvToFilterFc) +
                                    v.WFilterFc,
                                kMinFilterFc, kMaxFilterFc);
      if (fc != v.WFilterFcNew) {
        v.WFilterFcNew = static_cast<uint16_t>(fc);
        if (!flt.defined) flt.defined = fc < kMaxFilterFc;
        if (flt.defined) SetFilterCoefficients(v, fc);
      }
    }

    // Sample position; every read stays inside [0, WSize) or, looping, inside [0, WELoop].
    int64_t i = 0, n = 1;
    if (v.Wf != 0) {
      i = v.Wf >> 15;
      n = i + 1;
    }
    if (loop && i >= loopEnd) {
      if (i > loopEnd) {
        // Wrap modulo the loop length: a large step never lands before the loop (or the sample).
        i = loopStart + (i - loopStart) % loopLength;
        v.Wf = i * 32768 + (v.Wf & 32767);
      }
      n = i == loopEnd ? loopStart : i + 1;
    } else if (!loop && (i >= v.WSize || n >= v.WSize)) {
      ended = true;
      break;
    }

    float amp = env.Envelop * v.WVolumeModLFOValue;
    if (ctx.pressure != nullptr) {
      if (pressCount > 0) {
        press += ctx.pressure->Step;
        --pressCount;
      }
      amp *= press;
    }

    double y;
    if (i == 0) {
      y = s[0];
    } else {
      const double t = (v.Wf & 32767) / 32768.0, t2 = t * t;
      y = ((t2 - t) * s[i - 1] + (t2 + t) * s[n]) * 0.5 - (t2 - 1) * s[i];
    }

    flt.history_0 += (static_cast<float>(y) - flt.history_1) * flt.c;
    flt.history_1 += flt.history_0;
    flt.history_0 *= flt.r;
    float out = flt.Gain * flt.history_1;

    if (out != 0) {
      out *= amp;
      if (v.WVolumeL > 0) outL[m] += v.WVolumeL * out;
      if (v.WVolumeR > 0) outR[m] += v.WVolumeR * out;
    }
    ++j;
    v.Wf += v.WcShiftFactor;
  }
  v.WVolEnvIx = static_cast<uint16_t>(std::clamp(vIx, 0, kDecayTableSize - 1));
  v.WModEnvIx = static_cast<uint16_t>(mIx);
  return ended;
}

bool RenderNotePiece(TrackDataRec& note, float* outL, float* outR, int start, int end, float voiceEndLevel) {
  TNoteData& nd = *note.ND;
  TPieceContext ctx;
  ctx.noteSamples = nd.WCount;
  ctx.keyState = nd.WKeyState;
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
