#pragma once
// TEngineEvents: the engine's changes as Qt signals, the one adapter through which the windows
// observe the engine object. The main block makes it beside the engine (a test beside its own);
// strips, note-strip rows, the channel effects window, the overview and the transports connect to
// it instead of reaching into each other. A change made on another thread (a program change of the
// sequencer or the MIDI input) reaches the connected windows queued, on the GUI thread.
#include <QObject>

#include "synth/engine.h"

namespace sv {

class TEngineEvents final : public QObject, public IEngineObserver {
  Q_OBJECT

 public:
  // Observes the engine while it lives; the engine outlives it.
  explicit TEngineEvents(TEngine& engine, QObject* parent = nullptr);
  ~TEngineEvents() override;
  TEngineEvents(const TEngineEvents&) = delete;
  TEngineEvents& operator=(const TEngineEvents&) = delete;

  TEngine& Engine() const { return engine_; }

  void MuteChanged(int chnl) override { emit muteChanged(chnl); }
  void PresetChanged(int chnl) override { emit presetChanged(chnl); }
  void SoundFontChanged(int chnl) override { emit soundFontChanged(chnl); }
  void TransportChanged() override { emit transportChanged(); }

 signals:
  void muteChanged(int chnl);  // a channel's mute, or the solo
  void presetChanged(int chnl);
  void soundFontChanged(int chnl);  // -1: the default SoundFont
  void transportChanged();

 private:
  TEngine& engine_;
};

}  // namespace sv
