// A tiny VST 2 effect for the mixer tests. It hard-clips its input to plus/minus 1 (so a host that
// hands it 16-bit scale is caught) and adds a tail: parameter 0 is the tail level it adds to every
// sample, multiplied by parameter 1 after every block. It counts its process calls and mains-off
// calls, readable through ProbeCounts.
#include <algorithm>
#include <cstdint>

#include "synth/vst/vst_abi.h"

using namespace sv::vst;

namespace {

AEffect g_effect{};
float g_tail = 0, g_decay = 1;
int32_t g_processCalls = 0, g_mainsOff = 0;

intptr_t Dispatch(AEffect*, int32_t opcode, int32_t, intptr_t value, void*, float) {
  if (opcode == effMainsChanged && value == 0) ++g_mainsOff;
  return 0;
}

void SetParameter(AEffect*, int32_t index, float value) { (index == 0 ? g_tail : g_decay) = value; }
float GetParameter(AEffect*, int32_t index) { return index == 0 ? g_tail : g_decay; }

void ProcessReplacing(AEffect*, float** in, float** out, int32_t frames) {
  ++g_processCalls;
  for (int c = 0; c < 2; ++c)
    for (int32_t i = 0; i < frames; ++i) out[c][i] = std::clamp(in[c][i], -1.0f, 1.0f) + g_tail;
  g_tail *= g_decay;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void ProbeCounts(int32_t* processCalls, int32_t* mainsOff) {
  *processCalls = g_processCalls;
  *mainsOff = g_mainsOff;
}

__attribute__((visibility("default"))) AEffect* VSTPluginMain(HostCallbackProc) {
  g_effect = AEffect{};
  g_tail = 0;
  g_decay = 1;
  g_effect.magic = kEffectMagic;
  g_effect.dispatcher = &Dispatch;
  g_effect.setParameter = &SetParameter;
  g_effect.getParameter = &GetParameter;
  g_effect.processReplacing = &ProcessReplacing;
  g_effect.numPrograms = 1;
  g_effect.numParams = 2;
  g_effect.numInputs = 2;
  g_effect.numOutputs = 2;
  g_effect.uniqueID = 0x50726f62;
  g_effect.version = 1;
  g_effect.flags = effFlagsCanReplacing;
  return &g_effect;
}
}
