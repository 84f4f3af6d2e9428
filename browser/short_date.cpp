#include "browser/short_date.h"

#include <QDateTime>
#include <QLocale>

#include <chrono>
#include <mutex>

#include "common/file_names.h"

namespace sv {
namespace {

// Playlists are listed on threads of their own while the language may change.
std::mutex dateLocaleLock;

QLocale& DateLocale() {
  static QLocale locale = QLocale::system();
  return locale;
}

}  // namespace

void SetDateLanguage(const QString& code) {
  const QLocale own = QLocale::system(), chosen(code);
  const bool ownSpeaksIt = own.language() == chosen.language() ||
                           (own.language() == QLocale::C && chosen.language() == QLocale::English);
  const std::lock_guard lock(dateLocaleLock);
  DateLocale() = ownSpeaksIt ? own : chosen;
}

QString ShortDateText(DateTime t) {
  QLocale locale;
  {
    const std::lock_guard lock(dateLocaleLock);
    locale = DateLocale();
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  return locale.toString(QDateTime::fromMSecsSinceEpoch(ms).date(), QLocale::ShortFormat);
}

bool FileDate(const std::string& path, DateTime& date) {
  // FileAgeOf answers the epoch for a file it cannot examine.
  date = FileAgeOf(path);
  return date != DateTime{};
}

}  // namespace sv
