/*
 * Makes the desktop open .svl files with this program by writing a desktop entry and a MIME type
 * description below dataHome. RegisterArrangementFileType does nothing when the MIME file is
 * there; otherwise it has DesktopExecLine check and quote the program's path before any file is
 * created. The desktop entry is written first, the MIME file second, and the tool runner is called
 * to refresh the databases only after both writes succeeded.
 */
#include "app/file_association.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/debug_out.h"

namespace sv {
namespace {

bool WriteNewFile(const std::string& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (WriteFileAtomically(path, text)) return true;
  DebugOutFmt("Cannot write %s", path.c_str());
  return false;
}

// A desktop entry is UTF-8 text whose string values hold no control characters: a path that
// breaks either rule cannot be written into its Exec line.
bool FitsDesktopEntry(const std::string& path) {
  // Without the cast a signed char would make UTF-8 bytes such as 0xC3 negative, hence below 0x20,
  // and refuse the path.
  if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return false;
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  // The decoding runs only when the result is turned into a QString, so hasError must be asked
  // after this line. Stateless makes a sequence cut off at the end an error as well.
  const QString decoded = utf8(QByteArrayView(path.data(), static_cast<qsizetype>(path.size())));
  return !utf8.hasError();
}

}  // namespace

std::string ArrangementMimeFile(const std::string& dataHome) { return dataHome + "/mime/packages/sonavell-svl.xml"; }

std::string ArrangementDesktopFile(const std::string& dataHome) { return dataHome + "/applications/sonavell64.desktop"; }

std::string DesktopExecLine(const std::string& programPath) {
  if (!FitsDesktopEntry(programPath)) return {};
  // Inside the quotes ", `, $ and \ take a backslash; the string value then doubles every
  // backslash, and a literal % is written %%.
  std::string quoted = "\"";
  // For example /opt/a$b%c comes out as "/opt/a\\$b%%c"; a backslash turns into four, three added
  // here and its own.
  for (char c : programPath) {
    if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
    if (c == '\\') quoted += "\\\\\\";
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\" %f";
}

void RunToolIfPresent(const std::string& tool, const std::vector<std::string>& args) {
  const QString exe = QStandardPaths::findExecutable(QString::fromStdString(tool));
  if (exe.isEmpty()) return;
  QStringList list;
  for (const auto& a : args) list << QString::fromStdString(a);
  QProcess p;
  p.start(exe, list);
  // Also false when the tool did not start, where kill does nothing; a tool that runs longer than
  // 10 seconds is ended.
  if (!p.waitForFinished(10000)) p.kill();
}

bool RegisterArrangementFileType(const std::string& dataHome, const std::string& programPath,
                                 const TToolRunner& runTool) {
  const std::string mime = ArrangementMimeFile(dataHome);
  std::error_code ec;
  if (std::filesystem::exists(mime, ec)) return false;
  const std::string exec = DesktopExecLine(programPath);
  if (exec.empty()) {
    DebugOut("No desktop entry for arrangements: the program's path holds a control character or is not UTF-8");
    return false;
  }
  const std::string mimeText = std::string(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"") + kArrangementMimeType + "\">\n"
      "    <comment>Sonavell Arrangement</comment>\n"
      "    <glob pattern=\"*.svl\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n";
  // MimeType must name the same type as the MIME file, hence the shared constant; NoDisplay keeps
  // the entry out of the menus.
  const std::string desktopText = "[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Sonavell64\n"
                                  "Comment=Sonavell Arrangement\n"
                                  "Exec=" + exec + "\n"
                                  "MimeType=" + kArrangementMimeType + ";\n"
                                  "Terminal=false\n"
                                  "NoDisplay=true\n"
                                  "Categories=AudioVideo;Audio;Player;\n";
  // The desktop entry first: the MIME file is what marks the association as written.
  if (!WriteNewFile(ArrangementDesktopFile(dataHome), desktopText) || !WriteNewFile(mime, mimeText)) return false;
  // Both directories must match the ones the two path functions build on; what the tools do has no
  // effect on the result.
  runTool("update-mime-database", {dataHome + "/mime"});
  runTool("update-desktop-database", {dataHome + "/applications"});
  return true;
}

}  // namespace sv
