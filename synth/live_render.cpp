#include "synth/live_render.h"

#include <algorithm>
#include <cstring>

#include "common/records.h"
#include "synth/controllers.h"
#include "synth/engine_state.h"

namespace sv {

bool TLiveEventRing::Push(const TMidiEvent& event) {
  const uint64_t w = written_.load(std::memory_order_relaxed);
  if (w - read_.load(std::memory_order_acquire) >= kLiveEventSlots) return false;
  slots_[w % kLiveEventSlots] = event;
  written_.store(w + 1, std::memory_order_release);
  return true;
}

int TLiveEventRing::TakeAll(std::vector<TMidiEvent>& batch) {
  batch.clear();
  const uint64_t r = read_.load(std::memory_order_relaxed);
  const uint64_t w = written_.load(std::memory_order_acquire);
  for (uint64_t i = r; i < w; ++i) batch.push_back(slots_[i % kLiveEventSlots]);
  read_.store(w, std::memory_order_release);
  return static_cast<int>(w - r);
}

int TLiveEventRing::Count() const {
  return static_cast<int>(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire));
}

void LiveMidiInMessage(uint32_t message, uint32_t timeMs, const TLiveInputOptions& options, TLiveEventRing& ring,
                       ILiveHost* host) {
  const uint8_t status = message & 0xFF;
  if (status < 0x80 || status >= 0xF0) return;  // running status or system messages
  const uint8_t kind = status & 0xF0;
  const uint8_t c = status & 0x0F;
  // Outside bytes index tables of 128 entries: only their 7 data bits count.
  const uint8_t data1 = (message >> 8) & 0x7F;
  const uint8_t data2 = (message >> 16) & 0x7F;
  if (options.chnl1Only && c != 0) return;

  TMidiEvent e;
  e.Chnl = c;
  e.Note = data1;
  e.Vel = data2;
  e.xClockTime = static_cast<int32_t>(timeMs);
  switch (kind) {
    case 0x90:
      if (ChnlMuted[c].load(std::memory_order_relaxed) || data1 == 0 || data1 == 127) return;
      if (data2 != 0) {
        e.Ctrl = kLiveNoteOn;
        break;
      }
      [[fallthrough]];  // velocity 0 is a note off
    case 0x80:
      e.Ctrl = kLiveNoteOff;
      e.Vel = 3;
      break;
    case 0xA0:
      e.Ctrl = kLiveKeyPressure;
      break;
    case 0xB0:
      if (data1 == 0) {
        if (c != kDrumChannel) ChnlBank[c].store(data2, std::memory_order_relaxed);
        return;
      }
      e.Ctrl = kLiveController;
      break;
    case 0xC0:
      if (host) host->LiveProgramChange(c, data1);
      return;
    case 0xE0:
      e.Ctrl = kLivePitchBend;
      break;
    default:  // channel pressure
      return;
  }
  ring.Push(e);
}

void HandleLiveEvents(std::vector<TMidiEvent>& batch, ILiveEventSink& sink) {
  constexpr uint8_t kResetAllControllers = 121;
  for (TMidiEvent& e : batch) {
    if (e.Ctrl == kLiveController && e.Note == kResetAllControllers) {
      sink.ResetControllers(e.Chnl);
      e.Ctrl = kLiveConsumed;
    }
  }
  for (const TMidiEvent& e : batch) {
    switch (e.Ctrl) {
      case kLiveNoteOff:
        sink.NoteOff(e.Chnl, e.Note);
        break;
      case kLiveNoteOn:
        sink.NoteOn(e.Chnl, e.Note, e.Vel);
        break;
      case kLiveKeyPressure:
        sink.KeyPressure(e.Chnl, e.Note, e.Vel);
        break;
      case kLiveController:
        sink.Controller(e.Chnl, e.Note, e.Vel);
        break;
      case kLivePitchBend:
        sink.PitchBend(e.Chnl, static_cast<float>(e.Vel * 128 + e.Note) / 16384.0f);
        break;
      default:
        break;
    }
  }
}

void FillLiveOutput(int16_t* buffer, uint32_t frames, bool playing, LiveBlockRenderer render, void* context) {
  if (!playing || render == nullptr) {
    std::memset(buffer, 0, static_cast<size_t>(frames) * 4);
    return;
  }
  for (uint32_t done = 0; done < frames;) {
    const uint32_t n = std::min<uint32_t>(frames - done, kBlockFrames);
    render(buffer + 2 * static_cast<size_t>(done), n, context);
    done += n;
  }
}

}  // namespace sv
