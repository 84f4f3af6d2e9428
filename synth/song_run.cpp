/*
 * Puts a MIDI render and an MP3 playback or file write behind one set of controls. Each factory
 * fills a TParts with either a render or a player, the latter with files and a sink when it
 * writes, and the other methods choose their path by which pointer is set. After an MP3 write,
 * FinishMP3File has to run before StoppedWrite, because it records whether the song's end was
 * reached.
 */
#include "synth/song_run.h"

#include "song/id3v2.h"
#include "synth/effects/effect_buses.h"
#include "synth/engine.h"
#include "synth/mp3_file_output.h"
#include "synth/mp3_player.h"
#include "synth/sequencer.h"

namespace sv {

// A MIDI run has its render; an MP3 run its player and, when it writes a file, the file and the
// player's sink into it (declared before the player, which writes to them until it is gone).
struct TSongRun::TParts {
  std::unique_ptr<TRender> render;
  std::unique_ptr<TOutputFiles> files;
  std::unique_ptr<TMP3RawSink> sink;
  std::unique_ptr<TMP3Player> player;
  bool saveLyrics = false;
  bool mp3Ended = false;  // the MP3 was written to its end
};

TSongRun::TSongRun(std::unique_ptr<TParts> parts) : parts_(std::move(parts)) {}

// Defaulted here, where TParts is complete: unique_ptr cannot delete a type that is only declared,
// as it is in the header.
TSongRun::~TSongRun() = default;

std::unique_ptr<TSongRun> TSongRun::PlayMidi(TEngine& engine, TMidiIO& song, IRenderHost& host,
                                             const TRenderOptions& options, bool toFile) {
  auto parts = std::make_unique<TParts>();
  parts->render = TRender::Create(engine, song, host, options, toFile);
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<TSongRun>(new TSongRun(std::move(parts)));
}

std::unique_ptr<TSongRun> TSongRun::PlayMP3(TEngine& engine, IMP3PlayerHost& host, const TMP3PlayOptions& options,
                                            TMP3SyncTexts texts, std::unique_ptr<IWaveOut> device) {
  auto parts = std::make_unique<TParts>();
  parts->player = std::make_unique<TMP3Player>(engine, engine.MP3Data, host, options, std::move(texts));
  // Playback passes a device and no sink; WriteMP3 passes the reverse.
  parts->player->Start(std::move(device), nullptr);
  return std::unique_ptr<TSongRun>(new TSongRun(std::move(parts)));
}

std::unique_ptr<TSongRun> TSongRun::WriteMP3(TEngine& engine, IMP3PlayerHost& host, const TMP3PlayOptions& options,
                                             const TRenderOptions& output, std::vector<TOutputFailure>& failures) {
  auto parts = std::make_unique<TParts>();
  parts->files = std::make_unique<TOutputFiles>();
  TOutputFiles& files = *parts->files;
  files.Options = output.Output;
  files.OutFileName = output.OutFileName;
  files.OutFileChosen = output.OutFileChosen;
  files.SampleRate = static_cast<int>(engine.MP3Data.SampleRate);
  if (!CreateMP3OutFiles(files, engine.MP3FileName)) {
    // Copied out before returning, which frees parts and the files' own list with it.
    failures = files.Failures;
    return nullptr;
  }
  files.SoundStarted = true;
  parts->saveLyrics = output.SaveLyrics;
  parts->sink = std::make_unique<TMP3RawSink>(files);
  parts->player = std::make_unique<TMP3Player>(engine, engine.MP3Data, host, options, TMP3SyncTexts{});
  parts->player->Start(nullptr, parts->sink.get());
  return std::unique_ptr<TSongRun>(new TSongRun(std::move(parts)));
}

bool TSongRun::IsMP3() const { return parts_->render == nullptr; }

// Once FinishMP3File has freed the player, this does nothing for an MP3 run, and the same holds
// for Pause and Resume.
void TSongRun::Stop() {
  if (parts_->render) parts_->render->Stop();
  if (parts_->player) parts_->player->Stop();
}

void TSongRun::Pause() {
  if (parts_->render) parts_->render->Pause();
  if (parts_->player) parts_->player->Pause();
}

void TSongRun::Resume() {
  if (parts_->render) parts_->render->Resume();
  if (parts_->player) parts_->player->Continu();
}

void TSongRun::GoToWhen(int tick) {
  // An MP3 run ignores the seek.
  if (parts_->render) parts_->render->GoToWhen(tick);
}

// Reads 0 for a MIDI run, and for an MP3 run whose player is already gone.
float TSongRun::PositionMs() const { return parts_->player ? parts_->player->Position() : 0.0f; }

bool TSongRun::WritesFile() const {
  return parts_->render ? parts_->render->RenderingToFile() : parts_->files != nullptr;
}

std::string TSongRun::MixFileName() const {
  if (parts_->render) return parts_->render->MixFileName();
  return parts_->files ? parts_->files->Slot(-1).FileName : std::string();
}

std::vector<TOutputFailure> TSongRun::OutputFailures() const {
  if (parts_->render) return parts_->render->OutputFailures();
  return parts_->files ? parts_->files->Failures : std::vector<TOutputFailure>{};
}

// Gives nothing when the song's end was reached, when the run has no files, or when no slot was
// written. For an MP3 write mp3Ended stays false until FinishMP3File, so an earlier call could
// report a complete file as stopped.
std::optional<TStoppedWrite> TSongRun::StoppedWrite() const {
  const TOutputFiles* files = parts_->render ? &parts_->render->Files() : parts_->files.get();
  const bool ended = parts_->render ? parts_->render->ReachedSongEnd() : parts_->mp3Ended;
  if (files == nullptr || ended) return std::nullopt;
  TStoppedWrite stopped;
  for (int c = kMasterBus; c < kMidiChannels; ++c) {
    if (!files->Slot(c).Written) continue;
    // The first written slot supplies the length for all. With the mix and channels 2 and 5
    // written, three names are listed and Seconds is the mix's; without a mix it would be channel
    // 2's.
    if (stopped.FileNames.empty()) stopped.Seconds = files->WrittenSeconds(c);
    stopped.FileNames.push_back(files->Slot(c).FileName);
  }
  if (stopped.FileNames.empty()) return std::nullopt;
  return stopped;
}

void TSongRun::FinishMP3File(const TID3v2* tag) {
  // Must be read before the reset below destroys the player; a later call finds no player and
  // keeps the recorded value.
  if (parts_->player) parts_->mp3Ended = parts_->player->ReachedEnd();
  // The player writes through the sink into the files until it is gone, so it goes before they are
  // completed.
  parts_->player.reset();
  if (!parts_->files) return;
  TOutputFiles& files = *parts_->files;
  constexpr int kMP3Format = 1;
  // The texts have to be in the lists before FinishAll. Chords are taken only along with lyrics: a
  // tag holding chords alone adds neither.
  if (files.Options.OutputFormat == kMP3Format && parts_->saveLyrics && tag != nullptr && tag->SYLT.TextContent) {
    for (const TMP3Lyrics& l : *tag->SYLT.TextContent) files.RenderLyrics.push_back({l.Text, l.Time});
    if (tag->SYLT.ChordsContent)
      for (const TMP3Lyrics& c : *tag->SYLT.ChordsContent) files.RenderChords.push_back({c.Text, c.Time});
  }
  files.FinishAll();
  parts_->sink.reset();
}

std::vector<TBPMFactor> RunBPMFactors(const TEngine& engine) {
  // Loaded once, so the null test and the call use the same pointer even if the engine's changes
  // in between.
  const TRender* r = engine.RenderThread.load();
  return r != nullptr ? r->BPMFactors() : std::vector<TBPMFactor>{};
}

}  // namespace sv
