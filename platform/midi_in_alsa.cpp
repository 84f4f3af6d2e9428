// MIDI input over the ALSA sequencer.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "common/debug_out.h"
#include "platform/alsa_log.h"
#include "platform/midi_in.h"
#include "platform/seq_event.h"

namespace sv {
namespace {

constexpr const char* kClientName = "Sonavell64";
constexpr const char* kPortName = "Sonavell64 input";

// One source's sequencer address. Its index in the list from Sources is the device number that
// Open takes.
struct SeqSource {
  std::string name;
  int client = 0;
  int port = 0;
};

// The readable, subscribable ports of the other clients (the system client's timer and announce
// ports are no MIDI sources).
std::vector<SeqSource> Sources(snd_seq_t* seq) {
  std::vector<SeqSource> sources;
  snd_seq_client_info_t* client = nullptr;
  snd_seq_port_info_t* port = nullptr;
  snd_seq_client_info_malloc(&client);
  snd_seq_port_info_malloc(&port);
  if (client != nullptr && port != nullptr) {
    const int self = snd_seq_client_id(seq);
    // The queries return the next id above the one set, so -1 starts before the first client, and
    // likewise before the first port below.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
      const int id = snd_seq_client_info_get_client(client);
      if (id == self || id == SND_SEQ_CLIENT_SYSTEM) continue;
      snd_seq_port_info_set_client(port, id);
      snd_seq_port_info_set_port(port, -1);
      while (snd_seq_query_next_port(seq, port) >= 0) {
        const unsigned caps = snd_seq_port_info_get_capability(port);
        const unsigned wanted = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
        if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
        sources.push_back({snd_seq_port_info_get_name(port), id, snd_seq_port_info_get_port(port)});
      }
    }
  }
  snd_seq_port_info_free(port);
  snd_seq_client_info_free(client);
  return sources;
}

snd_seq_t* OpenSequencer() {
  RouteAlsaErrorsToDebugOutput();
  snd_seq_t* seq = nullptr;
  // Non-blocking mode makes snd_seq_event_input return an error once nothing is left, which ends
  // the inner loop of ReadLoop and takes the reader back to poll.
  const int err = snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK);
  if (err < 0) {
    DebugOutFmt("ALSA sequencer: %s", snd_strerror(err));
    return nullptr;
  }
  snd_seq_set_client_name(seq, kClientName);
  return seq;
}

class AlsaMidiIn : public IMidiIn {
 public:
  // The reader must be joined here, since destroying a joinable std::thread ends the program.
  ~AlsaMidiIn() override { Close(); }

  MidiResult Open(int device, MidiInCallback callback) override {
    if (seq_ != nullptr) return kMidiAllocated;
    seq_ = OpenSequencer();
    if (seq_ == nullptr) return kMidiNoDriver;
    // The list is read afresh, so a device number from MidiInDeviceNames fits only while the ports
    // are unchanged.
    const std::vector<SeqSource> sources = Sources(seq_);
    if (device < 0 || static_cast<size_t>(device) >= sources.size()) return Fail(kMidiBadDeviceId);
    const int port = snd_seq_create_simple_port(seq_, kPortName,
                                                SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) return Fail(kMidiError);
    const SeqSource& source = sources[device];
    const int err = snd_seq_connect_from(seq_, port, source.client, source.port);
    if (err < 0) {
      DebugOutFmt("ALSA sequencer: cannot connect from %d:%d: %s", source.client, source.port, snd_strerror(err));
      // -EBUSY means that the connection is refused because of another one, so it is reported as
      // taken and not as a general error.
      return Fail(err == -EBUSY ? kMidiAllocated : kMidiError);
    }
    if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) return Fail(kMidiError);
    callback_ = std::move(callback);
    started_ = false;
    // Started last, when the sequencer, pipe and callback that it reads are in place; the failures
    // above therefore have no thread to join.
    reader_ = std::thread([this] { Read(); });
    return kMidiOk;
  }

  MidiResult Start() override {
    if (seq_ == nullptr) return kMidiInvalidHandle;
    // The time is stored before the flag, so a reader that sees the port started also sees the new
    // start time.
    startNs_ = Now();
    started_ = true;
    return kMidiOk;
  }

  MidiResult Stop() override {
    if (seq_ == nullptr) return kMidiInvalidHandle;
    // Only the flag changes: the reader runs on and discards what arrives, and Start can follow
    // without a new Open.
    started_ = false;
    return kMidiOk;
  }

  MidiResult Close() override {
    if (seq_ == nullptr) return kMidiInvalidHandle;
    started_ = false;
    if (reader_.joinable()) {
      // The reader sleeps in poll without a timeout; a byte in the pipe wakes it so that join can
      // return. Close must therefore come from another thread than the reader.
      const char wake = 1;
      while (write(wakePipe_[1], &wake, 1) < 0 && errno == EINTR) {
      }
      reader_.join();
    }
    // Only after the join, because the reader uses the sequencer, the pipe and the callback that
    // are released here.
    return Fail(kMidiOk);
  }

 private:
  static int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  // Releases what Open acquired and returns the result.
  MidiResult Fail(MidiResult result) {
    // Needs an open sequencer and no running reader. The descriptors go back to -1, so a later
    // call does not close them twice.
    for (int& fd : wakePipe_) {
      if (fd >= 0) close(fd);
      fd = -1;
    }
    snd_seq_close(seq_);
    seq_ = nullptr;
    callback_ = nullptr;
    return result;
  }

  void Read() {
    // An exception that leaves a thread's function would end the whole program.
    try {
      ReadLoop();
    } catch (const std::exception& e) {
      DebugOutFmt("MIDI input reader: %s", e.what());
    }
  }

  void ReadLoop() {
    // A negative error code would become a huge unsigned count, hence the floor of 0. Slot 0 of
    // the array is kept for the wake pipe.
    const auto count = static_cast<unsigned>(std::max(snd_seq_poll_descriptors_count(seq_, POLLIN), 0));
    std::vector<pollfd> fds(count + 1);
    fds[0] = {wakePipe_[0], POLLIN, 0};
    snd_seq_poll_descriptors(seq_, fds.data() + 1, count, POLLIN);
    for (;;) {
      // An interrupted poll may leave revents untouched, and an old value must not be taken for a
      // wake-up.
      for (pollfd& p : fds) p.revents = 0;
      if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
      if (fds[0].revents != 0) return;  // Close
      // Reads until nothing is left: the library fetches events in batches into its own buffer,
      // which poll on the descriptors does not see.
      for (;;) {
        snd_seq_event_t* event = nullptr;
        const int result = snd_seq_event_input(seq_, &event);
        if (result == -ENOSPC) continue;  // the input overflowed and lost events; read on
        if (result < 0 || event == nullptr) break;
        uint32_t message = 0;
        // Events are taken out even while stopped, so that old ones do not pile up and arrive
        // after the next Start.
        if (!started_ || !SeqEventToShortMessage(*event, message)) continue;
        // The stamp is the time of delivery, not the event's own: 2,500,000 ns after Start gives 2
        // ms.
        callback_(message, static_cast<uint32_t>((Now() - startNs_) / 1000000));
      }
    }
  }

  snd_seq_t* seq_ = nullptr;
  int wakePipe_[2] = {-1, -1};
  MidiInCallback callback_;
  std::thread reader_;
  std::atomic<bool> started_{false};
  std::atomic<int64_t> startNs_{0};
};

// The mask keeps a channel above 15 from changing the message kind: 0x90 with channel 2 gives
// 0x92.
uint8_t Status(uint8_t kind, unsigned channel) { return static_cast<uint8_t>(kind | (channel & 0x0F)); }

}  // namespace

bool SeqEventToShortMessage(const snd_seq_event_t& event, uint32_t& message) {
  // MIDI data bytes have 7 bits; the top bit marks a status byte.
  const auto fits = [](long v) { return v >= 0 && v <= 127; };
  const snd_seq_ev_note_t& note = event.data.note;
  const snd_seq_ev_ctrl_t& ctrl = event.data.control;
  switch (event.type) {
    case SND_SEQ_EVENT_NOTEON:
    case SND_SEQ_EVENT_NOTEOFF:
    case SND_SEQ_EVENT_KEYPRESS: {
      const uint8_t kind = event.type == SND_SEQ_EVENT_NOTEON ? 0x90 : event.type == SND_SEQ_EVENT_NOTEOFF ? 0x80 : 0xA0;
      if (!fits(note.note) || !fits(note.velocity)) return false;
      // Note on, channel 0, note 60, velocity 100 gives 0x643C90.
      message = PackShortMessage(Status(kind, note.channel), note.note, note.velocity);
      return true;
    }
    case SND_SEQ_EVENT_CONTROLLER:
      if (!fits(static_cast<long>(ctrl.param)) || !fits(ctrl.value)) return false;
      message = PackShortMessage(Status(0xB0, ctrl.channel), static_cast<uint8_t>(ctrl.param),
                                 static_cast<uint8_t>(ctrl.value));
      return true;
    case SND_SEQ_EVENT_PGMCHANGE:
    case SND_SEQ_EVENT_CHANPRESS:
      if (!fits(ctrl.value)) return false;
      // These two kinds carry a single data byte, so the third byte stays 0.
      message = PackShortMessage(Status(event.type == SND_SEQ_EVENT_PGMCHANGE ? 0xC0 : 0xD0, ctrl.channel),
                                 static_cast<uint8_t>(ctrl.value), 0);
      return true;
    case SND_SEQ_EVENT_PITCHBEND: {
      const long value = long{ctrl.value} + 8192;  // the sequencer keeps pitch bend centred on 0
      if (value < 0 || value > 16383) return false;
      // The 14 bits are split with the low 7 first: a centred bend of 0 becomes 8192, so the data
      // bytes are 0 and 64; 8191 becomes 16383, giving 127 and 127.
      message = PackShortMessage(Status(0xE0, ctrl.channel), value & 0x7F, static_cast<uint8_t>(value >> 7));
      return true;
    }
    default:
      return false;
  }
}

std::vector<std::string> MidiInDeviceNames() {
  std::vector<std::string> names;
  // A short-lived client just for the query; without a sequencer the list is empty.
  snd_seq_t* seq = OpenSequencer();
  if (seq == nullptr) return names;
  for (const SeqSource& s : Sources(seq)) names.push_back(s.name);
  snd_seq_close(seq);
  return names;
}

std::unique_ptr<IMidiIn> CreateAlsaMidiIn() { return std::make_unique<AlsaMidiIn>(); }

}  // namespace sv
