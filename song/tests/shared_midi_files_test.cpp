// Every MIDI file of the shared test data reads cleanly, and its note count agrees with an
// independent reader (midicsv, when installed).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "song/midi_io.h"

namespace sv {
namespace {

// Directory order is unspecified, so the sort makes each run visit the files in the same order.
std::vector<std::filesystem::path> SharedMidiFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(test::SharedTestData() / "midi")) {
    const auto ext = entry.path().extension().string();
    if (ext == ".mid" || ext == ".kar" || ext == ".rmi") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Single quotes keep the shell from reading anything in the name but a quote itself, so that one
// closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string ShellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool HaveMidicsv() { return std::system("command -v midicsv >/dev/null 2>&1") == 0; }

// Note ons with a velocity above 0 as midicsv lists them: "track, tick, Note_on_c, channel, key, velocity".
int MidicsvNoteOns(const std::filesystem::path& file) {
  // The pipe is closed by pclose on every way out. If it can't be opened, the -1 matches no count
  // and the comparison fails.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(("midicsv " + ShellQuoted(file.string())).c_str(), "r"), ::pclose);
  if (!pipe) return -1;
  int count = 0;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::string s(line);
    const auto at = s.find(", Note_on_c,");
    if (at == std::string::npos) continue;
    // The velocity is the last field; stoi skips the blank before it and stops at the line end.
    const auto lastComma = s.rfind(',');
    if (std::stoi(s.substr(lastComma + 1)) > 0) ++count;
  }
  return count;
}

// Counts kNoteOn events whatever their velocity, so the comparison holds only if the reader stores
// note ons of velocity 0 as something else.
int NoteOns(const TMidiIO& song) {
  int n = 0;
  for (int t = 1; t <= song.numMiditracks; ++t)
    for (const auto& e : song.TrackInfo[static_cast<size_t>(t)].Data) n += e->Ctrl == kNoteOn;
  return n;
}

TEST(SharedMidiFiles, ReadWithoutErrorAndAgreeWithMidicsv) {
  SV_REQUIRE_SHARED_TESTDATA();
  const bool midicsv = HaveMidicsv();
  const auto files = SharedMidiFiles();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    TMidiIO song;
    DebugCapture debug;
    ASSERT_TRUE(song.ReadFile(file.string()));
    EXPECT_FALSE(debug.Contains("exception in ReadFile"));
    EXPECT_FALSE(debug.Contains("bad sysex"));
    EXPECT_FALSE(debug.Contains("Missing status byte"));
    EXPECT_GT(song.numMiditracks, 0);
    EXPECT_GT(song.GetSongLengthSec(), 0);
    TMidiIO fast;
    ASSERT_TRUE(fast.ReadFileFast(file.string()));
    if (midicsv) {
      EXPECT_EQ(NoteOns(song), MidicsvNoteOns(file));
    }
  }
  // Comes after the loop, so the reads are checked even where the counts can't be compared.
  if (!midicsv) GTEST_SKIP() << "midicsv not installed: note counts not compared";
}

}  // namespace
}  // namespace sv
