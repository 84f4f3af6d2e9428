#pragma once
// A stand-in for the program around a MIDI save: the dialog's answer and the mixer's values,
// with the one strip on channel 0.
#include <string>

#include "song/song_save_host.h"

namespace sv::test {

class FakeSaveHost : public ISongSaveHost {
 public:
  bool AskMidiFileName(std::string& fileName, bool kar) override {
    ++asked;
    askedKar = kar;
    if (answer.empty()) return false;
    fileName = answer;
    return true;
  }
  int MasterPitch() const override { return masterPitch; }
  bool HasChannelStrip(int c) const override { return c == 0; }
  float StripVolume(int) const override { return volume; }
  int StripPitch(int) const override { return stripPitch; }
  int StripPan(int) const override { return stripPan; }

  std::string answer;
  int asked = 0;
  bool askedKar = false;
  int masterPitch = 0, stripPitch = 0, stripPan = 0;
  float volume = 1.0f;
};

}  // namespace sv::test
