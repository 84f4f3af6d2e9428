/*
 * Builds a one-file zip in memory and unpacks zips from disk, both through libzip.
 * UnpackZipChecked works in three phases: CheckEntries compares the whole archive with the limits
 * and the disk and fills a list of entries without writing; TUnpackWork then makes the folders and
 * writes each file under a temporary name; Commit renames these last. A failure returns early, and
 * the destructor of TUnpackWork clears up what is still on its lists. The order matters, since the
 * writing relies on the names and types checked before.
 */
#include "app/zip_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "common/debug_out.h"

namespace sv {
namespace {

// Closes an archive without writing changes back, which is enough for the read-only archives that
// TZip holds.
struct TZipDiscard {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using TZip = std::unique_ptr<zip_t, TZipDiscard>;

struct TZipFileClose {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

TZip OpenForReading(const std::string& path) {
  int error = 0;
  TZip z(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!z) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    DebugOutFmt("Zip %s: %s", path.c_str(), zip_error_strerror(&e));
    zip_error_fini(&e);
  }
  return z;
}

// The parts are views into name, which must outlive them. Empty parts are kept, so "a//b" gives
// "a", "" and "b", and ZipEntryNameAllowed can refuse the middle one.
std::vector<std::string_view> Parts(std::string_view name) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    parts.push_back(name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// An entry as it will be written.
struct TEntry {
  zip_uint64_t index = 0;
  std::string name;  // without the final "/" of a folder
  bool folder = false;
  uint64_t size = 0;
  // Becomes 0644 or 0755 and nothing else: other permission bits of the archive, such as setuid,
  // are dropped.
  mode_t mode = 0644;
};

bool Refuse(const std::string& zipPath, const std::string& name, const char* why) {
  DebugOutFmt("Zip %s: entry \"%s\" refused: %s", zipPath.c_str(), name.c_str(), why);
  return false;
}

// What lies at path on disk, links not followed: 0 when nothing does.
mode_t TypeOnDisk(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

bool CheckEntries(zip_t* z, const std::string& zipPath, const std::string& folder, const TUnpackLimits& limits,
                  std::vector<TEntry>& entries) {
  const zip_int64_t count = zip_get_num_entries(z, 0);
  if (count < 0 || static_cast<uint64_t>(count) > limits.MaxEntries) {
    DebugOutFmt("Zip %s: %lld entries", zipPath.c_str(), static_cast<long long>(count));
    return false;
  }
  // A folder may be implied by a path and named once as well: "a/b.txt" puts "a" into folders, a
  // later "a/" goes into namedFolders and passes, a second "a/" is refused.
  std::set<std::string> files, folders, namedFolders;  // folders: also those on the way
  uint64_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
      return Refuse(zipPath, std::to_string(i), "unreadable");
    const std::string raw = st.name;
    if (!ZipEntryNameAllowed(raw)) return Refuse(zipPath, raw, "its name leaves the folder");
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return Refuse(zipPath, raw, "encrypted");
    TEntry e;
    e.index = i;
    e.folder = raw.back() == '/';
    e.name = e.folder ? raw.substr(0, raw.size() - 1) : raw;
    e.size = st.size;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // For Unix archives the upper 16 bits hold the file mode: 0x81ED0000 gives octal 100755, a
    // regular file with execute bits, so e.mode becomes 0755. The type can also mark a folder
    // whose name lacks the final "/".
    if (zip_file_get_external_attributes(z, i, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
      const mode_t unixMode = attributes >> 16;
      const mode_t type = unixMode & S_IFMT;
      if (type != 0 && type != S_IFREG && type != S_IFDIR) return Refuse(zipPath, raw, "a link or special file");
      if (type == S_IFDIR) e.folder = true;
      if (unixMode & 0111) e.mode = 0755;
    }
    if (e.folder && e.size != 0) return Refuse(zipPath, raw, "a folder with contents");
    total += e.size;
    if (total > limits.MaxTotalBytes) return Refuse(zipPath, raw, "the archive unpacks too large");
    // Every folder on the way; no name both a file and a folder, none twice.
    const auto parts = Parts(e.name);
    std::string path;
    for (size_t p = 0; p + 1 < parts.size(); ++p) {
      path += (p ? "/" : "") + std::string(parts[p]);
      if (files.count(path)) return Refuse(zipPath, raw, "below a file of the archive");
      folders.insert(path);
    }
    // A file clashes with a file of the same name or with any folder seen so far, even one only
    // implied; a folder clashes with a file or with an earlier entry naming it.
    const bool taken = files.count(e.name) || (e.folder ? !namedFolders.insert(e.name).second : folders.count(e.name) > 0);
    if (taken) return Refuse(zipPath, raw, "a duplicate");
    (e.folder ? folders : files).insert(e.name);
    // On disk: only real folders on the way, no folder where the file goes.
    std::string onDisk = folder;
    for (size_t p = 0; p < parts.size(); ++p) {
      onDisk += "/" + std::string(parts[p]);
      const mode_t type = TypeOnDisk(onDisk);
      const bool last = p + 1 == parts.size();
      // A link is accepted only in the place of the file itself, because rename replaces the link
      // and does not follow it. On the way to the target, or where a folder goes, it would lead
      // the writing elsewhere.
      if (type == S_IFLNK && !(last && !e.folder)) return Refuse(zipPath, raw, "a link on disk lies on its way");
      if (type != 0 && type != S_IFDIR && (!last || e.folder)) return Refuse(zipPath, raw, "a file on disk lies on its way");
      if (last && !e.folder && type == S_IFDIR) return Refuse(zipPath, raw, "a folder on disk has its name");
    }
    entries.push_back(std::move(e));
  }
  return true;
}

// The temporary files and folders of one unpacking; what is left of them goes when it fails.
class TUnpackWork {
 public:
  // Files go first and folders in reverse order of making, as rmdir removes only empty ones. After
  // a complete Commit both lists are empty and nothing is removed.
  ~TUnpackWork() {
    for (const auto& [temp, target] : written_) ::unlink(temp.c_str());
    for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it) ::rmdir(it->c_str());
  }

  // Only folders made here are recorded, so clearing up leaves those that were there before. mkdir
  // makes one level, so callers must go from the outermost folder inwards.
  bool MakeFolder(const std::string& path) {
    if (TypeOnDisk(path) == S_IFDIR) return true;
    if (::mkdir(path.c_str(), 0755) != 0) {
      DebugOutFmt("Cannot create %s: %s", path.c_str(), std::strerror(errno));
      return false;
    }
    madeFolders_.push_back(path);
    return true;
  }

  bool WriteEntry(zip_t* z, const TEntry& e, const std::string& target) {
    const size_t slash = target.rfind('/');
    // "/d/x.txt" gives "/d/.x.txt.XXXXXX", whose X's mkstemp replaces. In the target's own folder
    // the later rename stays within one file system.
    std::string temp = target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
      DebugOutFmt("Cannot create a temporary file beside %s: %s", target.c_str(), std::strerror(errno));
      return false;
    }
    // Recorded before copying, so that a half-written file is removed as well.
    written_.emplace_back(temp, target);
    // mkstemp creates the file for its owner only, hence the fchmod; fsync puts the data on disk
    // before the rename can make it visible under the target's name.
    const bool ok = CopyEntry(z, e, fd) && ::fchmod(fd, e.mode) == 0 && ::fsync(fd) == 0;
    // close comes first in the condition so that the descriptor is released even when the copy
    // failed.
    if (::close(fd) != 0 || !ok) {
      DebugOutFmt("Cannot write %s", target.c_str());
      return false;
    }
    return true;
  }

  // Renames every temporary file over its target; the rest stay temporaries when one fails.
  bool Commit() {
    while (!written_.empty()) {
      const auto& [temp, target] = written_.front();
      if (::rename(temp.c_str(), target.c_str()) != 0) {
        DebugOutFmt("Cannot rename over %s: %s", target.c_str(), std::strerror(errno));
        return false;
      }
      // Taken off the list only once renamed, so the destructor unlinks just the remaining
      // temporaries. The references temp and target end here.
      written_.erase(written_.begin());
    }
    madeFolders_.clear();
    return true;
  }

 private:
  // Copies exactly e.size bytes: an entry that unpacks to more or fewer than its stated size
  // fails.
  static bool CopyEntry(zip_t* z, const TEntry& e, int fd) {
    std::unique_ptr<zip_file_t, TZipFileClose> in(zip_fopen_index(z, e.index, 0));
    if (!in) return false;
    std::array<char, 65536> buffer;
    uint64_t copied = 0;
    for (;;) {
      const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
      if (n < 0) return false;  // also a wrong checksum
      if (n == 0) break;
      copied += static_cast<uint64_t>(n);
      if (copied > e.size) return false;
      // write may take only part of the buffer, so the rest is offered again from where it
      // stopped.
      for (zip_int64_t done = 0; done < n;) {
        const ssize_t w = ::write(fd, buffer.data() + done, static_cast<size_t>(n - done));
        if (w <= 0) return false;
        done += w;
      }
    }
    return copied == e.size;
  }

  std::vector<std::pair<std::string, std::string>> written_;  // temporary file, target
  std::vector<std::string> madeFolders_;
};

}  // namespace

bool ZipEntryNameAllowed(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  // Takes off just one "/": "a/b/" passes, while "a//" becomes "a/", whose empty last part is
  // refused.
  if (name.back() == '/') name.remove_suffix(1);
  for (std::string_view part : Parts(name))
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

std::optional<std::string> ZipOfOneFile(const std::string& entryName, std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* archive = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (archive == nullptr) {
    zip_error_fini(&error);
    return std::nullopt;
  }
  std::optional<std::string> result;
  zip_source_keep(archive);  // it outlives the zip_t that writes into it
  if (zip_t* z = zip_open_from_source(archive, ZIP_TRUNCATE, &error); z != nullptr) {
    // The 0 leaves the bytes with the caller; libzip reads them only in zip_close, so they must
    // stay valid until then.
    zip_source_t* data = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = data != nullptr ? zip_file_add(z, entryName.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    // A successful zip_file_add takes over the source; after a failure it is still ours to free.
    if (index < 0) zip_source_free(data);
    // zip_close does the compressing and frees z when it succeeds. When it fails z is still open,
    // so the else branch must discard it.
    if (index >= 0 && zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) == 0 &&
        zip_close(z) == 0) {
      zip_stat_t st;
      zip_stat_init(&st);
      if (zip_source_stat(archive, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(archive) == 0) {
        std::string out(st.size, '\0');
        if (zip_source_read(archive, out.data(), out.size()) == static_cast<zip_int64_t>(out.size())) result = std::move(out);
        zip_source_close(archive);
      }
    } else {
      DebugOutFmt("Zip: %s", zip_strerror(z));
      zip_discard(z);
    }
  }
  zip_source_free(archive);
  zip_error_fini(&error);
  return result;
}

bool ZipHoldsFile(const std::string& zipPath, const std::string& name) {
  TZip z = OpenForReading(zipPath);
  if (!z) return false;
  const zip_int64_t i = zip_name_locate(z.get(), name.c_str(), 0);
  // A name ending in "/" can match a folder entry, which does not count as a file.
  return i >= 0 && name.back() != '/';
}

bool UnpackZipChecked(const std::string& zipPath, const std::string& folder, const TUnpackLimits& limits) {
  TZip z = OpenForReading(zipPath);
  if (!z) return false;
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::vector<TEntry> entries;
  if (!CheckEntries(z.get(), zipPath, base, limits, entries)) return false;
  // Declared after z, so it is destroyed first, on each return from here on.
  TUnpackWork work;
  for (const TEntry& e : entries) {
    // The folders on the way, then the file.
    std::string path = base;
    const auto parts = Parts(e.name);
    // For a file the last part is left out: "a/b/c.txt" makes "a" and "a/b". For a folder entry
    // "a/b" both parts are made.
    for (size_t p = 0; p + (e.folder ? 0 : 1) < parts.size(); ++p) {
      path += "/" + std::string(parts[p]);
      if (!work.MakeFolder(path)) return false;
    }
    if (!e.folder && !work.WriteEntry(z.get(), e, base + "/" + e.name)) return false;
  }
  return work.Commit();
}

}  // namespace sv
