// Tiny VST 2 effects for the host tests, one source built in several variants:
//   TEST_PLUGIN_GAIN      replacing gain (parameter 0), exports VSTPluginMain
//   TEST_PLUGIN_WIDE      accumulating only, 4 inputs and 6 outputs, 100 parameters, exports main only
//   TEST_PLUGIN_SYNTH     flagged as an instrument, exports both entries
//   TEST_PLUGIN_THROWING  its entry throws
// Each records the opcodes it was sent, readable through TestPluginOpcodes.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "synth/vst/vst_abi.h"

using namespace sv::vst;

namespace {

std::vector<int32_t> g_opcodes;
float g_gain = 0.5f;
HostCallbackProc g_host = nullptr;
AEffect g_effect{};

intptr_t Dispatch(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float) {
  g_opcodes.push_back(opcode);
  switch (opcode) {
    case effGetParamName:
      if (index == 1) return 1;  // refuses: the host must give an empty name
      std::strcpy(static_cast<char*>(ptr), index == 0 ? "Gain" : "P");
      return 0;
    case effGetProgram:
      return 7;
    case effEditIdle:
      return 0;
    case effIdle:
      return 0;
    case 99:  // an opcode the host never sends by itself: asks the host for its strings and an unknown opcode
    {
      char vendor[64] = {}, product[64] = {};
      g_host(e, 32, 0, 0, vendor, 0);
      g_host(e, 33, 0, 0, product, 0);
      const intptr_t unknown = g_host(e, 4242, 0, 0, nullptr, 0);
      return (std::strcmp(vendor, "Sonavell2") == 0 && std::strcmp(product, "Sonavell2") == 0 && unknown == 0) ? 1
                                                                                                               : 2;
    }
    case 98:
      throw std::runtime_error("plug-in failure");
    case 97:  // asks for idle time through the host
      return g_host(e, 14, 0, 0, nullptr, 0);
    default:
      (void)value;
      return 0;
  }
}

void SetParameter(AEffect*, int32_t index, float value) {
  if (index == 0) g_gain = value;
}
float GetParameter(AEffect*, int32_t index) { return index == 0 ? g_gain : 0.25f; }

void ProcessReplacing(AEffect* e, float** in, float** out, int32_t frames) {
  for (int c = 0; c < e->numOutputs; ++c)
    for (int32_t i = 0; i < frames; ++i) out[c][i] = in[c < e->numInputs ? c : 0][i] * g_gain;
}

// Accumulating: adds gain x input to every output channel (writing all six of them).
void ProcessAccumulating(AEffect* e, float** in, float** out, int32_t frames) {
  for (int c = 0; c < e->numOutputs; ++c)
    for (int32_t i = 0; i < frames; ++i) out[c][i] += in[c < e->numInputs ? c : 0][i] * g_gain;
}

AEffect* Create(HostCallbackProc host) {
#ifdef TEST_PLUGIN_THROWING
  if (host != nullptr) throw std::runtime_error("cannot start");
#endif
  g_host = host;
  g_opcodes.clear();
  g_gain = 0.5f;
  g_effect = AEffect{};
  g_effect.magic = kEffectMagic;
  g_effect.dispatcher = &Dispatch;
  g_effect.setParameter = &SetParameter;
  g_effect.getParameter = &GetParameter;
  g_effect.numPrograms = 1;
  g_effect.numParams = 2;
  g_effect.numInputs = 2;
  g_effect.numOutputs = 2;
  g_effect.uniqueID = 0x54657374;
  g_effect.version = 1;
  g_effect.process = &ProcessAccumulating;
  g_effect.processReplacing = &ProcessReplacing;
  g_effect.flags = effFlagsCanReplacing;
#ifdef TEST_PLUGIN_WIDE
  g_effect.numParams = 100;
  g_effect.numInputs = 4;
  g_effect.numOutputs = 6;
  g_effect.flags = 0;
  g_effect.processReplacing = nullptr;
#endif
#ifdef TEST_PLUGIN_SYNTH
  g_effect.flags |= effFlagsIsSynth;
#endif
  return &g_effect;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const int32_t* TestPluginOpcodes(int32_t* count) {
  *count = static_cast<int32_t>(g_opcodes.size());
  return g_opcodes.data();
}

#if defined(TEST_PLUGIN_GAIN) || defined(TEST_PLUGIN_SYNTH) || defined(TEST_PLUGIN_THROWING)
__attribute__((visibility("default"))) AEffect* VSTPluginMain(HostCallbackProc host) { return Create(host); }
#endif
#if defined(TEST_PLUGIN_WIDE) || defined(TEST_PLUGIN_SYNTH)
// An entry named "main" cannot be declared as such in C++; the symbol name is given directly.
__attribute__((visibility("default"))) AEffect* PluginMainEntry(HostCallbackProc host) __asm__("main");
AEffect* PluginMainEntry(HostCallbackProc host) { return Create(host); }
#endif
}
