/*
 * Defines the shared variables with the values they hold until other code assigns them.
 */
#include "program/program_state.h"

#include "song/midi_io.h"

namespace sv {

const std::string ProgVersion = SONAVELL_VERSION_TEXT;

std::string DataPath, AppPath, AppDataPath, DocumentsPath;
std::string Midifile;
// Destroying the song needs the complete TMidiIO, which the header only declares; hence the
// include of midi_io.h.
std::unique_ptr<TMidiIO> MidiIO;
int CurrentTab = kNoTab;
bool ReadSettings = true;
bool NewVersionAvailable = false;
bool ShowVersionInfo = true;
bool IsFullScreen = false;
bool ArrChanged = false;
bool MuteChnl4 = false;
bool LiveMode = false;
std::atomic<bool> EndingBySignal{false};
float DpiFactor = 1.0f;
float LedStep = 0;
bool VolumeDbScale = false;

}  // namespace sv
