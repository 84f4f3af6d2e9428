#pragma once
// MIDI input shaped like a classic input port: open a device with a callback, start, stop, close.
// The callback receives 3-byte short messages (status | data1 << 8 | data2 << 16) with a time stamp
// in milliseconds since the port was started. Backends: the ALSA sequencer, and a fake for tests.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sv {

using MidiResult = uint32_t;
inline constexpr MidiResult kMidiOk = 0;
inline constexpr MidiResult kMidiError = 1;
inline constexpr MidiResult kMidiBadDeviceId = 2;
inline constexpr MidiResult kMidiAllocated = 4;
inline constexpr MidiResult kMidiInvalidHandle = 5;
inline constexpr MidiResult kMidiNoDriver = 6;

// Called on the input's own thread, only between Start and Stop.
using MidiInCallback = std::function<void(uint32_t message, uint32_t timeMs)>;

inline uint32_t PackShortMessage(uint8_t status, uint8_t data1, uint8_t data2) {
  return status | (uint32_t{data1} << 8) | (uint32_t{data2} << 16);
}

class IMidiIn {
 public:
  virtual ~IMidiIn() = default;
  virtual MidiResult Open(int device, MidiInCallback callback) = 0;
  virtual MidiResult Start() = 0;
  virtual MidiResult Stop() = 0;
  // After Close returns, the callback is not running and will not be called again.
  virtual MidiResult Close() = 0;
};

// The fake: Inject delivers a message on the caller's thread, as the input thread would.
class FakeMidiIn : public IMidiIn {
 public:
  MidiResult Open(int device, MidiInCallback callback) override;
  MidiResult Start() override;
  MidiResult Stop() override;
  MidiResult Close() override;
  // False when the message was not delivered (not open or not started).
  bool Inject(uint8_t status, uint8_t data1, uint8_t data2, uint32_t timeMs = 0);
  void FailNextOpen(MidiResult result) { failOpen_ = result; }

 private:
  std::mutex mutex_;
  MidiInCallback callback_;
  bool open_ = false, started_ = false;
  MidiResult failOpen_ = kMidiOk;
};

// The names of the readable ports of the other sequencer clients, in the order their indices open them.
std::vector<std::string> MidiInDeviceNames();

// Input over the ALSA sequencer: a client of our own with an input port connected to the chosen
// source, and a reader thread turning sequencer events back into short messages.
std::unique_ptr<IMidiIn> CreateAlsaMidiIn();

}  // namespace sv
