#include "app/languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>
#include <memory>

#include "browser/short_date.h"
#include "common/common_names.h"
#include "common/debug_out.h"

namespace sv {
namespace {

const auto& kCodes = LanguageLocaleNames;
static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(LanguageLocaleNames)>> == kLanguageCount);

// The program's texts of the chosen language, and Qt's own (the buttons and labels of its file,
// folder and input dialogs), which are left out where the system has no translation of Qt.
struct TTranslators {
  std::unique_ptr<QTranslator> program, qt;
};

TTranslators& Current() {
  static TTranslators translators;
  return translators;
}

void Remove(std::unique_ptr<QTranslator>& t) {
  if (!t) return;
  QCoreApplication::removeTranslator(t.get());
  t.reset();
}

// The flag's bands: three vertical (Italy, France) or horizontal (Spain 1:2:1, Germany) colours.
struct TFlag {
  bool vertical;
  QColor a, b, c;
  int middle;  // the middle band's share of 4
};

}  // namespace

const char* LanguageCode(int index) { return index >= 0 && index < kLanguageCount ? kCodes[index] : kCodes[0]; }

bool InstallLanguage(int index) {
  // Before the windows hear of the change, so that they show the new language's dates.
  SetDateLanguage(LanguageCode(index));
  TTranslators& current = Current();
  Remove(current.qt);
  Remove(current.program);
  // Removing and installing a translator each tell every window of the change.
  if (index <= 0 || index >= kLanguageCount) return true;
  auto qt = std::make_unique<QTranslator>();
  if (qt->load(QString("qtbase_%1").arg(kCodes[index]), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt.get());
    current.qt = std::move(qt);
  } else {
    DebugOutFmt("Qt's own texts of language %s are not installed", kCodes[index]);
  }
  auto t = std::make_unique<QTranslator>();
  if (!t->load(QString(":/i18n/sonavell_%1.qm").arg(kCodes[index]))) {
    DebugOutFmt("The texts of language %s could not be loaded", kCodes[index]);
    return false;
  }
  QCoreApplication::installTranslator(t.get());
  current.program = std::move(t);
  return true;
}

QString LanguageName(int index) {
  switch (index) {
    case 1:
      //% "Italian"
      return qtTrId("strlaItalian");
    case 2:
      //% "Spanish"
      return qtTrId("strlaSpanish");
    case 3:
      //% "German"
      return qtTrId("strlaGerman");
    case 4:
      //% "French"
      return qtTrId("laFrench");
    default:
      //% "English"
      return qtTrId("strlaEnglish");
  }
}

QIcon LanguageFlag(int index) {
  QPixmap flag(22, 15);
  QPainter p(&flag);
  const QRect r = flag.rect();
  if (index <= 0 || index >= kLanguageCount) {
    // A blue field with a red cross bordered white.
    p.fillRect(r, QColor(0x01, 0x21, 0x69));
    p.fillRect(QRect(0, 5, 22, 5), Qt::white);
    p.fillRect(QRect(8, 0, 6, 15), Qt::white);
    p.fillRect(QRect(0, 6, 22, 3), QColor(0xc8, 0x10, 0x2e));
    p.fillRect(QRect(9, 0, 4, 15), QColor(0xc8, 0x10, 0x2e));
    return QIcon(flag);
  }
  static const TFlag kFlags[kLanguageCount] = {
      {},
      {true, QColor(0x00, 0x92, 0x46), Qt::white, QColor(0xce, 0x2b, 0x37), 1},
      {false, QColor(0xaa, 0x15, 0x1b), QColor(0xf1, 0xbf, 0x00), QColor(0xaa, 0x15, 0x1b), 2},
      {false, Qt::black, QColor(0xdd, 0x00, 0x00), QColor(0xff, 0xce, 0x00), 1},
      {true, QColor(0x00, 0x23, 0x95), Qt::white, QColor(0xed, 0x29, 0x39), 1},
  };
  const TFlag& f = kFlags[index];
  const int size = f.vertical ? r.width() : r.height();
  const int band = f.middle == 2 ? size / 4 : size / 3;
  const int second = f.middle == 2 ? size - 2 * band : band;
  const int bands[3] = {band, second, size - band - second};
  const QColor colours[3] = {f.a, f.b, f.c};
  int at = 0;
  for (int i = 0; i < 3; ++i) {
    p.fillRect(f.vertical ? QRect(at, 0, bands[i], r.height()) : QRect(0, at, r.width(), bands[i]), colours[i]);
    at += bands[i];
  }
  return QIcon(flag);
}

}  // namespace sv
