/*
 * Sets up the mix slot for a render that first goes to a temporary float file, and feeds that file
 * block by block while tracking the peaks from which the conversion gain is worked out later.
 */
#include "synth/output/mp3_file_output.h"

#include <algorithm>
#include <cmath>

#include "common/debug_out.h"
#include "common/file_names.h"

namespace sv {

bool CreateMP3OutFiles(TOutputFiles& out, const std::string& mp3FileName) {
  const std::string base = !out.OutFileName.empty() ? out.OutFileName : mp3FileName;
  out.CurOutFileName =
      StripFileExtension(base) + OutputExtension(out.Options.OutputFormat);
  out.RenderingToFile = out.OpenOutputFile(mp3FileName, -1, OutputExtension(out.Options.OutputFormat));
  if (out.RenderingToFile && out.RawOut(-1, true) == nullptr) {
    out.CloseOutputFile(-1);
    out.RenderingToFile = false;
  }
  return out.RenderingToFile;
}

void TMP3RawSink::WriteBlock(const float* left, const float* right) {
  float pl = 0, pr = 0;
  for (int i = 0; i < kBlockFrames; ++i) {
    pl = std::max(pl, std::abs(left[i]));
    pr = std::max(pr, std::abs(right[i]));
  }
  out_.FileMaxL = std::max(out_.FileMaxL, pl);
  out_.FileMaxR = std::max(out_.FileMaxR, pr);
  // Each block is stored as all left samples, then all right ones; ConvertRawFile reads them back
  // in that order. A failed write is only logged here and shows up when the file is rewound.
  TRawOutStream* raw = out_.RawOut(-1, false);
  if (!raw || !raw->Append(left, kBlockFrames) || !raw->Append(right, kBlockFrames))
    DebugOut("Write file error " + out_.CurOutFileName);
}

}  // namespace sv
