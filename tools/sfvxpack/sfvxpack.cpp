// sonavell-sfvxpack IN.sf2 OUT.sfvx [--guid GUID]: writes a packed SoundFont from a SoundFont 2
// file (mono 16-bit WavPack streams with "vx01" block ids, a GUID chunk).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/debug_out.h"
#include "soundfont/sf2_riff.h"
#include "soundfont/sfvx_writer.h"

// Runs as a chain of checks in which the output path reaches the writer only after the input has
// loaded and the GUID has passed, so an earlier failure leaves an existing output file alone. Exit
// code 2 means bad usage, 1 any later failure.
int main(int argc, char** argv) {
  std::string guid;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    // A trailing --guid with no value counts as a file name, so IN OUT --guid gives three names
    // and the usage message.
    if (std::strcmp(argv[i], "--guid") == 0 && i + 1 < argc)
      guid = argv[++i];
    else
      files.push_back(argv[i]);
  }
  if (files.size() != 2) {
    std::fprintf(stderr, "usage: sonavell-sfvxpack IN.sf2 OUT.sfvx [--guid GUID]\n");
    return 2;
  }
  const std::string& in = files[0];
  const std::string& out = files[1];
  sv::DebugCapture capture;
  sv::TSf2Riff sf(in);
  if (!sf.IsLoaded() || sf.IsVXFile) {
    std::fprintf(stderr, "%s: %s\n", in.c_str(), sf.ErrorText.empty() ? "not a SoundFont 2 file" : sf.ErrorText.c_str());
    return 1;
  }
  // An empty --guid value counts as none given; a derived GUID goes through the same check as a
  // typed one.
  if (guid.empty()) guid = sv::GuidFromContent(sf);
  if (!sv::IsStrictGuid(guid)) {
    std::fprintf(stderr, "not a GUID: %s\n", guid.c_str());
    return 1;
  }
  std::string reason;
  if (sv::WritePackedSoundFont(sf, out, guid, &reason) != 0) {
    std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), reason.c_str());
    return 1;
  }
  return 0;
}
