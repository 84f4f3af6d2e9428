#pragma once
// The dates of the file lists in the short date format of the chosen language, from one shared
// locale.
#include <QString>
#include <string>

#include "common/records.h"

namespace sv {

// The language of the dates ("en", "de", ...): the user's own locale when it is of that language
// (its country's format), else the language's own; the C locale counts as English. Until a
// language is chosen, the user's locale.
void SetDateLanguage(const QString& code);
// The date part of a time stamp (local time) in the short date format (any thread).
QString ShortDateText(DateTime t);
// The date part of a time stamp (local time) as playlists store it, the same in every language
// and locale: "yyyy-MM-dd".
std::string StoredDateText(DateTime t);
// Whether a date a playlist stored names the date part of the time stamp: in the stored form, or
// as the short date of the user's own locale or of one of the program's languages, the forms that
// lists saved by earlier versions hold (so their lengths stay cached after a language change).
bool StoredDateMatches(const std::string& stored, DateTime t);
// The file's last-write time (links followed); false when the file cannot be examined.
bool FileDate(const std::string& path, DateTime& date);

}  // namespace sv
