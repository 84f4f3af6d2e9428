#pragma once
// The documents the program opens: the introduction of the user's language ("?") and the version
// notes. Local documents are taken by absolute path from the data folder, else the program folder,
// only when they exist; a document that is missing, or online while there is no site or no
// connection, gives way to the English introduction.
#include <QUrl>
#include <string>

#include "program/web_links.h"

namespace sv {

constexpr const char* kEnglishHelpFile = "Sonavell (ENG).html";
constexpr const char* kVersionNotesFile = "SonavellVersionInfo.html";

struct THelpFolders {
  std::string DataPath;       // with a trailing separator
  std::string ProgramFolder;  // with or without one
  std::string MakerSite;      // https, or empty
  bool Offline = false;
};

// The introduction for a language index; an empty URL when not even the English one exists.
QUrl HelpDocumentFor(int language, const THelpFolders& folders);
// The version notes; empty when missing.
QUrl VersionNotesDocument(const THelpFolders& folders);

// Opens the document through the opener. Nothing fails silently: an empty url (fileName not
// installed) or an opener that finds no viewer (no desktop launcher) puts the reason, with the
// document's path, in the information box.
void OpenDocumentOrExplain(const TUrlOpener& opener, const QUrl& url, const char* fileName);

}  // namespace sv
