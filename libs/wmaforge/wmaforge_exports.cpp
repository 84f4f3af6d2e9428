// The five exports over 17 writer slots. The program drives all slots from one thread, one call at a
// time, so the slots need no lock. No C++ exception leaves an export.
#include <array>
#include <cerrno>
#include <exception>
#include <memory>
#include <string>

#include "common/codepage.h"
#include "common/debug_out.h"
#include "libs/wmaforge/codec_format_search.h"
#include "libs/wmaforge/wma_file_writer.h"
#include "libs/wmaforge/wmaforge_api.h"
#include "libs/wmaforge/wmav2_formats.h"

namespace {

using sv::wma::WmaFileWriter;

constexpr int kSlotCount = 17;

struct WriterSlot {
  const int16_t* pcm = nullptr;
  std::unique_ptr<WmaFileWriter> writer;
};

std::array<WriterSlot, kSlotCount> g_slots;

WriterSlot* SlotAt(int slot) { return slot >= 0 && slot < kSlotCount ? &g_slots[static_cast<size_t>(slot)] : nullptr; }

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const char16_t* text) {
  std::string out;
  for (const char16_t* p = text; *p != u'\0'; ++p) {
    char32_t cp = *p;
    if (cp >= 0xD800 && cp <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    sv::AppendUtf8(out, cp);
  }
  return out;
}

// Runs an export's work so that no exception crosses the C interface: it becomes the failure result.
template <typename Work>
bool Guarded(const char* what, bool failure, Work work) {
  try {
    return work();
  } catch (const std::exception& e) {
    sv::DebugOutFmt("WMA: %s failed: %s", what, e.what());
  } catch (...) {
    sv::DebugOutFmt("WMA: %s failed", what);
  }
  return failure;
}

bool Init(WriterSlot& s, int value, int sampleRate, bool vbr, const void* pcmBuffer) {
  s.writer.reset();
  s.pcm = static_cast<const int16_t*>(pcmBuffer);
  // Coding another rate than the caller's PCM would change pitch and length; the encoder tops out at 48 kHz.
  if (sampleRate <= 0 || static_cast<uint32_t>(sampleRate) > sv::wma::kMaxSampleRate) {
    sv::DebugOutFmt("WMA: sample rate %d Hz is not supported (at most %u Hz)", sampleRate, sv::wma::kMaxSampleRate);
    return false;
  }
  const auto& formats = sv::wma::Wmav2Formats();
  sv::wma::TableCatalog catalog(formats);
  const sv::wma::WantedFormat wanted{2, static_cast<uint32_t>(sampleRate), 16};
  const auto found = sv::wma::FindCodecFormat(catalog, vbr, value, wanted);
  if (!found) {
    sv::DebugOutFmt("WMA: no format for %s %d at %d Hz", vbr ? "quality" : "bit rate (kbit/s)", value, sampleRate);
    return false;
  }
  sv::wma::CodecFormat format;
  catalog.GetCodecFormat(found->codec, found->format, &format);
  auto writer = std::make_unique<WmaFileWriter>();
  if (!writer->Open(static_cast<uint32_t>(sampleRate), found->channels, format.encoderBitRate)) return false;
  writer->AddTag("WM/EncodedBy", "Phonaris");
  s.writer = std::move(writer);
  return true;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) bool InitWMA(int slot, int value, int sampleRate, uint8_t vbr,
                                                    void* pcmBuffer) {
  WriterSlot* s = SlotAt(slot);
  if (s == nullptr) return false;
  return Guarded("InitWMA", false, [&] { return Init(*s, value, sampleRate, vbr != 0, pcmBuffer); });
}

__attribute__((visibility("default"))) bool SetTagWMA(int slot, const char16_t* name, const char16_t* value) {
  WriterSlot* s = SlotAt(slot);
  if (s == nullptr || name == nullptr || value == nullptr || !s->writer) return false;
  return Guarded("SetTagWMA", false, [&] { return s->writer->AddTag(Utf16ToUtf8(name), Utf16ToUtf8(value)); });
}

__attribute__((visibility("default"))) void StartWMA(int slot, const char16_t* fileName) {
  WriterSlot* s = SlotAt(slot);
  if (s == nullptr || !s->writer || fileName == nullptr) return;
  Guarded("StartWMA", false, [&] { return s->writer->Begin(Utf16ToUtf8(fileName)); });
}

__attribute__((visibility("default"))) void WriteWMA(int slot, unsigned frames) {
  WriterSlot* s = SlotAt(slot);
  if (s == nullptr || !s->writer || s->pcm == nullptr) return;
  Guarded("WriteWMA", false, [&] { return s->writer->Write(s->pcm, frames); });
}

__attribute__((visibility("default"))) void CloseWMA(int slot) {
  WriterSlot* s = SlotAt(slot);
  if (s == nullptr || !s->writer) return;
  const bool ok = Guarded("CloseWMA", false, [&] { return s->writer->End(); });
  const int error = s->writer->ErrorNumber();
  s->writer.reset();
  // The call has no result: a file that could not be completed stays empty, and errno says why.
  if (!ok && error != 0) errno = error;
}

}  // extern "C"
