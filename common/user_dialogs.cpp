/*
 * Sends messages and questions to the installed dialogs, or to a default that needs no user. The
 * target is looked up at each call, so a change by SetUserDialogs counts from the next call on.
 * Only the pointer is kept: the installer owns the object and must keep it alive until it is
 * replaced and no call is still using it.
 */
#include "common/user_dialogs.h"

#include <atomic>

#include "common/app_state.h"
#include "common/debug_out.h"

namespace sv {
namespace {

class DebugOutDialogs final : public IUserDialogs {
 public:
  void ShowInfoBox(const std::string& text, bool) override { DebugOut(text); }
  DialogResult ShowYesNo(const std::string& text) override {
    DebugOut(text);
    return DialogResult::No;
  }
  DialogResult ShowYesNoCancel(const std::string& text) override {
    DebugOut(text);
    return DialogResult::Cancel;
  }
};

DebugOutDialogs g_defaultDialogs;
std::atomic<IUserDialogs*> g_dialogs{nullptr};

IUserDialogs& Dialogs() {
  // Pairs with the release in SetUserDialogs, so a thread that sees the pointer also sees the
  // finished object behind it.
  IUserDialogs* d = g_dialogs.load(std::memory_order_acquire);
  return d != nullptr ? *d : g_defaultDialogs;
}

constexpr LanguageTexts kNoInternet = {
    "You must be connected to the Internet in order to access our database",
    "Per accedere al nostro database è necessario essere connessi a Internet",
    "Debe estar conectado a Internet para acceder a nuestra base de datos",
    "Sie müssen mit dem Internet verbunden sein, um auf unsere Datenbank zugreifen zu können",
    "Vous devez être connecté à l'internet pour accéder à notre base de données",
};

}  // namespace

void SetUserDialogs(IUserDialogs* dialogs) { g_dialogs.store(dialogs, std::memory_order_release); }

void ShowInfoBox(const std::string& text, bool isError) { Dialogs().ShowInfoBox(text, isError); }
DialogResult ShowYesNo(const std::string& text) { return Dialogs().ShowYesNo(text); }
DialogResult ShowYesNoCancel(const std::string& text) { return Dialogs().ShowYesNoCancel(text); }

const char* TextForLanguage(const LanguageTexts& texts) {
  // Read once, so that the range check and the index use the same value even if another thread
  // changes the language in between.
  const int language = Language.load(std::memory_order_relaxed);
  return language >= 0 && language < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(language)]
                                                                      : texts[0];
}

void ShowNoInternetNotice() {
  if (Offline.load(std::memory_order_relaxed)) ShowInfoBox(TextForLanguage(kNoInternet), true);
}

}  // namespace sv
