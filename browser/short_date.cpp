#include "browser/short_date.h"

#include <QDateTime>
#include <QLocale>

#include <chrono>

#include "common/file_names.h"

namespace sv {

QString ShortDateText(DateTime t) {
  static const QLocale locale;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  return locale.toString(QDateTime::fromMSecsSinceEpoch(ms).date(), QLocale::ShortFormat);
}

bool FileDate(const std::string& path, DateTime& date) {
  // FileAgeOf answers the epoch for a file it cannot examine.
  date = FileAgeOf(path);
  return date != DateTime{};
}

}  // namespace sv
