// sonavell-demosong [FILE]: writes the demo song (default "33H_R&P.mid" in the current folder).
#include <cstdio>

#include "common/atomic_file.h"
#include "tools/demosong/demo_song.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: sonavell-demosong [FILE]\n");
    return 2;
  }
  const std::string target = argc == 2 ? argv[1] : sv::demo::kDemoSongName;
  std::string reason;
  if (!sv::WriteFileAtomically(target, sv::demo::BuildDemoSong(), &reason)) {
    std::fprintf(stderr, "sonavell-demosong: cannot write %s: %s\n", target.c_str(), reason.c_str());
    return 1;
  }
  return 0;
}
