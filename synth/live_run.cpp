/*
 * Joins the live engine, the live thread and the render host into one object that the program can
 * start and stop. TParts holds both halves and supplies the callbacks that build voices and open
 * the output; TLiveRun forwards its calls to the thread half. LiveStartPreset stands apart and
 * only looks up a channel's preset.
 */
#include "synth/live_run.h"

#include "soundfont/sf2_riff.h"
#include "synth/controllers.h"
#include "synth/engine.h"
#include "synth/live_render.h"
#include "synth/render_host.h"
#include "synth/voice_builder.h"

namespace sv {
namespace {

constexpr uint16_t kLowestProgram = 65535;  // GetRPresetData: the bank's lowest program

}  // namespace

RPresetDataPtr LiveStartPreset(const TEngine& engine, TSf2Riff* soundFont, int chnl) {
  if (soundFont == nullptr || chnl < 0 || chnl >= kMidiChannels) return nullptr;
  const uint8_t bank = ChnlBank[chnl].load(std::memory_order_relaxed);
  RPresetDataPtr preset = nullptr;
  // With bank 5 and program 40, that pair is tried first, then the lowest program of bank 5; if
  // both fail, the result stays null.
  if (!soundFont->GetRPresetData(bank, engine.ChnlProg[chnl].load(std::memory_order_relaxed), preset, false))
    soundFont->GetRPresetData(bank, kLowestProgram, preset, false);
  return preset;
}

// The engine side first: the live thread renders through it until it has ended.
struct TLiveRun::TParts {
  TParts(TEngine& engine, IRenderHost& render, std::unique_ptr<IMidiIn> midiIn, ILiveHost& host)
      : live(
            engine, TLiveEngine::MixToMaster{},
            [&engine, &render](TrackDataRec& note, TNoteStore& store) {
              // The channel's preset is read anew for each note, so a change affects later notes
              // only.
              return CreateWave(engine, note, true, render.ZonesOf(engine.SoundFonts.ChnlPresets[note.Chnl].load()),
                                store);
            },
            [&engine](int chnl) { engine.ApplyPendingLivePreset(chnl); }),
        thread(
            engine, std::move(midiIn),
            [&render](int device, uint32_t rate, WaveResult& result) { return render.OpenDevice(device, rate, result); },
            live, host) {}

  // Members are destroyed in reverse order, so the thread is stopped and joined before the engine
  // it renders through is freed.
  TLiveEngine live;
  TRenderLive thread;
};

TLiveRun::TLiveRun(TEngine& engine, IRenderHost& render, std::unique_ptr<IMidiIn> midiIn, ILiveHost& host)
    : parts_(std::make_unique<TParts>(engine, render, std::move(midiIn), host)) {}

// Defined here because unique_ptr needs the complete TParts to delete it.
TLiveRun::~TLiveRun() = default;

bool TLiveRun::Start(const TLiveSetup& setup) { return parts_->thread.Start(setup); }
void TLiveRun::RequestStop() { parts_->thread.RequestStop(); }
bool TLiveRun::Running() const { return parts_->thread.Running(); }
void TLiveRun::Stop() { parts_->thread.Stop(); }
void TLiveRun::SetGains(float left, float right) { parts_->thread.SetGains(left, right); }

}  // namespace sv
