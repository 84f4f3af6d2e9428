// The crash report's text and the names of its files.
#include "app/crash_report.h"

#include <gtest/gtest.h>

#include <functional>

namespace sv {
namespace {

// A failure on the main thread with a stack of two frames and no song or MP3. Each case changes a
// copy of these facts, so its expected lines differ just by what its change sets.
TReportFacts BaseFacts() {
  TReportFacts f;
  f.ProgVersion = "1.2.3.4";
  f.ProgramFile = "/opt/sonavell/sonavell64";
  f.Computer = {"host", "anna", "Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64"};
  f.Now = {2024, 3, 5, 7, 8, 9};
  f.Started = {2024, 3, 5, 6, 0, 1};
  f.ClassName = "std::runtime_error";
  f.Message = "Bad value";
  f.Address = reinterpret_cast<const void*>(0x1234);
  f.StackLines = {"[0x0000000000001234] sonavell64 +0x1234 f() +0x4", "[0x0000000000005678] sonavell64 +0x5678 main +0x10"};
  return f;
}

const std::string kSep(78, '-');

TEST(CrashReport, LinesInTheirOrder) {
  // The change is applied to fresh base facts, and lines holds the whole expected report, so a
  // missing, extra or misplaced line fails the case.
  struct Case {
    const char* name;
    std::function<void(TReportFacts&)> change;
    std::vector<std::string> lines;
  };
  const std::vector<std::string> head = {kSep, "Version = 1.2.3.4", "File = /opt/sonavell/sonavell64"};
  // Of the kernel version "6.1.0-18-amd64" the report keeps the first two numbers.
  const std::vector<std::string> dates = {"OS version = Debian GNU/Linux 12 (bookworm), 6.1",
                                          "Exception date : 2024-03-05 07:08:09", "Started at : 2024-03-05 06:00:01"};
  const std::vector<std::string> stack = {"Exception stack", "[0x0000000000001234] sonavell64 +0x1234 f() +0x4",
                                          "[0x0000000000005678] sonavell64 +0x5678 main +0x10", kSep};
  // Puts the blocks together in the order given; a case without a song or a stack simply leaves
  // that block out.
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const std::vector<Case> cases = {
      {"song, main thread",
       [](TReportFacts& f) { f.SongFile = "/music/a&b.mid"; },
       join({head, {"Playing = /music/a&b.mid"}, dates,
             {"MIDI File = /music/a&b.mid", "Version = 1.2.3.4", kSep, "Exception class: std::runtime_error",
              "Exception message: Bad value.", "Exception address: 0x1234", kSep},
             stack})},
      {"MP3, thread, message ending in a dot",
       [](TReportFacts& f) {
         f.Mp3File = "/music/x.mp3";
         // The report ends the message with a dot of its own, so a message that already has one
         // must not get a second.
         f.Message = "Bad value.";
         // For a thread, the line with its name and ID takes the place of the exception address.
         f.OfThread = true;
         f.ThreadName = "TRender";
         f.ThreadId = 4711;
       },
       join({head, {"Playing = /music/x.mp3"}, dates,
             {"Version = 1.2.3.4", kSep, "Exception class: std::runtime_error", "Exception message: Bad value.",
              "Thread: TRender (ID 4711)", kSep},
             stack})},
      {"nothing loaded, no stack, empty message",
       [](TReportFacts& f) {
         f.StackLines.clear();
         f.ClassName = "unknown";
         // An empty message still gets its dot, which leaves "Exception message: .".
         f.Message = "";
       },
       join({head, dates,
             {"Version = 1.2.3.4", kSep, "Exception class: unknown", "Exception message: .", "Exception address: 0x1234",
              kSep}})},
      {"a song wins over an MP3",
       [](TReportFacts& f) {
         f.SongFile = "/s.mid";
         f.Mp3File = "/x.mp3";
         // A kernel version of one number is filled up to "7.0". The OS line then differs from the
         // shared dates block, so this case takes over just that block's other two lines.
         f.Computer.KernelVersion = "7";
       },
       join({head, {"Playing = /s.mid", "OS version = Debian GNU/Linux 12 (bookworm), 7.0"},
             {dates[1], dates[2], "MIDI File = /s.mid", "Version = 1.2.3.4", kSep, "Exception class: std::runtime_error",
              "Exception message: Bad value.", "Exception address: 0x1234", kSep},
             stack})},
  };
  for (const Case& c : cases) {
    TReportFacts f = BaseFacts();
    c.change(f);
    const TReportText r = BuildReportLines(f);
    EXPECT_EQ(r.Lines, c.lines) << c.name;
    // The stack block has four lines: its heading, two frames and a separator. The first case has
    // 18 lines, so its detail starts at index 14, the heading "Exception stack".
    const int stackAt = static_cast<int>(c.lines.size()) - (f.StackLines.empty() ? 0 : 4);
    // Without a stack FirstDetail is 0, which cannot be mistaken for a position because the report
    // begins with a separator and the version.
    EXPECT_EQ(r.FirstDetail, f.StackLines.empty() ? 0 : stackAt) << c.name;
  }
}

TEST(CrashReport, FileNameAndHeader) {
  const TDateParts when{2024, 3, 5, 7, 8, 9};
  EXPECT_EQ(ReportFileName("box-1.local", when), "box-1.local_2024-03-05_07;08;09.txt");
  // The slashes go and the dots stay, so the host name cannot add a directory to the path.
  EXPECT_EQ(ReportFileName("a/../b", when), "a..b_2024-03-05_07;08;09.txt");
  // The space, the line break, both slashes, the colon and the non-ASCII letter are dropped rather
  // than replaced; the underscore stays.
  EXPECT_EQ(SafeHostName("x y\n/\\:z_Ä"), "xyz_");
  const std::string header = ReportFileHeader(when);
  size_t start = 0, lines = 0;
  // Measures each line up to its '\n'. A last line without a line break would not be counted, so
  // the 3 below also requires the header to end with one.
  for (size_t eol; (eol = header.find('\n', start)) != std::string::npos; start = eol + 1, ++lines)
    EXPECT_EQ(eol - start, 78u) << header;
  EXPECT_EQ(lines, 3u);
  EXPECT_NE(header.find("2024-03-05 07:08:09"), std::string::npos);
}

}  // namespace
}  // namespace sv
