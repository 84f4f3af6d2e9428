#pragma once
// The association of arrangement files (.svl) with the program: a freedesktop MIME type and a
// desktop entry under $XDG_DATA_HOME, written once. An existing MIME file means the association
// is there (perhaps edited by the user) and nothing is touched.
#include <functional>
#include <string>
#include <vector>

namespace sv {

constexpr const char* kArrangementMimeType = "application/x-sonavell-arrangement";

// dataHome/mime/packages/sonavell-svl.xml and dataHome/applications/sonavell64.desktop.
std::string ArrangementMimeFile(const std::string& dataHome);
std::string ArrangementDesktopFile(const std::string& dataHome);

// The Exec value that opens a file with the program: the path quoted by the desktop-entry rules,
// then the file code. Empty for a path that no desktop entry can hold (a control character such
// as a line break, or bytes that are not UTF-8).
std::string DesktopExecLine(const std::string& programPath);

// Runs a tool found on PATH with its arguments; failures are ignored by the caller.
using TToolRunner = std::function<void(const std::string& tool, const std::vector<std::string>& args)>;
void RunToolIfPresent(const std::string& tool, const std::vector<std::string>& args);

// Writes the two files when the MIME file is missing, then refreshes the MIME and desktop
// databases with runTool. True when the files were written; nothing is written for a program
// path that DesktopExecLine cannot quote.
bool RegisterArrangementFileType(const std::string& dataHome, const std::string& programPath,
                                 const TToolRunner& runTool = RunToolIfPresent);

}  // namespace sv
