#pragma once
// The localised texts that several windows share, looked up by key in the current language.
#include <QString>

namespace sv {

QString StrNewVersionFound();  // strlaNewVersionFound, with "%s" for the version
QString StrNothingFound();     // strlnNothingFound
QString StrProceed();          // strlaProceed
QString StrArrChangedSave();   // strARRChangedSave
QString StrNoFileLoadedYet();  // noFileLoadedYet (NoFileText)

// A song's length, "%d:%.2d" of whole seconds rounded half to even.
QString LengthText(double seconds);

// The text with its first "%s" replaced by the argument as it stands (the argument is never
// read as a format).
QString FormatS(const QString& text, const QString& argument);

}  // namespace sv
