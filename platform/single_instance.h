#pragma once
// The single-instance marker: a lock file in the user's runtime folder, held with flock by the
// live process. A file left behind by a process that died is not locked and counts as free.
// Only the object that holds the lock releases it (the lock lives in its open file description).
#include <string>

namespace sv {

class SingleInstanceMarker {
 public:
  static constexpr const char* kFileName = "SonavellHandle.lock";

  // folder: where the lock file lives; empty takes RuntimeFolder().
  explicit SingleInstanceMarker(std::string folder = {});
  ~SingleInstanceMarker();  // releases when held
  SingleInstanceMarker(const SingleInstanceMarker&) = delete;
  SingleInstanceMarker& operator=(const SingleInstanceMarker&) = delete;

  // Takes the marker; true when this object holds it afterwards, false when another live
  // holder has it or the marker cannot be used (then Problem() says why).
  bool Acquire();
  // Why the marker cannot be taken (no private runtime folder, a link or a folder in place of the
  // lock file, ...); empty when it can be, or only another holder has it.
  const std::string& Problem() const { return problem_; }
  // What stands where the lock file belongs, when that is why the marker cannot be taken.
  enum class TInPlace { Nothing, Link, Folder, OtherKind };
  TInPlace InPlace() const { return inPlace_; }
  // Whether another holder has the marker now (this object's own hold does not count).
  bool HeldByOther() const;
  // Removes the lock file and drops the lock; nothing when this object does not hold it.
  void Release();
  bool Held() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  // $XDG_RUNTIME_DIR when it is an absolute folder of ours, else a private folder under /tmp
  // (created 0700, checked to be ours and closed to others); empty when neither can be had (why
  // in `why` when given).
  static std::string RuntimeFolder(std::string* why = nullptr);

 private:
  friend bool IsAlreadyRunning(SingleInstanceMarker& marker);
  std::string path_;
  std::string problem_;
  TInPlace inPlace_ = TInPlace::Nothing;
  int fd_ = -1;
};

// The program-wide marker in the runtime folder.
SingleInstanceMarker& ProgramInstanceMarker();

// True, after showing "Program is already running..." in the UI language through ShowInfoBox,
// when another live instance holds the marker; otherwise the marker is taken for this process,
// unless it cannot be used (marker.Problem() says why; the caller tells the user).
bool IsAlreadyRunning(SingleInstanceMarker& marker);
bool IsAlreadyRunning();

}  // namespace sv
