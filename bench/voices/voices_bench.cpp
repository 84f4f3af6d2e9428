// Renders a fixed set of voices for ten seconds of audio with one worker and with NumWorkers, and
// reports voice-samples per second. The samples are taken from a real SoundFont (its sample
// headers and 16-bit sample data); looped and one-shot samples alternate, with the voice filter,
// the vibrato LFO and the modulation LFO (to pitch and cutoff) active on every voice.
//
//   voices_bench [soundfont.sf2] [voices]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "synth/engine.h"
#include "synth/modulators.h"
#include "synth/synth_tables.h"
#include "synth/voice_records.h"
#include "synth/workers.h"

namespace {

using namespace sv;

struct SampleHeader {
  uint32_t start = 0, end = 0, startLoop = 0, endLoop = 0, rate = 0;
  uint8_t key = 60;
};

struct SoundFontSamples {
  std::vector<int16_t> data;
  std::vector<SampleHeader> headers;
};

// memcpy allows p at any alignment, which matters since chunk fields fall anywhere in the file's
// bytes. The bytes are taken in host order, so the host must be little-endian.
uint32_t Le32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Walks the RIFF lists for the "smpl" data and the "shdr" headers; enough for a benchmark input.
bool ReadSamples(const std::string& path, SoundFontSamples& out) {
  std::ifstream f(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "sfbk") != 0) return false;
  const auto walk = [&](auto&& self, size_t pos, size_t end) -> void {
    while (pos + 8 <= end) {
      const std::string id = bytes.substr(pos, 4);
      const size_t size = Le32(&bytes[pos + 4]);
      const size_t body = pos + 8;
      // The loop condition keeps body <= end, so the subtraction cannot wrap. A chunk claiming
      // more bytes than its parent has left ends the walk at this level.
      if (size > end - body) return;
      if (id == "LIST" && size >= 4) {
        // Four bytes of list type precede the nested chunks: a LIST with body 20 and size 100 is
        // walked from 24 to 120.
        self(self, body + 4, body + size);
      } else if (id == "smpl") {
        out.data.resize(size / 2);
        std::memcpy(out.data.data(), &bytes[body], out.data.size() * 2);
      } else if (id == "shdr") {
        for (size_t r = body; r + 46 <= body + size; r += 46) {
          SampleHeader h{Le32(&bytes[r + 20]), Le32(&bytes[r + 24]), Le32(&bytes[r + 28]), Le32(&bytes[r + 32]),
                         Le32(&bytes[r + 36]), static_cast<uint8_t>(bytes[r + 40])};
          out.headers.push_back(h);
        }
      }
      // Chunks are padded to an even length: after one of size 7, pos becomes body + 8.
      pos = body + size + (size & 1);
    }
  };
  walk(walk, 12, bytes.size());
  // Filtering waits for the whole walk, as the end check needs the data size whichever chunk came
  // first. It also keeps MakeVoice from dividing by a zero rate.
  std::erase_if(out.headers, [&](const SampleHeader& h) {
    return h.rate == 0 || h.end <= h.start || h.end > out.data.size() || h.end - h.start < 4096;
  });
  return !out.data.empty() && !out.headers.empty();
}

WNoteWaveRec MakeVoice(const SoundFontSamples& sf, const SampleHeader& h, bool looped, int key) {
  WNoteWaveRec v;
  v.Wave.L = sf.data.data() + h.start;
  v.Wave.Frames = h.end - h.start;
  v.WSize = v.Wave.Frames;
  // Loop points become relative to the sample, with an inclusive end: start 1000, startLoop 1500
  // and endLoop 2000 give WSLoop 500 and WELoop 999. Points outside the sample fall to the next
  // branch, which loops the second half instead.
  if (looped && h.endLoop > h.startLoop + 2 && h.startLoop >= h.start && h.endLoop <= h.end) {
    v.WLoopType = 1;
    v.WSLoop = static_cast<int32_t>(h.startLoop - h.start);
    v.WELoop = static_cast<int32_t>(h.endLoop - h.start) - 1;
  } else if (looped) {
    v.WLoopType = 1;
    v.WSLoop = static_cast<int32_t>(v.Wave.Frames / 2);
    v.WELoop = static_cast<int32_t>(v.Wave.Frames) - 2;
  }
  ClampVoiceToSample(v);
  v.WOriginKey = h.key;
  v.WfSampleRate = static_cast<float>(SampleRate) / static_cast<float>(h.rate);
  // The source frames read per output frame: a 22050 Hz sample at an output rate of 44100 has
  // WfSampleRate 2, so a key 12 above the header's gives 2 / 2 = 1.
  v.WShiftFactor0 = static_cast<float>(std::exp2((key - h.key) / 12.0) / v.WfSampleRate);
  SetVoiceVolDelay(v, -12000, 0);
  SetVoiceVolAttack(v, -6000, 0);
  SetVoiceVolDecay(v, 2000, 0);
  SetVoiceVolSustain(v, 100, 0);
  SetVoiceVolRelease(v, -2000, 0);
  v.WVolEnv.iHold = -12000;
  SetVoiceVolHold(v, -12000, 0);
  v.WModEnv.Sustain = 1;
  SetVoiceVibLfoRate(v, -500, 0);
  SetVoiceModLfoRate(v, 200, 0);
  v.WVibLFOToPitch = v.WiVibLFOToPitch = 15;
  v.WModLFOToPitch = v.WiModLFOToPitch = 10;
  v.WModLFOToFilterFc = v.WiModLFOToFilterFc = 600;
  SelectFilterRows(v, 8);
  v.WFilterFc = v.WFilterFc0 = 9000;
  v.WlpFilterQ = v.WlpFilterQ0 = 80;
  v.WlpFilter.Gain = 0.7f;
  v.WlpFilter.defined = true;
  v.WAttenuation = v.WAttenuation0 = 0.2f;
  return v;
}

// Each is allocated on its own, since event points at nd inside the same object and must not move.
// templ stays unplayed, so a restart can copy it afresh.
struct Voiced {
  TrackDataRec event;
  TNoteData nd;
  WNoteWaveRec templ;
};

double Run(int workers, const SoundFontSamples& sf, int voiceCount, int64_t& voiceSamples) {
  TEngine engine;
  CreateWorkers(engine, workers);
  std::vector<std::unique_ptr<Voiced>> notes;
  for (int i = 0; i < voiceCount; ++i) {
    auto n = std::make_unique<Voiced>();
    const auto& h = sf.headers[static_cast<size_t>(i * 7) % sf.headers.size()];
    // Keys cycle through 36 to 83: voice 10 gets 36 + 50 % 48 = 38.
    n->templ = MakeVoice(sf, h, i % 2 == 0, 36 + (i * 5) % 48);
    n->event.Chnl = static_cast<int8_t>(i % 16);
    n->event.Note = static_cast<uint8_t>(36 + (i * 5) % 48);
    n->event.ND = &n->nd;
    notes.push_back(std::move(n));
  }
  const auto start = [&](Voiced& n, int worker) {
    // Overwriting the record with the template resets the voice, and has to happen before the
    // worker is given the event that leads to it.
    n.nd.WTRz[0] = n.templ;
    n.nd.nWTRz = 1;
    Workers[static_cast<size_t>(worker)]->AddNewNote(&n.event);
  };
  for (size_t i = 0; i < notes.size(); ++i) start(*notes[i], static_cast<int>(i) % workers);

  // Rounds up, so at least ten seconds are rendered.
  const int blocks = (SampleRate * 10 + kBlockFrames - 1) / kBlockFrames;
  voiceSamples = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (int b = 0; b < blocks; ++b) {
    // Ended one-shots start again, so the load stays the same for the whole run.
    for (size_t i = 0; i < notes.size(); ++i)
      if (notes[i]->nd.dWTRz <= 0) start(*notes[i], static_cast<int>(i) % workers);
    CountActiveVoices();
    // A voice active at the block's start counts for the full block, even if it ends inside it.
    voiceSamples += static_cast<int64_t>(VoiceCount) * kBlockFrames;
    ClearWorkerBuffers();
    for (int piece = 0; piece < 4; ++piece)
      RenderPieceOnWorkers(static_cast<uint16_t>(piece * 512), static_cast<uint16_t>(piece * 512 + 512));
  }
  // Taken before EndWorkers, so that stopping the workers is not part of the time.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EndWorkers();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "/usr/share/sounds/sf2/TimGM6mb.sf2";
  // atoi gives 0 for text that is no number, and max lifts that to one voice.
  const int voices = argc > 2 ? std::max(1, std::atoi(argv[2])) : 256;
  InitSynthTables();  // workers by the physical core count, as the program sizes them
  SoundFontSamples sf;
  if (!ReadSamples(path, sf)) {
    std::fprintf(stderr, "cannot read the samples of %s\n", path.c_str());
    return 1;
  }
  std::printf("%s: %zu samples, %d voices, 10 s of audio at %d Hz\n", path.c_str(), sf.headers.size(), voices,
              SampleRate);
  for (int workers : {1, static_cast<int>(NumWorkers)}) {
    int64_t voiceSamples = 0;
    const double seconds = Run(workers, sf, voices, voiceSamples);
    std::printf("workers %d: %.3f s, %.1f M voice-samples/s, %.1f x real time\n", workers, seconds,
                voiceSamples / seconds / 1e6, 10.0 / seconds);
    if (NumWorkers == 1) break;
  }
  return 0;
}
