// sonavell-render as a user runs it: its exit code and its message for bad arguments, files it cannot
// read, hostile songs, disks that fill up (a small tmpfs in a private mount namespace, where the
// machine allows one) and an interrupted render.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/testsupport/test_support.h"
#include "song/midi_io.h"
#include "song/smf_encoding.h"
#include "soundfont/tests/sf2_builder.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
constexpr const char* kTimGM = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const char* const kUsage = "usage: sonavell-render";

struct TRun {
  int exit = -1;  // the exit code, or 128 + the signal
  std::string err, out;
};

// Starts the command (argv[0] a path) with stdout and stderr going to files of the folder.
pid_t Start(const std::vector<std::string>& argv, const fs::path& logs, const std::vector<std::string>& env = {}) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // In a sanitizer build the tool's exit is not checked for leaks: the encoder libraries are unloaded
  // at exit, and FFmpeg's own dependencies leave the allocations of their start-up behind then.
  if (std::getenv("ASAN_OPTIONS") != nullptr) ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
  for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
  std::freopen((logs / "stdout").c_str(), "w", stdout);
  std::freopen((logs / "stderr").c_str(), "w", stderr);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  std::_Exit(127);
}

TRun Wait(pid_t pid, const fs::path& logs) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  TRun r;
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = test::ReadWholeFile(logs / "stdout");
  r.err = test::ReadWholeFile(logs / "stderr");
  return r;
}

class RenderTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kTimGM)) GTEST_SKIP() << "TimGM6mb is not installed";
    fs::create_directories(logs);
  }
  TRun Run(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), SV_RENDER_TOOL);
    return Wait(Start(args, logs, env), logs);
  }
  // A song of n quarter notes at 120 beats a minute (half a second each).
  std::string Song(const std::string& name, int notes) {
    smf::TrackEncoder t;
    for (int i = 0; i < notes; ++i) t.NoteOn(0, 0, 48 + i % 24, 100).NoteOff(96, 0, 48 + i % 24);
    t.EndOfTrack();
    const std::string path = (dir / name).string();
    test::WriteWholeFile(path, smf::HeaderChunk(0, 1, 96) + t.Chunk());
    return path;
  }
  // Whether this machine lets the test mount a tmpfs of its own (a user and mount namespace).
  static bool CanMountTmpfs() {
    static const bool can = std::system("unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' >/dev/null 2>&1") == 0;
    return can;
  }
  // The tool run inside a private mount namespace where `folder` is a tmpfs of `size`: the shell
  // command `before` runs first; after the tool, "--", the folder's names and `after`'s output
  // follow on stdout.
  TRun RunOnTmpfs(const fs::path& folder, const char* size, const std::string& before, const std::string& after,
                  const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::vector<std::string> argv = {"unshare", "-rm", "sh", "-c",
                                     "mount -t tmpfs -o size=" + std::string(size) + " tmpfs \"$0\" && " + before +
                                         " && { \"$@\"; rc=$?; echo --; ls -A \"$0\"; " + after + "; exit $rc; }",
                                     folder.string(), SV_RENDER_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    return Wait(Start(argv, logs, env), logs);
  }
  static std::string After(const std::string& out) { return out.substr(out.find("--\n") + 3); }

  test::TempDir dir;
  const fs::path logs = dir / "logs";
};

TEST_F(RenderTool, BadArgumentsGetAUsageLineAndExit2) {
  const std::string song = Song("a.mid", 4);
  fs::create_directory(dir / "folder");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } const cases[] = {
      {{"--workers", "abc"}, "--workers abc is not a whole number"},
      {{"--vbr", "2x"}, "--vbr 2x is not a whole number"},
      {{"--out", "/dev/null"}, "--out /dev/null is not a regular file"},
      {{"--out", (dir / "folder").string() + "/"}, "names a folder, not a file"},
      {{"--out", (dir / "folder").string()}, "is a folder, not a file"},
      {{"--format", "mp3", "--bitrate", "5000"}, "the mp3 encoder does not take --bitrate 5000 (it takes 8 to 320 kbit/s)"},
      {{"--format", "wma", "--bitrate", "200"}, "(it takes 24, 32, 40, 48, 64, 80, 96, 128, 160, 192, 256, 320, 384 kbit/s)"},
      {{"--bitrate", "128"}, "--bitrate does not apply to wav"},
      {{"--format", "flac"}, "unknown --format flac"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--soundfont", kTimGM};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(song);
    const TRun r = Run(args);
    EXPECT_EQ(r.exit, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(kUsage), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists("/dev/null.wav"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "folder"), fs::directory_iterator()), 0);
}

TEST_F(RenderTool, FilesThatCannotBeReadSayWhyAndExit1) {
  const std::string song = Song("a.mid", 4);
  const fs::path fifo = dir / "fifo.sf2";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  test::WriteWholeFile(dir / "text.mid", "not a song");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } const cases[] = {
      {{"--soundfont", fifo.string(), song}, "cannot load the SoundFont " + fifo.string() + ": Cannot open file \"" +
                                                 fifo.string() + "\". Not a regular file"},
      {{"--soundfont", kTimGM, (dir / "none.mid").string()}, "No such file or directory"},
      {{"--soundfont", kTimGM, (dir / "text.mid").string()}, "Not a valid MIDI file: no MIDI header"},
  };
  for (const Case& c : cases) {
    const TRun r = Run(c.args);
    EXPECT_EQ(r.exit, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// Without --soundfont the tool takes the default SoundFont that the program takes at its start,
// which first makes the data folder and links in what it lacks of the program folder's data: the
// free packed GM SoundFont, else (one of the user's own without samples) the standard one. A data
// folder that still holds neither (the program folder has none) is told.
TEST_F(RenderTool, WithoutASoundFontTheProgramsDefaultIsTaken) {
  const std::string song = Song("a.mid", 4);
  const fs::path program = fs::path(SV_RENDER_TOOL).parent_path();
  if (!fs::exists(program / "SVLFreeSFVX GM.sfvx")) GTEST_SKIP() << "the build packs the free GM SoundFont only where TimGM6mb is installed";
  struct Case {
    bool folder;       // whether the data folder exists before the run
    const char* free;  // what it holds as the free packed GM SoundFont: nothing, the program's, or a text
    bool standard;     // whether it holds the standard one
    const char* taken;
  } const cases[] = {
      {false, "", false, "SVLFreeSFVX GM.sfvx"},
      {true, "", false, "SVLFreeSFVX GM.sfvx"},
      {true, "", true, "SVLFreeSFVX GM.sfvx"},
      {true, "program's", false, "SVLFreeSFVX GM.sfvx"},
      {true, "no SoundFont", true, "Velorin2.sf2"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const fs::path home = dir / ("data" + std::to_string(++n)), data = home / "Sonavell64";
    fs::create_directories(c.folder ? data : home);
    if (c.standard) fs::create_symlink(kTimGM, data / "Velorin2.sf2");
    const std::string free = c.free;
    const bool own = !free.empty() && free != "program's";  // the user's own file of that name
    if (own) test::WriteWholeFile(data / "SVLFreeSFVX GM.sfvx", free);
    if (free == "program's") fs::create_symlink(program / "SVLFreeSFVX GM.sfvx", data / "SVLFreeSFVX GM.sfvx");
    const TRun r = Run({"--out", (dir / "out.wav").string(), song}, {"XDG_DATA_HOME=" + home.string()});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.err.find("sonavell-render: the default SoundFont " + (data / c.taken).string() + "\n"), std::string::npos)
        << r.err;
    // The data folder holds what the program's start gives it; the user's own file stays.
    for (const char* name : {"SVLFreeSFVX GM.sfvx", "Velorin2.sf2", "33H_R&P.mid"}) {
      EXPECT_TRUE(fs::exists(data / name)) << name;
    }
    if (own) {
      EXPECT_EQ(test::ReadWholeFile(data / "SVLFreeSFVX GM.sfvx"), free);
    }
  }

  // The tool in a program folder of its own, without the shipped data.
  const fs::path bare = dir / "bare", home = dir / "bare-data";
  fs::create_directories(bare);
  std::error_code ec;
  fs::create_hard_link(SV_RENDER_TOOL, bare / "sonavell-render", ec);
  if (ec) fs::copy_file(SV_RENDER_TOOL, bare / "sonavell-render");
  const TRun r = Wait(Start({(bare / "sonavell-render").string(), "--out", (dir / "out.wav").string(), song}, logs,
                            {"XDG_DATA_HOME=" + home.string()}),
                      logs);
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.err.find("no --soundfont given, and the data folder " + (home / "Sonavell64").string() +
                       "/ holds neither SVLFreeSFVX GM.sfvx nor Velorin2.sf2"),
            std::string::npos)
      << r.err;
}

// A 50-byte file whose stray note off lies days after its music renders the music only.
TEST_F(RenderTool, TheRenderEndsWhereTheSongEnds) {
  smf::TrackEncoder t;
  t.NoteOn(0, 0, 60, 100).NoteOff(6336, 0, 60).NoteOff(0x0FFFFFFF, 0, 61).EndOfTrack();
  const std::string path = (dir / "late.mid").string();
  test::WriteWholeFile(path, smf::HeaderChunk(0, 1, 96) + t.Chunk());
  TMidiIO song;
  ASSERT_TRUE(song.ReadFile(path));
  const float length = song.GetSongLengthSec();
  EXPECT_LT(length, 40.0f);
  const TRun r = Run({"--soundfont", kTimGM, "--out", (dir / "late.wav").string(), path});
  ASSERT_EQ(r.exit, 0) << r.err;
  double music = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str(), "music=%lf", &music), 1) << r.out;
  // The song end lies two seconds after the music; the last block is whole.
  EXPECT_GE(music, length);
  EXPECT_LE(music, length + 2.5);
}

// A SoundFont whose zones need more sample memory than it may take: the file is written, and the
// user is told how many samples were left out and why.
TEST_F(RenderTool, SamplesLeftOutForMemoryAreTold) {
  smf::TrackEncoder t;
  for (int key = 0; key < 120; ++key) t.NoteOn(0, 0, key, 100).NoteOff(12, 0, key);
  t.EndOfTrack();
  const std::string song = (dir / "keys.mid").string();
  test::WriteWholeFile(song, smf::HeaderChunk(0, 1, 96) + t.Chunk());
  const std::string font = (dir / "shared.sf2").string();
  test::WriteWholeFile(font, test::SharedFramesSoundFont(1u << 17, 120));
  const TRun r = Run({"--soundfont", font, "--out", (dir / "keys.wav").string(), song});
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_NE(r.err.find("wrote "), std::string::npos) << r.err;
  const size_t at = r.err.find(" samples of shared.sf2 were not loaded: their audio would take more than the ");
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.rfind("sonavell-render: ", at), r.err.rfind('\n', at) + 1) << r.err;
}

// The output folder fills up (a tmpfs of 64 KiB) in every format: exit 1 with the file and the
// system's reason, the old file of that name as it was, nothing else left in the folder.
TEST_F(RenderTool, AFullDiskIsReportedAndTheOldFileStays) {
  if (!CanMountTmpfs()) GTEST_SKIP() << "no private tmpfs on this machine";
  const std::string song = Song("a.mid", 40);
  const fs::path out = dir / "out";
  fs::create_directory(out);
  for (const std::string format : {"wav", "mp3", "m4a", "ogg", "wma"}) {
    SCOPED_TRACE(format);
    const std::string target = (out / ("song." + format)).string();
    const TRun r = RunOnTmpfs(out, "64k", "printf old > '" + target + "'", "cat '" + target + "'",
                              {"--soundfont", kTimGM, "--format", format, "--out", target, song});
    EXPECT_EQ(r.exit, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write " + target + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    EXPECT_EQ(After(r.out), "song." + format + "\nold");
  }
}

// The temporary folder fills up: no file at all, rather than one that stops early.
TEST_F(RenderTool, AFullTemporaryFolderGivesNoFile) {
  if (!CanMountTmpfs()) GTEST_SKIP() << "no private tmpfs on this machine";
  const std::string song = Song("a.mid", 40);
  const fs::path runtime = dir / "runtime";
  fs::create_directory(runtime);
  const std::string target = (dir / "song.wav").string();
  const TRun r = RunOnTmpfs(runtime, "256k", "true", "true", {"--soundfont", kTimGM, "--out", target, song},
                            {"XDG_RUNTIME_DIR=" + runtime.string()});
  EXPECT_EQ(r.exit, 1) << r.err;
  EXPECT_NE(r.err.find("the rendered audio could not be kept"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  EXPECT_EQ(After(r.out), "");  // the private temporary folder went too
  EXPECT_FALSE(fs::exists(target));
}

// SIGTERM (or SIGINT) stops the render the normal way: exit 128 + 15, no file, no temporary file.
TEST_F(RenderTool, AnInterruptedRenderLeavesNothingBehind) {
  const std::string song = Song("long.mid", 1200);  // ten minutes
  const fs::path out = dir / "out", runtime = dir / "runtime";
  fs::create_directories(out);
  fs::create_directories(runtime);
  const pid_t pid = Start({SV_RENDER_TOOL, "--soundfont", kTimGM, "--out", (out / "song.wav").string(), song}, logs,
                          {"XDG_RUNTIME_DIR=" + runtime.string()});
  // Signalled once it writes: its temporary output file is there.
  ASSERT_TRUE(test::WaitUntil([&] { return !fs::is_empty(out); }, std::chrono::seconds(60)))
      << "the render never started writing";
  ::kill(pid, SIGTERM);
  const TRun r = Wait(pid, logs);
  EXPECT_EQ(r.exit, 128 + SIGTERM) << r.err;
  EXPECT_NE(r.err.find("interrupted; no file was written"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(out));
  EXPECT_TRUE(fs::is_empty(runtime));
}

// No runtime folder and a $TMPDIR that names a file: the reason, exit 1, no file.
TEST_F(RenderTool, NoTemporaryFolderIsReported) {
  const std::string song = Song("a.mid", 4);
  const fs::path notAFolder = dir / "tmpfile";
  test::WriteWholeFile(notAFolder, "x");
  const std::string target = (dir / "song.wav").string();
  const TRun r = Run({"--soundfont", kTimGM, "--out", target, song}, {"XDG_RUNTIME_DIR", "TMPDIR=" + notAFolder.string()});
  EXPECT_EQ(r.exit, 1) << r.err;
  EXPECT_NE(r.err.find("no private temporary folder could be made in " + notAFolder.string() + ": Not a directory"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(target));
}

// A signal in the moment after the file was renamed into place (strace delivers it as the rename
// returns) stopped nothing: the complete file is reported as written.
TEST_F(RenderTool, ASignalAfterTheRenameReportsTheFileWritten) {
  if (std::system("strace -o /dev/null -e inject=rename:signal=SIGINT true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "strace cannot trace here";
  const std::string song = Song("a.mid", 8);
  const std::string target = (dir / "song.wav").string();
  test::WriteWholeFile(target, "old");
  const TRun r = Wait(Start({"strace", "-f", "-o", "/dev/null", "-e", "trace=rename", "-e", "inject=rename:signal=SIGINT",
                             SV_RENDER_TOOL, "--soundfont", kTimGM, "--out", target, song},
                            logs),
                      logs);
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_NE(r.err.find("wrote " + target), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("interrupted"), std::string::npos) << r.err;
  EXPECT_EQ(test::ReadWholeFile(target).substr(0, 4), "RIFF");
}

}  // namespace
}  // namespace sv
