/*
 * Turns the gathered facts of an exception into the report's lines, and makes the name and the
 * framed head of the file that holds them. All dates pass through TDateParts, which LocalDateParts
 * fills from a clock moment, so the text functions read no clock and give the same text for the
 * same facts. The helpers Printf and DateText do the formatting for the rest. Nothing here writes
 * a file or keeps state between calls.
 */
#include "app/crash_report.h"

#include <cstdio>
#include <ctime>

namespace sv {
namespace {

constexpr size_t kReportWidth = 78;

std::string Printf(const char* format, auto... args) {
  // The first call measures, the second writes; size() + 1 makes room for the closing zero. A
  // negative result, an encoding error, gives an empty text.
  const int n = std::snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

std::string DateText(const TDateParts& d) {
  return Printf("%d-%.2d-%.2d %.2d:%.2d:%.2d", d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second);
}

}  // namespace

TDateParts LocalDateParts(DateTime moment) {
  const std::time_t t = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  ::localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 2 become 2024 and 3.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void KernelMajorMinor(const std::string& release, int& major, int& minor) {
  // sscanf leaves a number it cannot match untouched, so both start at 0: "6" gives 6 and 0.
  major = minor = 0;
  std::sscanf(release.c_str(), "%d.%d", &major, &minor);
}

TReportText BuildReportLines(const TReportFacts& f) {
  const std::string separator(kReportWidth, '-');
  TReportText r;
  auto& l = r.Lines;
  l.push_back(separator);
  l.push_back("Version = " + f.ProgVersion);
  l.push_back("File = " + f.ProgramFile);
  if (!f.SongFile.empty())
    l.push_back("Playing = " + f.SongFile);
  else if (!f.Mp3File.empty())
    l.push_back("Playing = " + f.Mp3File);
  int major = 0, minor = 0;
  KernelMajorMinor(f.Computer.KernelVersion, major, minor);
  l.push_back(Printf("OS version = %s, %d.%d", f.Computer.OsName.c_str(), major, minor));
  l.push_back("Exception date : " + DateText(f.Now));
  l.push_back("Started at : " + DateText(f.Started));
  if (!f.SongFile.empty()) l.push_back("MIDI File = " + f.SongFile);
  l.push_back("Version = " + f.ProgVersion);
  l.push_back(separator);
  l.push_back("Exception class: " + f.ClassName);
  const bool endsWithDot = !f.Message.empty() && f.Message.back() == '.';
  l.push_back("Exception message: " + f.Message + (endsWithDot ? "" : "."));
  if (f.OfThread)
    l.push_back(Printf("Thread: %s (ID %llu)", f.ThreadName.c_str(), static_cast<unsigned long long>(f.ThreadId)));
  else
    l.push_back(Printf("Exception address: %p", f.Address));
  l.push_back(separator);
  if (!f.StackLines.empty()) {
    // The index of the "Exception stack" line, taken before it is added. Lines precede it in any
    // report, so 0 stays free to mean "no stack".
    r.FirstDetail = static_cast<int>(l.size());
    l.push_back("Exception stack");
    l.insert(l.end(), f.StackLines.begin(), f.StackLines.end());
    l.push_back(separator);
  }
  return r;
}

std::string SafeHostName(const std::string& host) {
  std::string safe;
  for (char c : host)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-')
      safe += c;
  return safe;
}

std::string ReportFileName(const std::string& host, const TDateParts& w) {
  return Printf("%s_%d-%.2d-%.2d_%.2d;%.2d;%.2d.txt", SafeHostName(host).c_str(), w.Year, w.Month, w.Day, w.Hour,
                w.Minute, w.Second);
}

std::string ReportFileHeader(const TDateParts& when) {
  const std::string frame(kReportWidth, '=');
  std::string middle = "= Report written " + DateText(when);
  // Pads with blanks to 77 characters, so the closing "=" is the 78th: the text of 36 characters
  // gets 41 blanks.
  middle.resize(kReportWidth - 1, ' ');
  return frame + "\n" + middle + "=\n" + frame + "\n";
}

}  // namespace sv
