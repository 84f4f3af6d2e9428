#pragma once
// The program-wide name tables: General MIDI programs, controllers, notes, percussion sets and
// the UI language codes.
#include <array>
#include <string>

#include "common/records.h"

namespace sv {

extern const std::array<const char*, 128> GMProgNames;
extern const std::array<const char*, 128> CCNames;
// Indexed by pitch class 0 to 11.
extern const std::array<const char*, 12> NoteNames;
extern const std::array<const char*, 12> SolfegeNames;
extern const std::array<TPercussion, 23> PercussionSets;
// Indexed by the UI language index (0 English, 1 Italian, 2 Spanish, 3 German, 4 French).
extern const std::array<const char*, 5> LanguageCodes;
// The same languages as locale names ("en", "it", "es", "de", "fr"): their translations and dates.
extern const std::array<const char*, 5> LanguageLocaleNames;

// The name of the drum set with this program number; "Unk perc set" when there is none.
std::string PercussionSetName(int program);

}  // namespace sv
