/*
 * Supplies the device lists as functions, so that each call asks for the devices anew, and turns a
 * list entry back into a device number. A file move that works across file systems is here too.
 */
#include "program/device_lists.h"

#include <QString>
#include <filesystem>

#include "common/debug_out.h"

#include "platform/folders.h"
#include "platform/midi_in.h"
#include "platform/wave_out.h"
#include "synth/wasapi_binding.h"

namespace sv {

TDeviceLists SystemDeviceLists() {
  TDeviceLists l;
  l.MidiIn = MidiInDeviceNames;
  l.WaveOut = [] { return WithSystemDefault(WaveOutDeviceNames()); };
  l.Wasapi = [] {
    LoadWasapiLibrary(ProgramFolder());
    return WasapiEndpointNames();
  };
  return l;
}

std::vector<std::string> WithSystemDefault(const std::vector<std::string>& devices) {
  //% "System default"
  std::vector<std::string> names{qtTrId("TframeOptions.SystemDefault").toStdString()};
  names.insert(names.end(), devices.begin(), devices.end());
  return names;
}

// Entry 0 is the system default, so the devices are shifted by one: entry 3 is device 2, while 0
// and -1 give the wave mapper.
int WaveOutDeviceOf(int listIndex) { return listIndex <= 0 ? kWaveMapper : listIndex - 1; }

bool MoveFileAcrossFolders(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  // Only a move between file systems is worth a copy; other errors, such as a missing source, end
  // here.
  if (ec != std::errc::cross_device_link) {
    DebugOutFmt("Cannot move %s: %s", from.c_str(), ec.message().c_str());
    return false;
  }
  if (!fs::copy_file(from, to, ec) || !fs::remove(from, ec)) {
    DebugOutFmt("Cannot move %s across file systems: %s", from.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

}  // namespace sv
