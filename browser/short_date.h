#pragma once
// The dates of the file lists in the user's short date format, from one shared locale.
#include <QString>
#include <string>

#include "common/records.h"

namespace sv {

// The date part of a time stamp (local time) in the short date format.
QString ShortDateText(DateTime t);
// The file's last-write time (links followed); false when the file cannot be examined.
bool FileDate(const std::string& path, DateTime& date);

}  // namespace sv
