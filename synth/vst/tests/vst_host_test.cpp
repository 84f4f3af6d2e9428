/*
 * Exercises the plug-in host against small test libraries whose behaviour is known exactly. The
 * fixture starts the host before each test and frees it afterwards, and most tests open their
 * plug-ins through it into AllVSTPlugins. What the host sent is checked through the opcode log
 * each library exports, and what it answers through HostCallback, called directly or from inside a
 * plug-in.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include "common/debug_out.h"
#include "synth/vst/vst_host.h"

namespace sv {
namespace {

std::string PluginPath(const char* kind) { return std::string(TEST_PLUGIN_DIR) + "/testplug_" + kind + ".so"; }

// The opcodes a test plug-in received, read through its own export.
std::vector<int32_t> OpcodesOf(const TVSTPlugin& p) {
  using LogFn = const int32_t* (*)(int32_t*);
  auto fn = reinterpret_cast<LogFn>(::dlsym(p.FDLLHandle, "TestPluginOpcodes"));
  if (fn == nullptr) return {};
  int32_t n = 0;
  const int32_t* ops = fn(&n);
  // The log is copied because the plug-in's own vector may reallocate with the next opcode. It
  // belongs to the library, not to one instance, and each new instance clears it.
  return std::vector<int32_t>(ops, ops + n);
}

class VstHost : public ::testing::Test {
 protected:
  // CallbackAnswers expects this sample rate and block size back.
  void SetUp() override { InitVSTHost(VSTHostInfo, 44100, 2048); }
  void TearDown() override { FreeVSTHost(); }

  // Ownership passes to AllVSTPlugins, so the returned pointer is good only until Remove. A failed
  // open gives nullptr and the object is freed here.
  TVSTPlugin* OpenPlugin(const char* kind, uint8_t entry) {
    auto p = std::make_unique<TVSTPlugin>();
    if (!p->Open(PluginPath(kind), TDLLType::T64BIT, entry)) return nullptr;
    return AllVSTPlugins.Add(std::move(p));
  }
};

TEST_F(VstHost, OpenDispatchesInTheGivenOrder) {
  TVSTPlugin* p = OpenPlugin("gain", kEntryVSTPluginMain);
  ASSERT_NE(p, nullptr);
  // The whole log is compared, so any additional opcode sent while opening fails the test too.
  EXPECT_EQ(OpcodesOf(*p), (std::vector<int32_t>{vst::effOpen, vst::effSetSampleRate, vst::effSetBlockSize,
                                                 vst::effSetBypass, vst::effSetProgram}));
  EXPECT_TRUE(p->CanReplacing);
  EXPECT_FALSE(p->isSynth);
  EXPECT_TRUE(p->HasEditor);
  EXPECT_EQ(p->FnumInputs, 2);
  p->Close();
  EXPECT_EQ(p->FnumInputs, -1);
  EXPECT_EQ(p->FDLLHandle, nullptr);
  EXPECT_FALSE(p->IsOpen());
}

TEST_F(VstHost, OpenProbesUnknownFilesAndPrefersVSTPluginMain) {
  // These plug-ins stay out of AllVSTPlugins; their unique_ptrs destroy them before TearDown frees
  // the host.
  auto p = std::make_unique<TVSTPlugin>();
  ASSERT_TRUE(p->Open(PluginPath("synth"), TDLLType::TINVALID, 0));
  EXPECT_TRUE(p->isSynth);
  // Only "main" exported: found through the fallback.
  auto wide = std::make_unique<TVSTPlugin>();
  EXPECT_TRUE(wide->Open(PluginPath("wide"), TDLLType::T64BIT, 0));
  // The same file opens as T64BIT elsewhere, so it is the type passed in that makes this fail.
  EXPECT_FALSE(std::make_unique<TVSTPlugin>()->Open(PluginPath("gain"), TDLLType::T32BIT, 1));
}

TEST_F(VstHost, AThrowingEntryFailsTheOpenWithTheMessage) {
  DebugCapture capture;
  auto p = std::make_unique<TVSTPlugin>();
  EXPECT_FALSE(p->Open(PluginPath("throwing"), TDLLType::T64BIT, kEntryVSTPluginMain));
  EXPECT_TRUE(capture.Contains("could not be initialized. Not a valid VST Plugin?"));
  // The entry throws after the library was loaded, so a null handle shows that the failed open
  // does not keep it.
  EXPECT_EQ(p->FDLLHandle, nullptr);
}

TEST_F(VstHost, CallbackAnswers) {
  char text[64] = {};
  EXPECT_EQ(HostCallback(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0), 2400);
  EXPECT_EQ(HostCallback(nullptr, vst::audioMasterGetSampleRate, 0, 0, nullptr, 0), 44100);
  EXPECT_EQ(HostCallback(nullptr, vst::audioMasterGetBlockSize, 0, 0, nullptr, 0), 2048);
  EXPECT_EQ(HostCallback(nullptr, vst::audioMasterGetVendorVersion, 0, 0, nullptr, 0), 2);
  EXPECT_EQ(HostCallback(nullptr, vst::audioMasterGetTime, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(HostCallback(nullptr, vst::audioMasterGetProductString, 0, 0, text, 0), 0);
  EXPECT_STREQ(text, "Sonavell2");
  for (const char* can : {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo"})
    EXPECT_EQ(HostCallback(nullptr, vst::audioMasterCanDo, 0, 0, const_cast<char*>(can), 0), 1) << can;
  EXPECT_EQ(HostCallback(nullptr, vst::audioMasterCanDo, 0, 0, const_cast<char*>("receiveVstEvents"), 0), 0);

  // The same answers reach a plug-in that asks from inside its dispatcher.
  TVSTPlugin* p = OpenPlugin("gain", kEntryVSTPluginMain);
  ASSERT_NE(p, nullptr);
  // For opcode 99 the plug-in asks for the vendor and product strings and sends an unknown opcode;
  // it returns 1 only if all three answers are right, otherwise 2.
  EXPECT_EQ(p->DispatchOpcode(99, 0, 0, nullptr, 0), 1);
  p->DispatchOpcode(97, 0, 0, nullptr, 0);  // needs idle: the host sends effIdle back
  // The plug-in logs 97 before it calls the host, so an effIdle sent during that call must be the
  // last entry.
  const auto ops = OpcodesOf(*p);
  EXPECT_EQ(ops.back(), vst::effIdle);
}

TEST_F(VstHost, WrappersAndSwallowedExceptions) {
  TVSTPlugin* p = OpenPlugin("gain", kEntryVSTPluginMain);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetParamName(0), "Gain");
  EXPECT_EQ(p->GetParamName(1), "");  // the plug-in answered non-zero
  // This plug-in has one program and still reports 7, so the number is passed on as it was
  // answered.
  EXPECT_EQ(p->GetProgram(), 7);
  EXPECT_EQ(p->DispatchOpcode(98, 0, 0, nullptr, 0), 0);  // threw inside
  p->SetParameter(0, 0.25f);
  EXPECT_FLOAT_EQ(p->GetParameter(0), 0.25f);
  const vst::ERect r = p->GetEditRect();
  EXPECT_EQ(r.bottom, 0);
  TVSTPlugin closed;
  // Nothing was opened, so there is no effect to call and the wrapper answers 0 by itself.
  EXPECT_EQ(closed.DispatchOpcode(vst::effGetProgram, 0, 0, nullptr, 0), 0);
}

TEST_F(VstHost, EachOpenIsAnInstanceOfItsOwn) {
  TVSTPlugin* a = OpenPlugin("params3", kEntryVSTPluginMain);
  TVSTPlugin* b = OpenPlugin("params3", kEntryVSTPluginMain);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  a->SetParameter(0, 0.75f);
  a->SetProgram(1);
  // A new instance starts with 0.5 in parameter 0, so b shows no trace of the 0.75 set on a.
  EXPECT_FLOAT_EQ(b->GetParameter(0), 0.5f);
  EXPECT_EQ(b->GetProgram(), 0);
  EXPECT_EQ(a->GetProgram(), 1);
  EXPECT_EQ(a->GetParamName(2), "Bypass");
  EXPECT_EQ(a->GetParameterProperties(2).flags & 1, 1);
  // For this index the plug-in answers 1 without writing the flags, so the 0 depends on the host
  // handing it a cleared struct.
  EXPECT_EQ(a->GetParameterProperties(1).flags & 1, 0);
  char name[256] = {};
  a->GetProgramNameIndexed(0, 1, name);
  EXPECT_STREQ(name, "Hard");
  AllVSTPlugins.Remove(a);
  EXPECT_FLOAT_EQ(b->GetParameter(0), 0.5f) << "closing one leaves the other";
}

// A program number read from a file reaches the plug-in as one of its programs: the nearest.
TEST_F(VstHost, AProgramNumberIsBroughtIntoThePluginsPrograms) {
  TVSTPlugin* p = OpenPlugin("params3", kEntryVSTPluginMain);  // two programs
  ASSERT_NE(p, nullptr);
  // The plug-in stores any number it is sent, so the limiting has to happen in the host: with two
  // programs 2 becomes 1 and -1 becomes 0. The smallest int is written as a subtraction because
  // 2147483648 does not fit in an int.
  const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {0, 0}, {2, 1}, {2147483647, 1}, {-1, 0}, {-2147483647 - 1, 0}};
  for (const auto& [asked, set] : cases) {
    p->SetProgram(asked);
    EXPECT_EQ(p->GetProgram(), set) << asked;
  }
}

TEST_F(VstHost, ProcessingGetsMainsOnFirstAndKeepsBuffersSeparate) {
  TVSTPlugin* gain = OpenPlugin("gain", kEntryVSTPluginMain);
  TVSTPlugin* wide = OpenPlugin("wide", kEntryMain);
  ASSERT_NE(gain, nullptr);
  ASSERT_NE(wide, nullptr);
  std::vector<float> l(2048, 1.0f), r(2048, -1.0f);
  gain->ProcessInPlace(l.data(), r.data(), 2048);
  gain->ProcessInPlace(l.data(), r.data(), 2048);
  // Each pass applies the gain of 0.5, so two passes take 1 to 0.5 and then 0.25.
  EXPECT_FLOAT_EQ(l[100], 0.25f);
  EXPECT_FLOAT_EQ(r[2047], -0.25f);
  const auto ops = OpcodesOf(*gain);
  // Two blocks were processed, yet the switch-on may appear only once.
  EXPECT_EQ(std::count(ops.begin(), ops.end(), vst::effMainsChanged), 1);

  // The accumulating entry of a 4-in/6-out plug-in: the dry block is replaced, not added to, and
  // its extra channels land in scratch buffers (ASan checks the bounds).
  std::fill(l.begin(), l.end(), 1.0f);
  std::fill(r.begin(), r.end(), 1.0f);
  wide->ProcessInPlace(l.data(), r.data(), 2048);
  wide->ProcessInPlace(l.data(), r.data(), 2048);
  // If the dry signal stayed in the output, the passes would give 1.5 and then 2.25 instead of 0.5
  // and 0.25.
  EXPECT_FLOAT_EQ(l[0], 0.25f);
  EXPECT_FLOAT_EQ(r[2047], 0.25f);
}

TEST_F(VstHost, ListsOwnAndReference) {
  TVSTPlugin* p = OpenPlugin("gain", kEntryVSTPluginMain);
  ASSERT_NE(p, nullptr);
  // The channel lists only refer to the plug-in, which AllVSTPlugins owns, so Enabled set
  // afterwards is seen through them.
  ChnlVSTEffects(-1).Add(p);
  ChnlVSTEffects(3).Add(p);
  p->Enabled = true;
  EXPECT_TRUE(ChnlVSTEffects(3).AnyEnabled());
  EXPECT_EQ(AllVSTPlugins.FindByEffect(p->PVSTEffect), p);
  // The path takes a detour through the parent folder, so comparing it as plain text with the
  // opened path would not find the plug-in.
  EXPECT_EQ(AllVSTPlugins.FindByFile(std::string(TEST_PLUGIN_DIR) + "/../testplugins/testplug_gain.so"), p);
  EXPECT_EQ(AllVSTPlugins.FindByFile(PluginPath("wide")), nullptr);
  // Removal from the owning list must also clear the channel lists, which would otherwise keep a
  // dangling pointer; p is not used after this.
  AllVSTPlugins.Remove(p);
  EXPECT_TRUE(ChnlVSTEffects(-1).Snapshot().empty());
  EXPECT_TRUE(ChnlVSTEffects(3).Snapshot().empty());
  EXPECT_EQ(AllVSTPlugins.Count(), 0u);
  EXPECT_THROW(ChnlVSTEffects(16), std::out_of_range);
}

}  // namespace
}  // namespace sv
