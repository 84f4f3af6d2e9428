#pragma once
// The information box and the yes/no questions every subsystem uses. The GUI installs the real
// dialogs; until then (and in tools and tests) texts go to the debug output and questions are
// answered No or Cancel, so nothing proceeds on an unasked question.
#include <atomic>
#include <memory>
#include <string>

namespace sv {

enum class TDialogResult { Yes, No, Cancel };

class IUserDialogs {
 public:
  virtual ~IUserDialogs() = default;
  virtual void ShowInfoBox(const std::string& text, bool isError) = 0;
  virtual TDialogResult ShowYesNo(const std::string& text) = 0;
  virtual TDialogResult ShowYesNoCancel(const std::string& text) = 0;
};

// Installs the dialogs (nullptr restores the debug-output default); returns the previous ones.
std::shared_ptr<IUserDialogs> SetUserDialogs(std::shared_ptr<IUserDialogs> dialogs);

void ShowInfoBox(const std::string& text, bool isError);
TDialogResult ShowYesNo(const std::string& text);
TDialogResult ShowYesNoCancel(const std::string& text);

// The UI language index (0 English, 1 Italian, 2 Spanish, 3 German, 4 French) and the offline flag
// of the version check.
extern std::atomic<int> Language;
extern std::atomic<bool> Offline;

// Only while Offline: tells the user that the database needs the Internet, in the UI language.
void ShowNoInternetNotice();

}  // namespace sv
