#pragma once
// What saving a song needs from the program around it: the file dialog and the mixer's choices
// (transposition, strip volumes and pans) that a save can bake into the events.
#include <string>

namespace sv {

class ISongSaveHost {
 public:
  virtual ~ISongSaveHost() = default;
  // The save dialog; false when the user cancels. kar chooses the karaoke filter and extension.
  virtual bool AskMidiFileName(std::string& fileName, bool kar) = 0;
  virtual int MasterPitch() const = 0;
  // A channel with a strip has a volume and a transposition of its own.
  virtual bool HasChannelStrip(int channel) const = 0;
  virtual float StripVolume(int channel) const = 0;
  virtual int StripPitch(int channel) const = 0;
  // -50 (left) .. 50 (right), 0 centre.
  virtual int StripPan(int channel) const = 0;
};

}  // namespace sv
