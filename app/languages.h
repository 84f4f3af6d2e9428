#pragma once
// The program's five languages: English is always loaded as the base, so that an id never
// shows; choosing another language puts its texts over it, and every window retranslates on the
// language change that follows.
#include <QIcon>
#include <QString>

namespace sv {

constexpr int kLanguageCount = 5;  // English, Italian, Spanish, German, French
// "en", "it", "es", "de", "fr".
const char* LanguageCode(int index);
// Puts the language's texts over English (index 0, or one outside the table: English only);
// false when its texts could not be loaded.
bool InstallLanguage(int index);
// The language's name in the current language, and its painted flag.
QString LanguageName(int index);
QIcon LanguageFlag(int index);

}  // namespace sv
