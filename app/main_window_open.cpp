// Opening songs: the open dialogs, ReadMidiFile for MIDI files and arrangements, LoadMP3Song.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <cmath>
#include <filesystem>

#include "app/audio_file_tab.h"
#include "app/chnl_effects_form.h"
#include "app/effects_frame.h"
#include "app/gui_render_host.h"
#include "app/main_window.h"
#include "app/master_controls.h"
#include "app/overview_box.h"
#include "browser/files_tab_frame.h"
#include "browser/song_overview.h"
#include "common/debug_out.h"
#include "common/file_names.h"
#include "common/ini_file.h"
#include "common/read_file.h"
#include "common/rounding.h"
#include "common/user_dialogs.h"
#include "program/exception_hook.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "program/settings_store.h"
#include "song/id3v2.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "synth/effects/equalizer.h"
#include "synth/effects/mverb.h"
#include "synth/engine.h"

namespace sv {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return a == b || (!a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec));
}

void StoreMidifile(const std::string& fn) {
  ProgramSettings().WriteString("Files", "Midifile", fn);
  if (!SaveProgramSettings()) DebugOut("?");
}

// A file name as the user reads it: the system's bytes decoded as Qt decodes file names.
QString ShownName(const std::string& fn) { return QFile::decodeName(QByteArray::fromStdString(fn)); }

// A file that could be read but is no song: the Part's message, and the reader's reason below it.
void TellNoSong(const std::string& fn, const std::string& reason) {
  //% "Could not read \"%s\": it is no MIDI file or arrangement."
  QString text = FormatS(qtTrId("strSongReadError"), ShownName(fn));
  if (!reason.empty()) text += "\n" + QString::fromStdString(reason);
  ShowInfoBox(text.toStdString(), true);
}

// A file that could not be read at all says the system's reason, not that it is no song.
void TellUnreadable(const std::string& fn, const std::string& reason) {
  //% "Could not open \"%1\": %2"
  ShowInfoBox(qtTrId("strSongOpenError").arg(ShownName(fn), QString::fromStdString(reason)).toStdString(), true);
}

}  // namespace

void TfSVMainWin2::OpenMidiExecute() {
  if (LiveMode) return;
  if (AudioFileTab != nullptr) AudioFileTab->SetSavingPlaylist(false);
  // Without a song, the playlist's selected entry.
  std::string preselect = MidiIO ? MidiIO->Filename : tabFilesFrame1 ? tabFilesFrame1->SelectedEntry() : std::string();
  TOpenDialogRequest request;
  //% "Open MIDI, Arrangement or MP3"
  request.Title = qtTrId("TfSVMainWin2.btnOpenMidi");
  request.Folder = IsExistingFile(preselect) ? QString::fromStdString(preselect) : QString::fromStdString(DataPath);
  request.Filter =
      "All known files (*.mid *.midi *.kar *.svl *.mp3);;Arrangement with MIDI (*.svl);;"
      "Standard MIDI files (*.mid *.midi *.kar);;MP3 files (*.mp3)";
  const std::string file = env_.OpenDialog ? env_.OpenDialog(request).toStdString() : std::string();
  if (file.empty()) return;
  if (Settings.PlaylistAutoPlay) {
    transport_->StopPlayback();
    SetProgress(0);
    ResetVolLevels();
    if (ReadMidiFile(file)) transport_->btnPlayClick();
  } else {
    ReadMidiFile(file);
  }
}

void TfSVMainWin2::btnOpenMP3Click() {
  TOpenDialogRequest request;
  //% "Open MP3 File"
  request.Title = qtTrId("TfSVMainWin2.btnOpenMP3");
  request.Folder = QString::fromStdString(engine_.MP3Loaded ? engine_.MP3FileName : DataPath);
  request.Filter = "MP3 files (*.mp3)";
  const std::string file = env_.OpenDialog ? env_.OpenDialog(request).toStdString() : std::string();
  if (!file.empty()) LoadMP3Song(file);
}

bool TfSVMainWin2::DetectArrangementFile(std::string& fileName) {
  if (LowerFileExt(fileName) != ".svl") return false;
  char head[4] = {0, 0, 0, 0};
  TReadFile in;
  if (in.Open(fileName)) in.ReadAt(0, head, sizeof head);
  if (head[0] == '[') return true;
  if (std::string(head, 4) != "MThd") fileName.clear();
  return false;
}

bool TfSVMainWin2::ReadMidiFile(const std::string& fileName) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  // Not while the end of a run is served: that run still holds what is loaded.
  if (SongIsHeld() || LiveMode || transport_->Finishing() || !IsExistingFile(fileName)) return false;
  if (MidiIO && SameFile(MidiIO->Filename, fileName)) return true;
  if (fonts.DefaultSF2Riff.load() == nullptr) {
    //% "You need to define at least one SoundFont at first!"
    ShowInfoBox(qtTrId("strlaNeedOneSF2").toStdString(), false);
    std::string current = fonts.DefaultSf2File;
    soundFonts_->OpenSf2Dlg(current, true);
    if (fonts.DefaultSF2Riff.load() == nullptr) return false;
  }
  DebugOut("ReadMidiFile " + fileName);
  if (IsMp3FileName(fileName)) return LoadMP3Song(fileName);
  std::string fn = fileName;
  const bool isArr = DetectArrangementFile(fn);
  if (fn.empty()) return false;

  // The file is read (or its header checked) before anything is stopped or freed: a file that is
  // no song leaves the loaded song, its strips and the settings as they were. The reading fills the
  // program's channel tables, which are the loaded song's until the user agreed to replace it.
  TKeptChannelTables loadedTables;
  auto song = std::make_unique<TMidiIO>();
  TIniFile header;
  std::string why;
  const bool readable = isArr ? header.LoadFromFile(fn) && IsArrangementHeader(header, &why) : song->ReadFile(fn);
  if (!readable) {
    const std::string reason = isArr ? (header.LoadError().empty() ? why : header.LoadError()) : song->ReadError;
    TReadFile probe;
    if (!probe.Open(fn))
      TellUnreadable(fn, probe.Reason());
    else
      TellNoSong(fn, reason);
    return false;
  }

  if (id3v2Tag_) transport_->UnloadMP3(*id3v2Tag_);
  transport_->btnStopClick();
  if (MidiIO) {
    if (!MayReplaceSong()) return false;
    transport_->StopPlayback();
  }
  loadedTables.Drop();
  FreeChannelStrips();
  MidiIO.reset();
  ArrChanged = false;  // the mark went with its song
  engine_.PresetLookup.Context.Song = nullptr;
  transport_->RenderHost().ForgetZones();
  for (int c = 0; c < kMidiChannels; ++c) {
    fonts.ChnlPresets[c] = nullptr;
    fonts.PendingPresets[c] = kNoPendingPreset;
    fonts.ChnlSF2[c] = fonts.DefaultSF2Riff.load();
  }
  if (fTrackNotes != nullptr) fTrackNotes->Reset();
  if (FrameEffects1 != nullptr) FrameEffects1->RemoveArrangementItems();
  arrSettings_.SetLyricsSync(0);  // the karaoke window's sync box too
  if (!isArr) LoadMainEffectSettings();
  for (int c = 0; c < kMidiChannels; ++c) {
    MVerbs(c).Enabled.store(false, kRelaxed);
    MVerbs(c).ChangeProgram(0);
    engine_.SetLoudness(c, -0.1f);
    arrSettings_.ClearVstChain(c);  // an arrangement brings its own chains, a MIDI song none
  }
  if (ChnlEffectsForm != nullptr) ChnlEffectsForm->ShowVstChain();
  InitEqualizers(false);
  engine_.MasterPitch = 0;
  engine_.TempoFactor = 1;
  engine_.SetMasterBalance(0);

  if (isArr && !song->ReadArr(arrSettings_, fn)) {
    TellNoSong(fn, song->ReadError);
    ShowFileName();
    EnableTransport();
    return false;
  }
  MidiIO = std::move(song);
  engine_.PresetLookup.Context.Song = MidiIO.get();
  // The song's end tick is fixed here, once: the overview and the follower only read it.
  if (MidiIO->FullStopWhen == 0) MidiIO->FullStopWhen = MidiIO->lastNoteEnd;

  const QString length = LengthText(MidiIO->SongLengthSec);
  txtLength->setText(length);
  DebugOut("Midi file length: " + length.toStdString());
  if (tabFilesFrame1) tabFilesFrame1->SetDuration(fn, length);
  Midifile = fn;
  StoreMidifile(fn);

  RunGuarded("ReadMidiFile", [&] {
    SetProgress(0);
    ShowMidiTempo(MidiIO->MidiTempo);
    if (MasterControls != nullptr) MasterControls->ShowEngineValues();
    for (auto& m : engine_.ChnlMuted) m.store(false, kRelaxed);
    CreateChannelStrips(isArr);
    engine_.ResetChannelControllers();
    if (fTrackNotes != nullptr) fTrackNotes->Finalize();
    barGrid_.NumBars = 0;
    barGrid_.BuildBarGrid(*MidiIO);
    ArrChanged = false;
    ShowFileName();
    SongOpenedForAudio();
    btnLyrics->setEnabled(MidiIO->LyricsNote < 255);
    // Also without lyrics: the karaoke windows must not go on showing the last song's.
    KaraokeSongOpened();
    if (btnLyrics->isChecked() && (MidiIO->LyricsNote == 255 || MidiIO->LyricsText.empty())) {
      btnPlaylist->setChecked(true);
      SideButtonClick(btnPlaylist);
    }
    engine_.UseMIDIChorus = false;
    engine_.UseMIDIReverb = false;
    if (Settings.UseMIDIChorus) engine_.SetMidiChorusControl(true);
    if (Settings.UseMIDIReverb) engine_.SetMidiReverbControl(true);
    if (tabFilesFrame1) tabFilesFrame1->FindMidiFileSource(true);
    laMode->setText(ModeText(MidiIO->GMmode));
    laMode->show();
    btnChnlCtrl->setEnabled(true);
    btnTracksList->setEnabled(true);
    btnChooseSF2->setEnabled(true);
    pbAllNotes->ShowPaintBox();
    EnableTransport();
  });
  DebugOut("Song opened: " + fn);
  return true;
}

TChnlCtrlFrame* TfSVMainWin2::CreateStrip(int ch, int x) {
  auto* strip = new TChnlCtrlFrame(ch, *this, layChannels);
  strips_.Put(ch, strip);
  strip->move(x, 0);
  strip->show();
  connect(strip, &TChnlCtrlFrame::soundFontClicked, this, [this](int c) { emit soundFontRequested(c); });
  connect(strip, &TChnlCtrlFrame::presetClicked, this, [this](int c) { emit presetRequested(c); });
  connect(strip, &TChnlCtrlFrame::effectsClicked, this, [this](int c) { emit effectsRequested(c); });
  connect(strip, &TChnlCtrlFrame::presetShown, this, [this](int c, const QString& name) {
    if (fTrackNotes != nullptr) fTrackNotes->ShowPresetName(c, name);
  });
  return strip;
}

void TfSVMainWin2::CreateChannelStrips(bool arrangement) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  int x = 0;
  for (int j = 0; j < kMidiChannels; ++j) {
    if (MidiIO->ChNumNotes[j] == 0) continue;
    const auto& progs = MidiIO->ChnlProgs[j];
    const uint8_t bank = progs.empty() ? 0 : progs.front().Bank;
    const uint8_t program = progs.empty() ? 0 : progs.front().Prst;
    CreateNoteRow(j, MidiIO->ChNumNotes[j]);
    TChnlCtrlFrame* strip = CreateStrip(j, x);
    strip->numProgs = std::max<int>(1, static_cast<int>(progs.size()));
    strip->VSTEffsexpanded = false;
    engine_.ChnlStrips[j].VSTEffsenabled = true;
    if (j == 3) engine_.SetChannelMuted(3, MuteChnl4);
    if (arrangement) {
      const TChData& d = MidiIO->ChData[j];
      strip->SetVolumeValue(d.cVolume);
      strip->SetPanValue(d.cPan);
      strip->cPitch = d.cPitch;
      engine_.cPitch[j] = d.cPitch;
      if (d.MuteSolo == 1)
        engine_.SetChannelMuted(j, true);
      else if (d.MuteSolo == 2)
        engine_.SetSoloChannel(j);
    } else {
      strip->SetVolumeValue(1);
      strip->SetPanValue(0);
    }
    strip->SetLoudnessDisplay(engine_.Loudness(j));
    x += strip->width();
    if (arrangement && !MidiIO->ChData[j].SoundFont.empty())
      soundFonts_->ApplyChannelSoundFont(j, MidiIO->ChData[j].SoundFont);
    if (fonts.ChnlPresets[j].load() == nullptr) {
      RPresetDataPtr p = engine_.PresetLookup.LookupChannelPreset(j, bank, program, false);
      if (p == nullptr) p = engine_.PresetLookup.LookupChannelPreset(j, 0, 0, false);
      if (p != nullptr) {
        fonts.ChnlPresets[j] = p;
        fonts.ChnlSF2[j] = p->Sf2;
      }
    }
    ShowChannelSoundFont(j);
  }
  layChannels->setFixedSize(std::max(x, 1), TChnlCtrlFrame::kHeight);
}

void TfSVMainWin2::FreeChannelStrips() {
  for (int c = 0; c < kMidiChannels; ++c) {
    strips_.Free(c);
    engine_.ChnlStrips[c].Present = false;
  }
  engine_.SetSoloChannel(-1);
}

std::string TfSVMainWin2::CommandLineFile(const TMainWindowEnv& env) {
  if (env.Arguments.isEmpty() || env.Arguments.first() == "/clear") return {};
  const bool bytes = env.ArgumentBytes.size() == static_cast<size_t>(env.Arguments.size());
  const std::string name = bytes ? env.ArgumentBytes.front() : QFile::encodeName(env.Arguments.first()).toStdString();
  if (name.empty()) return {};
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(name, ec);
  return ec ? name : absolute.lexically_normal().string();
}

void TfSVMainWin2::OpenCommandLineFile(const std::string& fileName) {
  TReadFile file;
  if (!file.Open(fileName)) {
    TellUnreadable(fileName, file.Reason());
  } else if (IsMp3FileName(fileName)) {
    file.Close();
    LoadMainEffectSettings();
    LoadMP3Song(fileName);
    return;
  } else {
    const bool empty = file.Size() == 0;
    file.Close();
    std::string probe = fileName;
    DetectArrangementFile(probe);
    // An arrangement-named file that is neither INI text nor MIDI is passed over silently when
    // the user meets it in a list; named on the command line it is what the user asked for.
    if (probe.empty())
      TellNoSong(fileName, empty ? "The file is empty." : "It begins neither with \"[\" nor with \"MThd\".");
    else if (engine_.SoundFonts.DefaultSF2Riff.load() != nullptr && ReadMidiFile(fileName))
      return;
  }
  LoadMainEffectSettings();
}

bool TfSVMainWin2::SongIsHeld() {
  songKept_ = TSongHold::Held();
  return songKept_;
}

bool TfSVMainWin2::MayReplaceSong() {
  // Whatever opens the next song (a command, a list's play or a search), a changed arrangement is
  // given up only when the user says so.
  songKept_ = !SaveChangedArrangement();
  return !songKept_;
}

bool TfSVMainWin2::LoadMP3Song(const std::string& fileName) {
  if (SongIsHeld() || LiveMode || transport_->Finishing()) return false;
  if (!MayReplaceSong()) return false;
  transport_->StopPlayback();
  if (!id3v2Tag_) id3v2Tag_ = std::make_unique<TID3v2>();
  transport_->UnloadMP3(*id3v2Tag_);
  if (!LoadMP3File(engine_, fileName)) {
    //% "Could not decode \"%s\"."
    ShowInfoBox(FormatS(qtTrId("strMP3DecodeError"), QString::fromStdString(fileName)).toStdString(), true);
    ShowFileName();
    EnableTransport();
    pbAllNotes->update();
    return false;
  }
  if (MidiIO) {
    FreeChannelStrips();
    MidiIO.reset();
    engine_.PresetLookup.Context.Song = nullptr;
    if (fTrackNotes != nullptr) fTrackNotes->Reset();
  }
  id3v2Tag_->ReadFromFile(engine_.MP3FileName);
  if (Midifile != engine_.MP3FileName) StoreMidifile(engine_.MP3FileName);
  Midifile = engine_.MP3FileName;
  engine_.MP3Loaded = true;
  ArrChanged = false;
  ShowFileName();
  const bool lyrics = id3v2Tag_->SYLT.TextContent.has_value() && !id3v2Tag_->SYLT.TextContent->empty();
  btnLyrics->setEnabled(lyrics);
  KaraokeSongOpened();
  btnChnlCtrl->setEnabled(false);
  btnTracksList->setEnabled(false);
  btnChooseSF2->setEnabled(false);
  SongOpenedForAudio();
  Equalizers(kArrMasterBus).Init(-1);
  laMode->hide();
  ShowSongTempo();
  SetMasterVolume(1);
  pbAllNotes->ShowPaintBox();
  if (btnLyrics->isChecked() && !lyrics) {
    btnPlaylist->setChecked(true);
    SideButtonClick(btnPlaylist);
  }
  EnableTransport();
  return true;
}

}  // namespace sv
