#pragma once
// An MP3 song written as an audio file: the player's float blocks go to the mix's temporary float
// file, which the output slots convert through the chosen writer afterwards.
#include <string>

#include "synth/mp3_player.h"
#include "synth/output/output_files.h"

namespace sv {

// Names the file (CurOutFileName: OutFileName, else the song's name, without folder and extension,
// plus the format's extension), opens the mix's writer and its float file. False when either fails
// (RenderingToFile is then cleared and the song plays to the device instead).
bool CreateMP3OutFiles(TOutputFiles& out, const std::string& mp3FileName);

class TMP3RawSink : public IMP3BlockSink {
 public:
  explicit TMP3RawSink(TOutputFiles& out) : out_(out) {}
  // Appends the block to the mix's float file and raises FileMaxL/FileMaxR to its peaks.
  void WriteBlock(const float* left, const float* right) override;

 private:
  TOutputFiles& out_;
};

// The whole conversion of an MP3 file into the output format of `out` (its Options, OutFolder and
// OutFileName set by the caller): decode, play into the mix's float file through the effects (the
// mixer's master chain when null), convert. False when the file cannot be decoded or the output cannot be created.
bool RenderMP3ToFile(TEngine& engine, const std::string& mp3Path, TOutputFiles& out, const TMP3PlayOptions& options,
                     IMP3Effects* effects);

}  // namespace sv
