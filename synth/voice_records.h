#pragma once
// The voice records of a sounding note: one TNoteData per note-on that has sounded, holding up to
// 51 voices (the builder fills at most 50). Shared by the builder, the controllers, the modulators
// and the renderer.
#include <array>
#include <cstdint>
#include <limits>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "common/rounding.h"

#include "soundfont/sf2_model.h"
#include "synth/synth_tables.h"

namespace sv {

enum TKeyStates : uint8_t { NO_KEY = 0, KEY_UP = 1, KEY_DOWN = 2, KEY_HOLD = 3, KEY_CUT = 4 };

struct TEnvelope {
  uint32_t Delay = 0, Attack = 0, Hold = 0;  // sample counts from note start where the phases end
  uint32_t Release = 0;                      // release time in samples
  float Envelop = 0;                         // current level 0..1
  float Sustain = 0;                         // set to 1 by the renderer once the decay reached it
  int32_t CountStep = 0;                     // samples to count down before the next table entry
  float AttackStepS = 0;                     // per-sample increment of a linear attack
  float ReleaseStepS = 0;                    // per-sample decrement of a linear release, 0 = table
  int32_t AttackStep = 0, DecayStep = 0, ReleaseStep = 0;  // samples per table entry; -1 linear;
                                                           // a negative DecayStep skips entries
  int16_t iDelay = 0, iAttack = 0, iSustain = 0, iHold = 0, iDecay = 0, iRelease = 0;
};

// A table entry lasts `step` samples: the sample that takes it, then step - 1 counted down. An
// attack's first entry is taken by its first sample.
constexpr int32_t EntryCountdown(int32_t step) { return step - 1; }

struct TModEnvelope {
  uint32_t Delay = 0, Attack = 0, Hold = 0, Release = 0;
  float Envelope = 0;
  float Sustain = 0;
  float AttackStepS = 0;
  int32_t AttackStep = 0, CountStep = 0;
  float DecayDec = 0, ReleaseDec = 0;
  int16_t iDelay = 0, iAttack = 0, iSustain = 0, iHold = 0, iDecay = 0, iRelease = 0;
};

struct LP_FILTER {
  float Gain = 1;
  float r = 0, c = 0;
  float history_0 = 0, history_1 = 0;    // the filter's velocity and output state
  float history_01 = 0, history_11 = 0;  // cleared; no other role
  bool defined = false;                  // the coefficients follow cutoff modulation
};

// The engine's view of a voice's sample: mono 16-bit frames (stereo pairs are two zones).
struct TWave {
  const int16_t* L = nullptr;
  const int16_t* R = nullptr;
  uint32_t Frames = 0;  // frames of sample data behind L; every read stays below it
};

struct WNoteWaveRec {
  TWave Wave;
  int64_t Wf = 0;  // position in 1/32768 frame
  int32_t WSLoop = 0, WELoop = 0;  // loop start and last frame of the loop
  uint32_t WSize = 0;              // frames that may be played; 0 = ended or never built
  float WscaleTuning = 1;  // the zone's scale tuning as a factor: semitones of pitch per key
  float WfSampleRate = 1;
  TEnvelope WVolEnv;
  TModEnvelope WModEnv;
  uint32_t WdelayVibLFO = 0, WdelayModLFO = 0;
  uint32_t WVibLFOfactor = 0, WModLFOfactor = 0;
  uint32_t WVibLFOTick = 0, WModLFOTick = 0;
  float WAttenuation0 = 1, WAttenuation = 1;
  float WLpan = 0.5f, WRpan = 0.5f;
  float WVolumeL = 0, WVolumeR = 0;
  float WVolumeModLFOValue = 1;
  uint32_t WPortamentoCount0 = 0;
  float WPortamentoShift = 0;  // per-frame change of WPortamentoFactor during a glide
  // The glide is carried as a factor on the target ratio (1 when idle), so that a pitch bend during
  // a glide keeps the target pitch and the glide goes on from where it is.
  float WPortamentoFactor = 1;
  float WShiftFactor0 = 1;     // base ratio: sample frames per output frame
  float WShiftFactorPW = 1;    // after channel tuning, pitch wheel and fine-tune modulators
  float WTuneFactor = 1;       // channel tuning (RPN fine and coarse) taken at note start
  float WBendFactor = 1;       // from the pitch-wheel modulators
  float WFineModFactor = 1;    // from controller modulators on fine tune
  int32_t WcShiftFactor = 0;   // phase increment per output frame
  float WModLFO = 0, WVibLFO = 0;
  PFilterDataArr WFilter_c = nullptr, WFilter_r = nullptr;
  LP_FILTER WlpFilter;
  TPCCModulatorArray CCModulatorArr;
  int16_t WVibLFOToPitch = 0, WModEnvToPitch = 0, WModEnvToFilterFc = 0, WModLFOToPitch = 0,
          WModLFOToFilterFc = 0, WModLFOToVolume = 0;
  int16_t WiVibLFOToPitch = 0, WiModEnvToPitch = 0, WiModEnvToFilterFc = 0, WiModLFOToPitch = 0,
          WiModLFOToFilterFc = 0, WiModLFOToVolume = 0;
  int16_t WidelayModLFO = 0, WidelayVibLFO = 0, WiModLFOfactor = 0, WiVibLFOfactor = 0;
  uint16_t WlpFilterQ = 0, WlpFilterQ0 = 0;
  uint16_t WFilterFc = kMaxFilterFc, WFilterFc0 = kMaxFilterFc, WFilterFcNew = 0;
  uint16_t WVolEnvIx = 0, WModEnvIx = 0;
  int16_t WKeyShift = 0;
  int32_t WiCorrection = 0;
  uint8_t WLoopType = 0;
  int16_t WOriginKey = 60;
};

constexpr int kVoiceSlots = 51;
constexpr int kMaxVoices = 50;

// A release or cut of a note that lagged behind the block's queued pieces when it was asked for:
// it takes effect when the note's rendering reaches piece AtPiece, the key being Before until then.
enum class TKeyChangeKind : uint8_t { Release, Cut };
struct TKeyChange {
  uint16_t AtPiece = 0;
  TKeyChangeKind Kind = TKeyChangeKind::Release;
  TKeyStates Before = NO_KEY;
};

// A note's state beside its voices.
struct TNoteState {
  int16_t nWTRz = 0;  // voices built
  int16_t dWTRz = 0;  // voices still sounding
  uint32_t WCount = 0;
  TKeyStates WKeyState = NO_KEY;
  int8_t PortaNote = 0;     // the key the glide starts from, as it sounds (0 = none)
  uint8_t SoundingKey = 0;  // the key the note sounds at, transposition included
  uint8_t WExclusiveClass = 0;
  // How long its last piece took to render (ns), while the workers are timed: the longest notes
  // are handed out first, so that a piece does not wait for a long note taken last.
  uint32_t LastPieceNs = 0;
  // The pieces of the block's queue the note has rendered (synth/workers.h): it renders the rest
  // when something reaches it or the block is full.
  uint16_t PiecesDone = 0;
  // Key changes waiting for the note's rendering, oldest first. A key goes at most from down to
  // held and from held to up or cut (ReleaseNote and CutNote end nothing else), so two suffice.
  std::array<TKeyChange, 2> KeyChanges{};
  uint8_t KeyChangesWaiting = 0;
  // The voices of WTRz written since the record was last cleared (at least nWTRz).
  int16_t VoicesWritten = 0;
};

struct TNoteData : TNoteState {
  std::array<WNoteWaveRec, kVoiceSlots> WTRz;
};

// The record as a new one, rewriting only the voices written since it was last cleared: a record
// holds room for 51 voices (about 20 KB), a note uses one or two.
void ClearNoteData(TNoteData& nd);

// RoundHalfEven without the library call, for the renderer's per-frame pitch and cutoff: the SSE
// conversion rounds in the current mode, which the engine leaves at the default (half to even).
inline int32_t RoundHalfEvenInline(double x) {
#if defined(__SSE2__) && defined(__x86_64__)
  return static_cast<int32_t>(_mm_cvtsd_si64(_mm_set_sd(x)));
#else
  return RoundHalfEven(x);
#endif
}

// The phase increment for a pitch ratio: rnd(ratio x 32768), held inside 0..INT32_MAX so that an
// extreme ratio (or a NaN from a broken sample rate) cannot overflow or run the position backwards.
// Inline: the renderer calls it for every modulated frame.
inline int32_t PhaseIncrement(double ratio) {
  const double scaled = ratio * 32768;
  if (!(scaled > 0)) return 0;
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  return scaled >= kMax ? std::numeric_limits<int32_t>::max() : RoundHalfEvenInline(scaled);
}

// Recomputes WShiftFactorPW from the base ratio and its factors, and the increment with the glide.
void UpdateVoicePitch(WNoteWaveRec& v);

// The pitch of a key through the voice's zone, in whole cents above the zone's root: scale tuning
// and coarse tune, without the sample's correction and fine tune.
int32_t ZonePitchCents(const WNoteWaveRec& v, int key);

// Sets the coefficients c and r from the voice's rows at an absolute cutoff (clamped to the rows).
void SetFilterCoefficients(WNoteWaveRec& v, int fc);
// Points the voice at the filter rows of a resonance step (clamped to 0..96).
void SelectFilterRows(WNoteWaveRec& v, int row);

// Frees the modulator lists of every voice of a note.
void ReleaseModulatorArrays(TNoteData& nd);

// Keeps every sample read of the voice inside its sample data, whatever the zone said: WSize and
// the loop points are limited to the frame count; a loop that no longer fits is dropped.
void ClampVoiceToSample(WNoteWaveRec& v);

}  // namespace sv
