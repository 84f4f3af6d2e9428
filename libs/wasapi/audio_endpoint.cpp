/*
 * Selects the device backend, provides the format and text helpers, and models a client's buffer
 * in memory for ModelledClient's subclasses. A client is initialised once, then filled through
 * GetBuffer and ReleaseBuffer, which raise the queued count, while GetCurrentPadding lowers it by
 * what the subclass reports as played. The count falls only there and in Reset, so a caller has to
 * query the padding before the space of played frames can be borrowed again.
 */
#include "libs/wasapi/audio_endpoint.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/debug_out.h"
#include "common/rounding.h"

namespace sv::wasapi {

bool IsPlayablePcm(const PcmFormat& f) {
  const bool bitsOk = f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 ||
                      f.bitsPerSample == 32;
  // The byte counts must agree with the other fields: stereo 16-bit at 44100 Hz needs blockAlign 4
  // and avgBytesPerSec 176400.
  return f.formatTag == 1 && f.channels >= 1 && f.channels <= 8 && bitsOk && f.samplesPerSec >= 8000 &&
         f.samplesPerSec <= 384000 && f.blockAlign == f.channels * f.bitsPerSample / 8 &&
         f.avgBytesPerSec == f.blockAlign * f.samplesPerSec;
}

uint32_t FramesForDuration(int64_t duration, uint32_t rate) {
  return static_cast<uint32_t>(RoundHalfEven64(static_cast<double>(duration) * rate / kUnitsPerSecond));
}

std::u16string Utf8ToUtf16(const std::string& utf8) {
  std::u16string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if (b >= 0xC2 && b < 0xF5) {
      len = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t v = b & (0x3F >> (len - 1));
      bool ok = i + len <= utf8.size();
      for (size_t k = 1; ok && k < len; ++k) {
        const auto c = static_cast<unsigned char>(utf8[i + k]);
        ok = (c & 0xC0) == 0x80;
        v = (v << 6) | (c & 0x3F);
      }
      const bool overlong = (len == 3 && v < 0x800) || (len == 4 && v < 0x10000);
      // A malformed sequence yields one U+FFFD and consumes only its lead byte, so decoding
      // resumes at the very next byte and a valid character after a cut-off one survives.
      if (ok && !overlong && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF))
        cp = v;
      else
        len = 1;
    }
    if (cp >= 0x10000) {
      // U+1F3B9 leaves 0xF3B9 after the subtraction, which gives the pair D83C DFB9.
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::unique_ptr<EndpointList> OpenEndpointList() {
  const char* backend = std::getenv("SONAVELL_WASAPI_BACKEND");
  if (backend == nullptr || *backend == '\0' || std::strcmp(backend, "alsa") == 0) return OpenAlsaEndpoints();
  if (std::strcmp(backend, "null") == 0) return OpenNullEndpoints();
  if (std::strcmp(backend, "fake") == 0) return OpenFakeEndpoints();
  DebugOutFmt("wasapi: unknown SONAVELL_WASAPI_BACKEND \"%s\"", backend);
  return nullptr;
}

HResult ModelledClient::CheckBufferSize(ShareMode, uint32_t, uint32_t*) { return kOk; }

HResult ModelledClient::Initialize(ShareMode mode, int64_t duration, int64_t periodicity, const PcmFormat& format) {
  // Even a failed attempt uses up the client, so a retry needs a newly activated one.
  if (initializeCalled_) return kAlreadyInitialized;
  initializeCalled_ = true;
  if (!IsPlayablePcm(format)) return kUnsupportedFormat;
  if (duration <= 0 || periodicity < 0 || (mode == ShareMode::kExclusive && periodicity > duration)) return kFail;
  const uint32_t frames = FramesForDuration(duration, format.samplesPerSec);
  if (frames == 0) return kFail;
  uint32_t aligned = frames;
  if (const HResult hr = CheckBufferSize(mode, frames, &aligned); Failed(hr)) {
    // Keeps the suggested size for GetBufferSize, while initialized_ stays false and the streaming
    // calls still refuse.
    bufferFrames_ = aligned;
    return hr;
  }
  format_ = format;
  bufferFrames_ = frames;
  staging_.assign(static_cast<size_t>(frames) * format.blockAlign, 0);
  initialized_ = true;
  return kOk;
}

HResult ModelledClient::GetBufferSize(uint32_t* frames) {
  if (frames == nullptr) return kPointer;
  if (bufferFrames_ == 0) return kNotInitialized;
  *frames = bufferFrames_;
  return kOk;
}

HResult ModelledClient::GetCurrentPadding(uint32_t* frames) {
  if (frames == nullptr) return kPointer;
  if (!initialized_) return kNotInitialized;
  // The device may report more frames than are queued, so the subtraction is clamped and the
  // padding stops at 0.
  if (started_) queued_ -= static_cast<uint32_t>(std::min<uint64_t>(FramesPlayed(), queued_));
  *frames = queued_;
  return kOk;
}

HResult ModelledClient::GetBuffer(uint32_t frames, uint8_t** data) {
  if (data == nullptr) return kPointer;
  if (!initialized_) return kNotInitialized;
  if (lent_ != 0) return kOutOfOrder;
  // The subtraction cannot wrap, because queued and lent frames together never exceed the buffer.
  if (frames > bufferFrames_ - queued_) return kBufferTooLarge;
  lent_ = frames;
  *data = staging_.data();
  return kOk;
}

HResult ModelledClient::ReleaseBuffer(uint32_t frames) {
  if (!initialized_) return kNotInitialized;
  // Returning fewer frames than were lent is allowed: the rest stays free, and 0 cancels the loan.
  if (frames > lent_) return kFail;
  queued_ += frames;
  lent_ = 0;
  return kOk;
}

HResult ModelledClient::Start() {
  if (!initialized_) return kNotInitialized;
  if (started_) return kNotStopped;
  started_ = true;
  OnStart();
  return kOk;
}

HResult ModelledClient::Stop() {
  if (!initialized_) return kNotInitialized;
  if (!started_) return kFalse;
  started_ = false;
  return kOk;
}

HResult ModelledClient::Reset() {
  if (!initialized_) return kNotInitialized;
  if (started_) return kNotStopped;
  queued_ = 0;
  return kOk;
}

}  // namespace sv::wasapi
