#pragma once
// TLiveRun: live mode as the program owns it: a MIDI input port played through the engine in real
// time (the live renderer over one worker, synth/live_render.h) to the sound device. It is made,
// started, stopped and freed on the GUI thread; the engine and the hosts outlive it.
#include <cstdint>
#include <memory>
#include <string>

#include "common/records.h"
#include "platform/midi_in.h"
#include "platform/wave_out.h"
#include "soundfont/sf2_model.h"

namespace sv {

class IRenderHost;
class TEngine;
class TSf2Riff;

// The GUI side of live mode.
class ILiveHost {
 public:
  virtual ~ILiveHost() = default;
  // A program change of channel `chnl` (0..15) from the input, on its thread: the engine object
  // takes it (TEngine::LiveProgramChange), the channel's display follows on the GUI thread.
  virtual void LiveProgramChange(int chnl, int program) = 0;
  // A level snapshot for the meters (handed to the GUI thread).
  virtual void LiveLevels(const TVolLevel& level) = 0;
  // Live mode ended by itself (the program then runs its stop); reason empty when none.
  virtual void LiveEnded(const std::string& reason) = 0;
};

struct TLiveInputOptions {
  bool chnl1Only = false;  // "Use MIDI channel 1 only"
};

struct TLiveSetup {
  int midiInDevice = 0;
  TLiveInputOptions input;
  bool useWasapi = false;
  unsigned wasapiDevice = 0;
  int audioOutDevice = kWaveMapper;
  std::string libraryFolder;  // where libwasapi.so lies (the program folder)
  int sampleRate = 44100;
};

// A live channel's preset as live mode starts: the SoundFont's preset of the channel's bank
// (ChnlBank) and the input's last program (ChnlProg), else that bank's lowest program; null without
// a SoundFont or when it has neither.
RPresetDataPtr LiveStartPreset(const TEngine& engine, TSf2Riff* soundFont, int chnl);

class TLiveRun {
 public:
  // The notes' voices are built from the render host's zones of their channel's preset (a preset
  // still pending for the channel taken first); the output opens through the host's OpenDevice.
  TLiveRun(TEngine& engine, IRenderHost& render, std::unique_ptr<IMidiIn> midiIn, ILiveHost& host);
  // Ends the thread, frees the notes and gives the engine its workers back.
  ~TLiveRun();
  TLiveRun(const TLiveRun&) = delete;
  TLiveRun& operator=(const TLiveRun&) = delete;

  // Opens the input and the output and starts the thread; false when the input port fails (an
  // output that fails ends the run by itself: the host is told LiveEnded).
  bool Start(const TLiveSetup& setup);
  // Asks the thread to end after its block and returns at once: Running() turns false when it has
  // (the caller serves its own events meanwhile); Stop then closes input and output.
  void RequestStop();
  bool Running() const;
  void Stop();
  // Master volume x balance, taken by every following block (any thread).
  void SetGains(float left, float right);

 private:
  struct TParts;
  std::unique_ptr<TParts> parts_;
};

}  // namespace sv
