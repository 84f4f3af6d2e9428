/*
 * Checks the marker that keeps a second instance of the program from running: a lock file in a
 * given folder, held through flock. Markers on the same folder compete for it, within one process
 * or across a fork. IsAlreadyRunning builds on that: it tells the user when another marker holds
 * the lock and otherwise tries to take it. Language and the dialogs are global, so the tests that
 * change them set them back at their end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "common/app_state.h"
#include "common/testsupport/test_support.h"
#include "common/user_dialogs.h"
#include "platform/single_instance.h"

namespace sv {
namespace fs = std::filesystem;
namespace {

// Takes the place of the user's dialogs and keeps the text of each information box, so that tests
// can compare and count them.
struct InfoRecorder final : IUserDialogs {
  std::vector<std::string> texts;
  void ShowInfoBox(const std::string& text, bool isError) override {
    EXPECT_FALSE(isError);
    texts.push_back(text);
  }
  DialogResult ShowYesNo(const std::string&) override { return DialogResult::No; }
  DialogResult ShowYesNoCancel(const std::string&) override { return DialogResult::Cancel; }
};

}  // namespace

// flock locks belong to open file descriptions, so two markers in one process conflict as two
// processes would.
TEST(SingleInstance, OneHolderAndOnlyItReleases) {
  test::TempDir dir;
  SingleInstanceMarker first(dir.Path().string()), second(dir.Path().string());
  ASSERT_TRUE(first.Acquire());
  EXPECT_TRUE(first.Acquire());  // holding already
  EXPECT_FALSE(second.Acquire());
  EXPECT_TRUE(second.HeldByOther());
  EXPECT_FALSE(first.HeldByOther());

  second.Release();  // not the owner: nothing happens
  // If a marker that holds nothing removed the file, another could lock a new file of the same
  // name while the first still held the old one.
  EXPECT_TRUE(fs::exists(first.Path()));
  EXPECT_FALSE(second.Acquire());

  first.Release();
  EXPECT_FALSE(fs::exists(first.Path()));
  EXPECT_FALSE(second.HeldByOther());
  EXPECT_TRUE(second.Acquire());
}

TEST(SingleInstance, AFileLeftByADeadProcessIsFree) {
  test::TempDir dir;
  SingleInstanceMarker marker(dir.Path().string());
  // ready carries the child's result to the parent; hold keeps the child alive until the parent
  // closes the write end. The child closes its own copy of that end, as its read would otherwise
  // never see the end of the pipe.
  int ready[2], hold[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::close(hold[1]);
    // Made after the fork, so the locked file description belongs to the child alone; a shared one
    // would keep the lock alive in the parent.
    SingleInstanceMarker own(dir.Path().string());
    const char ok = own.Acquire() ? '1' : '0';
    (void)!::write(ready[1], &ok, 1);
    char c;
    (void)!::read(hold[0], &c, 1);  // until the parent closes its end
    ::_exit(0);                     // dies holding: no release, the file stays
  }
  ::close(ready[1]);
  ::close(hold[0]);
  char ok = 0;
  // Blocks until the child has tried to lock, so the checks below do not race with it.
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, '1');
  EXPECT_TRUE(marker.HeldByOther());
  EXPECT_FALSE(marker.Acquire());

  ::close(hold[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  // The kernel dropped the lock when the child ended, but the file is still there: the lock
  // decides, not the presence of the file.
  EXPECT_TRUE(fs::exists(marker.Path()));
  EXPECT_FALSE(marker.HeldByOther());
  EXPECT_TRUE(marker.Acquire());
}

TEST(SingleInstance, IsAlreadyRunningTellsTheUserInTheirLanguage) {
  test::TempDir dir;
  InfoRecorder dialogs;
  SetUserDialogs(&dialogs);
  // 3 is German, the language of the text expected below.
  Language = 3;
  SingleInstanceMarker running(dir.Path().string()), starting(dir.Path().string());
  ASSERT_TRUE(running.Acquire());
  EXPECT_TRUE(IsAlreadyRunning(starting));
  EXPECT_EQ(dialogs.texts, std::vector<std::string>{"Programm läuft bereits, diese Instanz wird beendet"});

  running.Release();
  EXPECT_FALSE(IsAlreadyRunning(starting));
  // IsAlreadyRunning has taken the free marker itself, so the caller need not acquire it again.
  EXPECT_TRUE(starting.Held());
  EXPECT_EQ(dialogs.texts.size(), 1u);
  Language = 0;
  SetUserDialogs(nullptr);
}

// Something other than a lock file in its place: the marker is not taken, nobody is said to run,
// and Problem() names the file and the reason (the program tells it and does not start).
TEST(SingleInstance, ALinkOrAFolderInPlaceOfTheLockFileIsAProblem) {
  using In = SingleInstanceMarker::TInPlace;
  struct Case {
    const char* name;
    // Puts the obstacle at the marker's path, after the marker is constructed and before it first
    // tries to lock.
    std::function<void(const fs::path&)> make;
    In inPlace;
    const char* says;  // what the problem says stands there
  };
  const Case cases[] = {
      {"link to a file", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "target", p); }, In::Link,
       "is a link, not a file"},
      {"dangling link", [](const fs::path& p) { fs::create_symlink("/nonexistent/lock", p); }, In::Link,
       "is a link, not a file"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, In::Folder, "is a folder, not a file"},
  };
  for (const Case& k : cases) {
    test::TempDir dir;
    InfoRecorder dialogs;
    SetUserDialogs(&dialogs);
    test::WriteWholeFile(dir.Path() / "target", "");
    SingleInstanceMarker marker(dir.Path().string());
    k.make(marker.Path());
    // False here does not mean that the marker was taken; only Held() and Problem() tell this case
    // from a normal start.
    EXPECT_FALSE(IsAlreadyRunning(marker)) << k.name;
    EXPECT_FALSE(marker.Held()) << k.name;
    EXPECT_TRUE(dialogs.texts.empty()) << k.name;
    EXPECT_NE(marker.Problem().find(marker.Path()), std::string::npos) << k.name << ": " << marker.Problem();
    EXPECT_EQ(marker.InPlace(), k.inPlace) << k.name;
    EXPECT_NE(marker.Problem().find(k.says), std::string::npos) << k.name << ": " << marker.Problem();
    // ELOOP is what opening a link with O_NOFOLLOW reports; its system text speaks of too many
    // links, which would not tell the user what is in the way.
    EXPECT_EQ(marker.Problem().find(std::strerror(ELOOP)), std::string::npos) << k.name << ": " << marker.Problem();
    SetUserDialogs(nullptr);
  }
  test::TempDir dir;
  SingleInstanceMarker free(dir.Path().string());
  // The counterpart: with nothing in the way the marker is held and no problem is left.
  EXPECT_FALSE(IsAlreadyRunning(free));
  EXPECT_TRUE(free.Held() && free.Problem().empty() && free.InPlace() == In::Nothing);
}

TEST(SingleInstance, RuntimeFolderIsPrivate) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Copied because setenv may invalidate the pointer; old itself is only compared with null
  // afterwards.
  const std::string saved = old != nullptr ? old : "";
  test::TempDir dir;
  ::setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  EXPECT_EQ(SingleInstanceMarker::RuntimeFolder(), dir.Path().string());
  ::setenv("XDG_RUNTIME_DIR", "relative/run", 1);
  const std::string fallback = SingleInstanceMarker::RuntimeFolder();
  EXPECT_EQ(fallback, "/tmp/sonavell-" + std::to_string(::geteuid()));
  struct stat st {};
  // lstat looks at the entry itself, so a link at this path would show its own mode, 0777 on
  // Linux, and fail the check.
  ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  old != nullptr ? ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace sv
