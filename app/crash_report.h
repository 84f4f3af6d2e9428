#pragma once
// The text of a crash report and the names of its files: plain functions over the facts that the
// crash dialog gathers (tests give them fixed).
#include <cstdint>
#include <string>
#include <vector>

#include "common/records.h"
#include "platform/system_info.h"

namespace sv {

struct TDateParts {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};
// The local calendar date and time of the moment.
TDateParts LocalDateParts(DateTime moment);

struct TReportFacts {
  std::string ProgVersion;
  std::string ProgramFile;  // the program file's full path
  std::string SongFile;     // the loaded song's file name; empty when none
  std::string Mp3File;      // the loaded MP3 file's path; empty when none
  ComputerInfo Computer;
  TDateParts Now, Started;
  std::string ClassName;
  std::string Message;
  bool OfThread = false;  // an engine thread's exception (else the GUI thread's)
  std::string ThreadName;
  uint64_t ThreadId = 0;
  const void* Address = nullptr;  // the throwing frame, for the GUI thread's exceptions
  std::vector<std::string> StackLines;
};

struct TReportText {
  std::vector<std::string> Lines;
  int FirstDetail = 0;  // the line where the stack part starts; 0 when there is none
};
TReportText BuildReportLines(const TReportFacts& facts);

// The kernel release's major and minor numbers ("6.1.0-18-amd64" gives 6 and 1; 0 where missing).
void KernelMajorMinor(const std::string& release, int& major, int& minor);

// The host name reduced to the characters a file name may safely hold: A-Z a-z 0-9 . _ -
std::string SafeHostName(const std::string& host);
// "<host>_<year>-<mm>-<dd>_<hh>;<mm>;<ss>.txt", the host name made safe.
std::string ReportFileName(const std::string& host, const TDateParts& when);
// The report file's head: the moment of writing in a frame 78 characters wide, three lines.
std::string ReportFileHeader(const TDateParts& when);

}  // namespace sv
