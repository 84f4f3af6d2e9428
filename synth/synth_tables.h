#pragma once
// The lookup tables every voice uses while it is built, modulated and rendered, and the engine's
// set-up values. Filled once by InitSynthTables; read without locks by the render threads.
#include <array>
#include <cstdint>

#include "synth/synth_setup.h"

namespace sv {

constexpr int kAttackTableSize = 500;
constexpr int kDecayTableSize = 1500;
constexpr int kLfoSineSize = 2000;
constexpr int kFilterRows = 97;          // resonance steps of 10 centibels, 0..960
constexpr int kFilterRowSize = 12009;    // absolute cutoffs 1500..13508 cents
constexpr int kMinFilterFc = 1500;
constexpr int kMaxFilterFc = 13508;
constexpr int kMaxWorkers = 8;

using TFilterDataArr = std::array<float, kFilterRowSize>;
using PFilterDataArr = const TFilterDataArr*;

// The output rate; the filter tables stay computed for the rate in force when they were built.
extern int SampleRate;

extern std::array<float, kAttackTableSize> AttackTable;
extern std::array<float, kDecayTableSize> DecayTable;
extern uint16_t DecayTableEnd;
// The first entry from which the decay table holds only zeros: a release that reached it is silent.
extern uint16_t DecayTableSilentFrom;
extern std::array<float, 128> VelocityCurve;
extern std::array<float, kLfoSineSize> LfoSine;
extern float CurveSinhNorm;
extern float CurveTanhNorm;
extern std::array<TFilterDataArr, kFilterRows> FilterCoefC;
extern std::array<TFilterDataArr, kFilterRows> FilterCoefR;
extern uint16_t NumWorkers;

// 1.059463094^k for k in -64..64 (kept in double: the twelfth power is just below 2).
double SemitoneRatio(int k);

// The worker count for a physical core count: at most 8, at least 1; the failure value -1 gives 8.
uint16_t WorkerCountForCores(int physicalCores);

void BuildDecayTable();
void BuildFilterTables();
// Builds every table and fixes NumWorkers. Safe to call again (tests); the result is the same. The
// program's start calls it with this machine's cores (synth/synth_setup.h).
void InitSynthTables(int physicalCores);

}  // namespace sv
