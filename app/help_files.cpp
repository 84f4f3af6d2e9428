/*
 * Picks the document for a language, as a checked local file or as an address under the maker's
 * site, and hands it to an opener. An empty QUrl means "not available" all along the way: the
 * lookups return it, HelpDocumentFor answers it with the local English file, and
 * OpenDocumentOrExplain turns one that is left into a message.
 */
#include "app/help_files.h"

#include <filesystem>

#include "common/user_dialogs.h"
#include "program/program_texts.h"

namespace sv {
namespace {

struct THelpDoc {
  const char* Name;
  bool Online;  // in the folder "Sonavell/" of the maker's site
};

// By language index: English, Italian, Spanish, German, French.
constexpr THelpDoc kHelpDocs[] = {{kEnglishHelpFile, false},
                                  {"Introduzione (ITA).pdf", false},
                                  {"Introduccion (ESP).pdf", true},
                                  {"Einführung (GER).pdf", true},
                                  {kEnglishHelpFile, false}};

QUrl LocalDocument(const std::string& name, const THelpFolders& f) {
  for (const std::string& folder : {f.DataPath, f.ProgramFolder}) {
    if (folder.empty()) continue;
    const std::filesystem::path p = std::filesystem::path(folder) / name;
    std::error_code ec;
    // A relative folder is passed over, so the result never depends on the current directory. With
    // the error code, a path that cannot be examined counts as missing and throws nothing.
    if (p.is_absolute() && std::filesystem::is_regular_file(p, ec))
      return QUrl::fromLocalFile(QString::fromStdString(p.lexically_normal().string()));
  }
  return {};
}

QUrl OnlineDocument(const std::string& name, const THelpFolders& f) {
  if (f.MakerSite.empty() || f.Offline) return {};
  // The closing slash matters to resolved(), which replaces whatever follows the last one: a base
  // path "/docs" would give "/Sonavell/...", while "/docs/" gives "/docs/Sonavell/...".
  QUrl base(QString::fromStdString(f.MakerSite.back() == '/' ? f.MakerSite : f.MakerSite + "/"));
  QUrl relative;
  // The names hold spaces and, in the German one, an umlaut; QUrl encodes them when they are set
  // as a path.
  relative.setPath(QString("Sonavell/") + QString::fromUtf8(name));
  return base.resolved(relative);
}

}  // namespace

QUrl HelpDocumentFor(int language, const THelpFolders& folders) {
  const bool known = language >= 0 && language < static_cast<int>(std::size(kHelpDocs));
  const THelpDoc doc = known ? kHelpDocs[language] : kHelpDocs[0];
  const QUrl url = doc.Online ? OnlineDocument(doc.Name, folders) : LocalDocument(doc.Name, folders);
  // Spanish (index 2) is an online document: with Offline set its URL is empty, and the local
  // English file is looked up instead.
  return url.isEmpty() ? LocalDocument(kEnglishHelpFile, folders) : url;
}

QUrl VersionNotesDocument(const THelpFolders& folders) { return LocalDocument(kVersionNotesFile, folders); }

void OpenDocumentOrExplain(const TUrlOpener& opener, const QUrl& url, const char* fileName) {
  if (url.isEmpty()) {
    //% "The document \"%s\" is not installed."
    ShowInfoBox(FormatS(qtTrId("strDocumentMissing"), QString::fromUtf8(fileName)).toStdString(), true);
    return;
  }
  // An opener that is not set is treated like one that found no viewer.
  if (opener && opener(url)) return;
  const QString where = url.isLocalFile() ? url.toLocalFile() : url.toString();
  //% "No program was found to show this document. You can open it yourself: %s"
  ShowInfoBox(FormatS(qtTrId("strDocumentNoViewer"), where).toStdString(), false);
}

}  // namespace sv
