/*
 * A port without a device or thread behind it: Open stores the callback, Start and Stop switch
 * delivery on and off, and Inject runs the callback on the caller's thread. One mutex covers these
 * calls, so the callback must not call back into the same port.
 */
#include "platform/midi_in.h"

#include <utility>

namespace sv {

MidiResult FakeMidiIn::Open(int device, MidiInCallback callback) {
  std::lock_guard lock(mutex_);
  if (open_) return kMidiAllocated;
  if (device != 0) return kMidiBadDeviceId;
  // The planned failure is handed out once: exchange returns it and puts kMidiOk back.
  if (failOpen_ != kMidiOk) return std::exchange(failOpen_, kMidiOk);
  callback_ = std::move(callback);
  open_ = true;
  started_ = false;
  return kMidiOk;
}

MidiResult FakeMidiIn::Start() {
  std::lock_guard lock(mutex_);
  if (!open_) return kMidiInvalidHandle;
  started_ = true;
  return kMidiOk;
}

MidiResult FakeMidiIn::Stop() {
  std::lock_guard lock(mutex_);
  if (!open_) return kMidiInvalidHandle;
  started_ = false;
  return kMidiOk;
}

MidiResult FakeMidiIn::Close() {
  std::lock_guard lock(mutex_);
  if (!open_) return kMidiInvalidHandle;
  open_ = started_ = false;
  callback_ = nullptr;
  return kMidiOk;
}

bool FakeMidiIn::Inject(uint8_t status, uint8_t data1, uint8_t data2, uint32_t timeMs) {
  // The lock is held while the callback runs, so that Close waits for a delivery in progress.
  std::lock_guard lock(mutex_);
  if (!open_ || !started_) return false;
  callback_(PackShortMessage(status, data1, data2), timeMs);
  return true;
}

}  // namespace sv
