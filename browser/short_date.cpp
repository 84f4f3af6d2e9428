#include "browser/short_date.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "common/common_names.h"
#include "common/file_names.h"

namespace sv {
namespace {

// Playlists are listed on threads of their own while the language may change.
std::mutex dateLocaleLock;

QLocale& DateLocale() {
  static QLocale locale = QLocale::system();
  return locale;
}

QDate LocalDate(DateTime t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  return QDateTime::fromMSecsSinceEpoch(ms).date();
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
  return locale.toString(LocalDate(t), QLocale::ShortFormat);
}

std::string StoredDateText(DateTime t) { return LocalDate(t).toString(Qt::ISODate).toStdString(); }

bool StoredDateMatches(const std::string& stored, DateTime t) {
  const QDate date = LocalDate(t);
  const QString text = QString::fromStdString(stored);
  if (text == date.toString(Qt::ISODate)) return true;
  // Made once, then only read (the lists are read on threads of their own).
  static const std::vector<QLocale> earlierForms = [] {
    std::vector<QLocale> locales{QLocale::system()};
    for (const char* name : LanguageLocaleNames) locales.emplace_back(QString::fromLatin1(name));
    return locales;
  }();
  return std::any_of(earlierForms.begin(), earlierForms.end(),
                     [&](const QLocale& l) { return l.toString(date, QLocale::ShortFormat) == text; });
}

bool FileDate(const std::string& path, DateTime& date) {
  // FileAgeOf answers the epoch for a file it cannot examine.
  date = FileAgeOf(path);
  return date != DateTime{};
}

}  // namespace sv
