#pragma once
// The voice builder: a sounding note gets one voice per matching pair of preset zone and instrument
// zone of its channel's preset, with the summed generators converted to sample counts, ratios and
// gains, and the zone modulators attached.
#include <string>

#include "common/records.h"
#include "soundfont/sf2_model.h"
#include "synth/note_store.h"
#include "synth/voice_records.h"

namespace sv {

class TEngine;

// What the builder needs of one sample of a zone.
struct TVoiceSample {
  uint32_t NumSamples = 0, Startloop = 0, Endloop = 0, SampleRate = 0;
  int8_t Correction = 0;
  uint8_t OriginalKey = 60;
  uint16_t SampleType = 1;
  const int16_t* Data = nullptr;  // the loaded 16-bit mono audio, null when not loaded
  uint32_t Frames = 0;            // frames behind Data
};

// The part of a SoundFont preset that the builder reads: its zones (zone 0 the global zone), the
// zones of each zone's instrument, their samples and modulator lists. TSf2PresetZones
// (sf2_preset_zones.h) implements it over a loaded SoundFont; tests also over small tables.
class IPresetZones {
 public:
  virtual ~IPresetZones() = default;
  virtual int Bank() const = 0;
  virtual int Program() const = 0;
  virtual std::string Name() const = 0;
  virtual int NumLayers() const = 0;
  virtual const TGenSlots& LayerGens(int z) const = 0;
  // The zone's preset modulators together with the global zone's.
  virtual TPCCModulatorArray LayerModulators(int z) const = 0;
  // Zones of zone z's instrument including its global zone 0; 0 when the zone has no instrument.
  virtual int NumSplits(int z) const = 0;
  virtual const TGenSlots& SplitGens(int z, int s) const = 0;
  virtual uint8_t SplitKeyLo(int z, int s) const = 0;
  virtual uint8_t SplitKeyHi(int z, int s) const = 0;
  // False when the zone has no sample. With load, Data and Frames are filled when the audio loads.
  virtual bool SplitSample(int z, int s, bool load, TVoiceSample& out) const = 0;
  // Velocity and key modulators, and controller modulators, with the SoundFont defaults added.
  virtual TPCCModulatorArray NoteModulators(int z, int s) const = 0;
  virtual TPCCModulatorArray ControllerModulators(int z, int s) const = 0;
};

// The key a note of the channel sounds at: transposed by the master and the strip, except on the
// drum channel. It may lie outside 1..127, where no voice is built.
int SoundingKey(const TChannelControls& channels, int chnl, int key);
// The same within 0..127: where a note that built no voice leaves the channel's next glide.
uint8_t GlideSourceKey(const TChannelControls& channels, int chnl, int key);

// Builds the voices of a note into its voice record (allocated by the store on first use) and
// returns how many were built: 0 when no zone matched, -1 when nothing was attempted (transposed key
// outside 1..127, or no preset; the note's record is then left as it was).
int CreateWave(const TEngine& engine, TrackDataRec& note, bool loadSamples, const IPresetZones* preset,
               TNoteStore& store);
// The same with the channel's current preset (the engine's ChnlPresets).
int CreateWave(const TEngine& engine, TrackDataRec& note, bool loadSamples, TNoteStore& store);

}  // namespace sv
