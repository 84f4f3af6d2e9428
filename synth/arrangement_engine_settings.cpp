/*
 * Copies effect settings between plain arrangement values and the live effect objects of a bus,
 * and rebuilds a bus's plug-in chain from a document. Loading a chain empties the bus first, then
 * takes each entry through the existence check, the policy check and the opener before it joins
 * the bus. AllVSTPlugins owns the opened plug-ins, while the bus list works with plain pointers to
 * them.
 */
#include "synth/arrangement_engine_settings.h"

#include <filesystem>

#include "common/debug_out.h"
#include "synth/effects/chorus.h"
#include "synth/effects/compressor.h"
#include "synth/effects/equalizer.h"
#include "synth/effects/mverb.h"
#include "synth/vst/vst_host.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

// The fields are separate atomics without ordering between them, so a getter that runs during a
// setter may return a mix of old and new fields.
constexpr auto kRelaxed = std::memory_order_relaxed;

// Both paths canonical: inside means the folder's components are a prefix of the file's.
bool IsInside(const fs::path& file, const fs::path& folder) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    if (d->empty()) continue;  // a trailing separator
    // Whole components are compared: the folder /a/vst does not take in /a/vst2/x, as a comparison
    // of strings would.
    if (f == file.end() || *f != *d) return false;
  }
  // The folder itself does not count as inside; at least one component must follow.
  return f != file.end();
}

fs::path CanonicalOrEmpty(const std::string& name) {
  std::error_code ec;
  // A relative name would be resolved against the current directory, so it is turned away before
  // canonical sees it.
  if (name.empty() || !fs::path(name).is_absolute()) return {};
  fs::path p = fs::canonical(name, ec);
  return ec ? fs::path() : p;
}

}  // namespace

std::string AllowedPluginPath(const std::string& fileName, const TVstLoadPolicy& policy) {
  const fs::path real = CanonicalOrEmpty(fileName);
  std::error_code ec;
  if (real.empty() || !fs::is_regular_file(real, ec)) return {};
  for (const auto& folder : policy.Folders) {
    const fs::path f = CanonicalOrEmpty(folder);
    // An unresolved folder comes back empty, and without the first test its lack of components
    // would make every file count as inside.
    if (!f.empty() && IsInside(real, f)) return real.string();
  }
  // A scanned plug-in allows just that one file, not its neighbours. An entry that no longer
  // resolves is empty and cannot equal real.
  for (const auto& scanned : policy.ScannedPlugins)
    if (CanonicalOrEmpty(scanned) == real) return real.string();
  return {};
}

std::unique_ptr<TVSTPlugin> OpenVstPlugin64(const std::string& path) {
  auto plugin = std::make_unique<TVSTPlugin>();
  if (!plugin->Open(path, TDLLType::T64BIT, 0)) return nullptr;
  return plugin;
}

TEngineArrangementSettings::TEngineArrangementSettings(TVstLoadPolicy policy, TPluginOpener opener)
    : policy_(std::move(policy)), opener_(std::move(opener)) {}

TArrReverb TEngineArrangementSettings::Reverb(int bus) const {
  const TMVerb& r = MVerbs(bus);
  return {r.currProgNum.load(kRelaxed), r.Mix.load(kRelaxed), r.Enabled.load(kRelaxed)};
}

void TEngineArrangementSettings::SetReverb(int bus, const TArrReverb& v) {
  TMVerb& r = MVerbs(bus);
  // The program first: applying it may replace a small mix, the stored one must stand.
  r.ChangeProgram(v.Program);
  r.Mix.store(v.Mix, kRelaxed);
  r.Enabled.store(v.Enabled, kRelaxed);
}

TArrChorus TEngineArrangementSettings::Chorus(int bus) const {
  const TChorusEngine& c = ChorusEngines(bus);
  return {c.Chorus1Mix.load(kRelaxed), c.Chorus2Mix.load(kRelaxed), c.Chorus1Fq.load(kRelaxed),
          c.Chorus2Fq.load(kRelaxed), c.Enabled.load(kRelaxed)};
}

void TEngineArrangementSettings::SetChorus(int bus, const TArrChorus& v) {
  TChorusEngine& c = ChorusEngines(bus);
  c.Chorus1Fq.store(v.Chorus1Fq, kRelaxed);
  c.Chorus2Fq.store(v.Chorus2Fq, kRelaxed);
  c.Enabled.store(v.Enabled, kRelaxed);
  c.setChorusMix(v.Chorus1Mix, v.Chorus2Mix);
  c.setChorus1LfoRate(v.Chorus1Fq);
  c.setChorus2LfoRate(v.Chorus2Fq);
}

TArrCompressor TEngineArrangementSettings::Compressor(int bus) const {
  const TCompressorState& c = Compressors(bus);
  return {c.PreGain.load(kRelaxed), c.Threshold.load(kRelaxed), c.Knee.load(kRelaxed), c.Ratio.load(kRelaxed),
          c.Attack.load(kRelaxed),  c.Release.load(kRelaxed),   c.Enabled.load(kRelaxed)};
}

void TEngineArrangementSettings::SetCompressor(int bus, const TArrCompressor& v) {
  TCompressorState& c = Compressors(bus);
  SetCompressorParams(c, v.PreGain, v.Threshold, v.Knee, v.Ratio, v.Attack, v.Release);
  c.Enabled.store(v.Enabled, kRelaxed);
}

TArrEqualizer TEngineArrangementSettings::Equalizer(int bus) const {
  const TEqualizer3& e = Equalizers(bus);
  return {{e.Gains[0].load(kRelaxed), e.Gains[1].load(kRelaxed), e.Gains[2].load(kRelaxed)}, e.Enabled.load(kRelaxed)};
}

void TEngineArrangementSettings::SetEqualizer(int bus, const TArrEqualizer& v) {
  TEqualizer3& e = Equalizers(bus);
  e.Enabled.store(v.Enabled, kRelaxed);
  for (int band = 0; band < 3; ++band) e.SetGain(band, v.Gains[static_cast<size_t>(band)]);
}

std::vector<TArrVstEntry> TEngineArrangementSettings::VstChain(int bus) const {
  std::vector<TArrVstEntry> chain;
  for (TVSTPlugin* p : ChnlVSTEffects(bus).Snapshot())
    chain.push_back({p->FVSTFileName, p->Enabled.load(kRelaxed), p->GetProgram()});
  return chain;
}

void TEngineArrangementSettings::ClearVstChain(int bus) {
  TVSTBusList& list = ChnlVSTEffects(bus);
  // Taken before Clear, since afterwards the list no longer tells which plug-ins to free.
  const auto present = list.Snapshot();
  list.Clear();  // out of the mixer's walk before they are freed
  for (TVSTPlugin* p : present) AllVSTPlugins.Remove(p);
}

std::vector<std::string> TEngineArrangementSettings::LoadVstChain(int bus, const std::vector<TArrVstEntry>& entries) {
  // Every bus, not only the master: a song's chain must not join the one of the song before.
  ClearVstChain(bus);
  TVSTBusList& list = ChnlVSTEffects(bus);
  std::vector<std::string> refused;
  for (const auto& entry : entries) {
    std::error_code ec;
    // Only absolute names can be reported missing; a relative one goes on to the policy check, is
    // refused there and so appears in the result.
    if (fs::path(entry.FileName).is_absolute() && !fs::exists(entry.FileName, ec)) {
      DebugOut("VST plug-in of the arrangement not found: " + entry.FileName);
      continue;
    }
    const std::string real = AllowedPluginPath(entry.FileName, policy_);
    if (real.empty()) {
      DebugOut("VST plug-in of the arrangement refused: " + entry.FileName);
      refused.push_back(entry.FileName);
      continue;
    }
    // The resolved path is opened, the same one the policy check returned, and not the name from
    // the document.
    std::unique_ptr<TVSTPlugin> plugin = opener_(real);
    if (!plugin) {
      DebugOut("VST plug-in of the arrangement does not open: " + entry.FileName);
      continue;
    }
    // Ownership passes to AllVSTPlugins, and p stays usable until ClearVstChain removes it.
    TVSTPlugin* p = AllVSTPlugins.Add(std::move(plugin));
    p->Enabled.store(entry.Enabled, kRelaxed);
    p->SetProgram(entry.Program);
    // Joins the bus last, so the mixer does not meet a plug-in whose switch and program are still
    // to be set.
    list.Add(p);
  }
  return refused;
}

}  // namespace sv
