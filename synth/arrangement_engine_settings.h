#pragma once
// The engine side of the arrangement settings: the effect objects of every bus and the VST
// chains. Strips, options, karaoke and panels stay with the GUI, which derives from this class.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "song/arrangement_settings.h"

namespace sv {

class TVSTPlugin;

// Where plug-ins named by a document may come from.
struct TVstLoadPolicy {
  std::vector<std::string> Folders;         // the configured VST folders (any depth below them)
  std::vector<std::string> ScannedPlugins;  // files found by the plug-in scan
};

// The canonical path of an existing plug-in file when the policy allows it; empty otherwise.
// Relative names are refused, links are followed before the check.
std::string AllowedPluginPath(const std::string& fileName, const TVstLoadPolicy& policy);

// Opens a plug-in file as a 64-bit plug-in; nullptr when it does not open.
using TPluginOpener = std::function<std::unique_ptr<TVSTPlugin>(const std::string& path)>;
std::unique_ptr<TVSTPlugin> OpenVstPlugin64(const std::string& path);

class TEngineArrangementSettings : public IArrangementSettings {
 public:
  explicit TEngineArrangementSettings(TVstLoadPolicy policy, TPluginOpener opener = OpenVstPlugin64);

  // The policy follows the user's plug-in folders and list as they change.
  void SetVstLoadPolicy(TVstLoadPolicy policy) { policy_ = std::move(policy); }
  const TVstLoadPolicy& VstLoadPolicy() const { return policy_; }

  TArrReverb Reverb(int bus) const override;
  void SetReverb(int bus, const TArrReverb& v) override;
  TArrChorus Chorus(int bus) const override;
  void SetChorus(int bus, const TArrChorus& v) override;
  TArrCompressor Compressor(int bus) const override;
  void SetCompressor(int bus, const TArrCompressor& v) override;
  TArrEqualizer Equalizer(int bus) const override;
  void SetEqualizer(int bus, const TArrEqualizer& v) override;

  std::vector<TArrVstEntry> VstChain(int bus) const override;
  // The bus's chain is replaced: ClearVstChain first, then the entries. Missing files and
  // plug-ins that fail to open are left out (debug output); files outside the policy are not
  // opened at all and come back in the result.
  std::vector<std::string> LoadVstChain(int bus, const std::vector<TArrVstEntry>& entries) override;
  // The bus's plug-ins leave the bus (and the mixer's walk) and are freed.
  virtual void ClearVstChain(int bus);

 private:
  TVstLoadPolicy policy_;
  TPluginOpener opener_;
};

}  // namespace sv
