// Tiny VST 2 effects for the host and window tests, one source built in several variants:
//   TEST_PLUGIN_GAIN       replacing gain (parameter 0), exports VSTPluginMain
//   TEST_PLUGIN_WIDE       accumulating only, 4 inputs and 6 outputs, 100 parameters, exports main only
//   TEST_PLUGIN_SYNTH      flagged as an instrument, exports both entries
//   TEST_PLUGIN_THROWING   its entry throws
//   TEST_PLUGIN_PARAMS3    3 named parameters (the third a switch) and two programs
//   TEST_PLUGIN_PARAMS20   20 parameters
//   TEST_PLUGIN_EDITOR400, TEST_PLUGIN_EDITOR800
//                          an editor 400 or 800 wide that records the window it is opened in
// Every instance has its own record and parameters, freed at effClose. Each variant records the
// opcodes it was sent, readable through TestPluginOpcodes, and the editor window through
// TestPluginEditorWindow.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "synth/vst/vst_abi.h"

using namespace sv::vst;

namespace {

#if defined(TEST_PLUGIN_PARAMS3)
constexpr int32_t kParams = 3;
constexpr int32_t kPrograms = 2;
#elif defined(TEST_PLUGIN_PARAMS20)
constexpr int32_t kParams = 20;
constexpr int32_t kPrograms = 1;
#elif defined(TEST_PLUGIN_WIDE)
constexpr int32_t kParams = 100;
constexpr int32_t kPrograms = 1;
#else
constexpr int32_t kParams = 2;
constexpr int32_t kPrograms = 1;
#endif
#if defined(TEST_PLUGIN_EDITOR400)
constexpr int16_t kEditorWidth = 400;
#elif defined(TEST_PLUGIN_EDITOR800)
constexpr int16_t kEditorWidth = 800;
#else
constexpr int16_t kEditorWidth = 0;
#endif
constexpr bool kNamedParameters = kParams == 3 || kParams == 20;

struct Instance {
  AEffect effect{};
  std::array<float, kParams> params{};
  int32_t program = 0;
  ERect rect{0, 0, kEditorWidth > 0 ? int16_t{300} : int16_t{0}, kEditorWidth};
};

std::vector<int32_t> g_opcodes;
void* g_editorWindow = nullptr;
HostCallbackProc g_host = nullptr;

Instance& Of(AEffect* e) { return *static_cast<Instance*>(e->object); }

void CopyText(void* ptr, const char* text) { std::snprintf(static_cast<char*>(ptr), 64, "%s", text); }

intptr_t Dispatch(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float) {
  g_opcodes.push_back(opcode);
  Instance& self = Of(e);
  const bool validParam = index >= 0 && index < kParams;
  switch (opcode) {
    case effClose:
      delete &self;
      return 0;
    case effGetParamName:
      if (kNamedParameters && validParam) {
        static const char* const kNames3[] = {"Gain", "Drive", "Bypass"};
        char name[16];
        std::snprintf(name, sizeof name, "P%d", index + 1);
        CopyText(ptr, kParams == 3 ? kNames3[index] : name);
        return 0;
      }
      if (index == 1) return 1;  // refuses: the host must give an empty name
      CopyText(ptr, index == 0 ? "Gain" : "P");
      return 0;
    case effGetParamDisplay:
      if (!validParam) return 1;
      std::snprintf(static_cast<char*>(ptr), 64, "%.2f", static_cast<double>(self.params[index]));
      return 0;
    case effGetParamLabel:
      CopyText(ptr, "u");
      return 0;
    case effGetParameterProperties:
      // The third parameter of the three is a switch (flag bit 0).
      if (kParams == 3 && index == 2) static_cast<VstParameterProperties*>(ptr)->flags = 1;
      return 1;
    case effSetProgram:
      self.program = static_cast<int32_t>(value);
      return 0;
    case effGetProgram:
      return kPrograms > 1 ? self.program : 7;
    case effGetProgramNameIndexed:
      if (index < 0 || index >= kPrograms) return 0;
      CopyText(ptr, index == 0 ? "Soft" : "Hard");
      return 1;
    case effEditGetRect:
      *static_cast<ERect**>(ptr) = &self.rect;
      return kEditorWidth > 0 ? 1 : 0;
    case effEditOpen:
      g_editorWindow = ptr;
      return kEditorWidth > 0 ? 1 : 0;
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
      return 0;
  }
}

void SetParameter(AEffect* e, int32_t index, float value) {
  if (index >= 0 && index < kParams) Of(e).params[index] = value;
}
float GetParameter(AEffect* e, int32_t index) { return index >= 0 && index < kParams ? Of(e).params[index] : 0; }

void ProcessReplacing(AEffect* e, float** in, float** out, int32_t frames) {
  const float gain = Of(e).params[0];
  for (int c = 0; c < e->numOutputs; ++c)
    for (int32_t i = 0; i < frames; ++i) out[c][i] = in[c < e->numInputs ? c : 0][i] * gain;
}

// Accumulating: adds gain x input to every output channel (writing all six of them).
void ProcessAccumulating(AEffect* e, float** in, float** out, int32_t frames) {
  const float gain = Of(e).params[0];
  for (int c = 0; c < e->numOutputs; ++c)
    for (int32_t i = 0; i < frames; ++i) out[c][i] += in[c < e->numInputs ? c : 0][i] * gain;
}

AEffect* Create(HostCallbackProc host) {
#ifdef TEST_PLUGIN_THROWING
  if (host != nullptr) throw std::runtime_error("cannot start");
#endif
  g_host = host;
  g_opcodes.clear();
  auto* self = new Instance;
  self->params.fill(0.25f);
  self->params[0] = 0.5f;
  if (kParams == 3) self->params[2] = 0;  // the switch starts off
  AEffect& e = self->effect;
  e.magic = kEffectMagic;
  e.object = self;
  e.dispatcher = &Dispatch;
  e.setParameter = &SetParameter;
  e.getParameter = &GetParameter;
  e.numPrograms = kPrograms;
  e.numParams = kParams;
  e.numInputs = 2;
  e.numOutputs = 2;
  e.uniqueID = 0x54657374;
  e.version = 1;
  e.process = &ProcessAccumulating;
  e.processReplacing = &ProcessReplacing;
  e.flags = effFlagsCanReplacing;
  if (kEditorWidth > 0) e.flags |= effFlagsHasEditor;
#ifdef TEST_PLUGIN_WIDE
  e.numInputs = 4;
  e.numOutputs = 6;
  e.flags = 0;
  e.processReplacing = nullptr;
#endif
#ifdef TEST_PLUGIN_SYNTH
  e.flags |= effFlagsIsSynth;
#endif
  return &e;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const int32_t* TestPluginOpcodes(int32_t* count) {
  *count = static_cast<int32_t>(g_opcodes.size());
  return g_opcodes.data();
}

__attribute__((visibility("default"))) void* TestPluginEditorWindow() { return g_editorWindow; }

#if !defined(TEST_PLUGIN_WIDE)
__attribute__((visibility("default"))) AEffect* VSTPluginMain(HostCallbackProc host) { return Create(host); }
#endif
#if defined(TEST_PLUGIN_WIDE) || defined(TEST_PLUGIN_SYNTH)
// An entry named "main" cannot be declared as such in C++; the symbol name is given directly.
__attribute__((visibility("default"))) AEffect* PluginMainEntry(HostCallbackProc host) __asm__("main");
AEffect* PluginMainEntry(HostCallbackProc host) { return Create(host); }
#endif
}
