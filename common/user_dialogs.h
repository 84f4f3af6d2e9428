#pragma once
// The program's modal message boxes, reached through an interface that the GUI installs.
// Until it does (tools, tests, early start-up), a default writes the text to the debug output
// and answers No / Cancel.
#include <array>
#include <string>
#include <string_view>

namespace sv {

enum class DialogResult { Yes, No, Cancel };  // Cancel also when the box is closed otherwise

class IUserDialogs {
 public:
  virtual ~IUserDialogs() = default;
  virtual void ShowInfoBox(const std::string& text, bool isError) = 0;
  virtual DialogResult ShowYesNo(const std::string& text) = 0;
  virtual DialogResult ShowYesNoCancel(const std::string& text) = 0;
};

// Installs the dialogs (not owned; they must outlive their use); nullptr restores the default.
void SetUserDialogs(IUserDialogs* dialogs);

void ShowInfoBox(const std::string& text, bool isError);
DialogResult ShowYesNo(const std::string& text);
DialogResult ShowYesNoCancel(const std::string& text);

// Only while Offline: the error box saying that the database needs an Internet connection.
void ShowNoInternetNotice();

// One text per UI language, in the order of the language index (English first).
using LanguageTexts = std::array<const char*, 5>;
// The text for the current Language; English for an index outside the table.
const char* TextForLanguage(const LanguageTexts& texts);

}  // namespace sv
