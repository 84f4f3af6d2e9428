#pragma once
// The localised texts that several windows share, looked up by key in the current language.
#include <QString>
#include <string>

namespace sv {

class SingleInstanceMarker;

QString StrNewVersionFound();  // strlaNewVersionFound, with "%s" for the version
QString StrNothingFound();     // strlnNothingFound
QString StrProceed();          // strlaProceed
QString StrArrChangedSave();   // strARRChangedSave
QString StrNoFileLoadedYet();  // noFileLoadedYet (NoFileText)

// A status text of the engine (which has no translations) in the current language; others as
// they stand.
QString LocalisedStatus(const std::string& text);
// The mode label of a song: "Mode: XG" for GM mode 2, else "Mode: GM".
QString ModeText(int gmMode);

// Why a start ends because its single-instance marker cannot be used, for the error box.
QString InstanceLockUnusableText(const SingleInstanceMarker& marker);

// A song's length, "%d:%.2d" of whole seconds rounded half to even.
QString LengthText(double seconds);

// A file's path as a message names it: in double quotes, which the message box keeps on one line.
QString QuotedPath(const std::string& path);

// The text with its first "%s" replaced by the argument as it stands (the argument is never
// read as a format).
QString FormatS(const QString& text, const QString& argument);

}  // namespace sv
