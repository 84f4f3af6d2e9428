#pragma once
// Where the options take the names of the devices from; tests put their own lists here.
#include <functional>
#include <string>
#include <vector>

namespace sv {

struct TDeviceLists {
  std::function<std::vector<std::string>()> MidiIn;
  std::function<std::vector<std::string>()> WaveOut;  // the system default comes first
  std::function<std::vector<std::string>()> Wasapi;   // endpoint names by index, empty ones too
};

// The devices chosen on the options tab, which runs and live mode open; every index starts as -1
// (none).
struct TDeviceChoice {
  int MidiInDevice = -1;
  std::string MidiInPortName;
  int AudioOutDevice = -1;  // index into the audio out list; entry 0 is the system default
  std::string AudioOutPortName;
  int WASAPIDevice = -1;  // the endpoint index (the list's item data)
  std::string WASAPIDeviceName;
  bool UseWASAPI = false;
};

// The machine's: the sequencer's ports; "System default" and the ALSA devices; the endpoints of
// the WASAPI library of the program folder.
TDeviceLists SystemDeviceLists();
// The audio out list of these devices: the system default first, named in the current language.
std::vector<std::string> WithSystemDefault(const std::vector<std::string>& devices);
// The device a run opens for an entry of the audio out list (entry 0 or none: the wave mapper).
int WaveOutDeviceOf(int listIndex);

// Moves a file, by copying and removing it when the folders lie on different file systems;
// false, with the reason in the debug output, when it was not moved.
bool MoveFileAcrossFolders(const std::string& from, const std::string& to);

}  // namespace sv
