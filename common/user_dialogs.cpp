#include "common/user_dialogs.h"

#include <array>
#include <mutex>

#include "common/debug_out.h"

namespace sv {

std::atomic<int> Language{0};
std::atomic<bool> Offline{false};

namespace {

class DebugOutputDialogs : public IUserDialogs {
 public:
  void ShowInfoBox(const std::string& text, bool isError) override {
    DebugOut((isError ? "Error: " : "Information: ") + text);
  }
  TDialogResult ShowYesNo(const std::string& text) override {
    DebugOut("Question (answered No): " + text);
    return TDialogResult::No;
  }
  TDialogResult ShowYesNoCancel(const std::string& text) override {
    DebugOut("Question (answered Cancel): " + text);
    return TDialogResult::Cancel;
  }
};

std::mutex g_mutex;
std::shared_ptr<IUserDialogs> g_dialogs;

std::shared_ptr<IUserDialogs> Current() {
  std::lock_guard lock(g_mutex);
  if (!g_dialogs) g_dialogs = std::make_shared<DebugOutputDialogs>();
  return g_dialogs;
}

}  // namespace

std::shared_ptr<IUserDialogs> SetUserDialogs(std::shared_ptr<IUserDialogs> dialogs) {
  std::lock_guard lock(g_mutex);
  auto previous = std::move(g_dialogs);
  g_dialogs = std::move(dialogs);
  return previous;
}

void ShowInfoBox(const std::string& text, bool isError) { Current()->ShowInfoBox(text, isError); }
TDialogResult ShowYesNo(const std::string& text) { return Current()->ShowYesNo(text); }
TDialogResult ShowYesNoCancel(const std::string& text) { return Current()->ShowYesNoCancel(text); }

void ShowNoInternetNotice() {
  if (!Offline) return;
  static const std::array<const char*, 5> kTexts = {
      "You must be connected to the Internet in order to access our database",
      "Per accedere al nostro database \xC3\xA8 necessario essere connessi a Internet",
      "Debe estar conectado a Internet para acceder a nuestra base de datos",
      "Sie m\xC3\xBCssen mit dem Internet verbunden sein, um auf unsere Datenbank zugreifen zu k\xC3\xB6nnen",
      "Vous devez \xC3\xAAtre connect\xC3\xA9 \xC3\xA0 l'internet pour acc\xC3\xA9" "der \xC3\xA0 notre base de donn\xC3\xA9" "es"};
  const int lang = Language;
  ShowInfoBox(kTexts[lang >= 1 && lang <= 4 ? static_cast<size_t>(lang) : 0], true);
}

}  // namespace sv
