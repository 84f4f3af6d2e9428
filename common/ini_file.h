#pragma once
// INI text held in memory: the settings file and the arrangement files.
// Section and value names compare without regard to ASCII letter case; sections and values keep
// the order in which they were read or first written; a value is kept byte for byte as it stands
// after the first "=" of its line (blanks and further "=" included). Comment lines (";" or "#")
// and blank lines are skipped on reading and not written back. Not thread-safe.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sv {

class TIniFile {
 public:
  // Limits against hostile files: a larger file, or more sections or values, is not loaded.
  static constexpr size_t kMaxFileBytes = size_t{256} << 20;
  static constexpr size_t kMaxSections = 100000;
  static constexpr size_t kMaxValues = 4000000;  // over all sections

  // Replaces the contents with the file's; false (contents empty, reason in the debug output and
  // in LoadError) when the file is missing, not a regular file, unreadable or beyond the limits.
  bool LoadFromFile(const std::string& path);
  const std::string& LoadError() const { return loadError_; }
  // Replaces the contents with the text's; false (contents empty, the reason in LoadError) beyond
  // the limits.
  bool LoadFromText(std::string_view text);
  std::string ToText() const;
  // Writes the whole text atomically; the old file stays when that fails (the system's reason in
  // *reason when given).
  bool SaveToFile(const std::string& path, std::string* reason = nullptr) const;
  void Clear();

  std::string ReadString(std::string_view section, std::string_view name, std::string_view def) const;
  int32_t ReadInteger(std::string_view section, std::string_view name, int32_t def) const;
  // Any integer: nonzero is true.
  bool ReadBool(std::string_view section, std::string_view name, bool def) const;
  // "." or the user's decimal separator.
  double ReadFloat(std::string_view section, std::string_view name, double def) const;

  // Writes create the section and the value when missing. A name or value that could not be read
  // back as written (line breaks, NUL, "=" or a leading "[", ";", "#" in a value name, blanks
  // around a name, an empty name) is refused: false, nothing changed.
  bool WriteString(std::string_view section, std::string_view name, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view name, int32_t value);
  bool WriteBool(std::string_view section, std::string_view name, bool value);  // "1" / "0"
  bool WriteFloat(std::string_view section, std::string_view name, double value);  // user's separator

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view name) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(std::string_view section) const;  // the value names
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view name);

 private:
  struct Value {
    std::string name;
    std::string text;
  };
  struct Section {
    std::string name;
    std::vector<Value> values;
    std::unordered_map<std::string, size_t> index;  // folded name -> position in values
  };

  const Section* Find(std::string_view section) const;
  const Value* FindValue(std::string_view section, std::string_view name) const;
  Section& Obtain(std::string_view section);
  // Adds the value, or replaces its text when the name exists (keeping the stored spelling).
  static void Put(Section& s, std::string_view name, std::string_view text);

  std::vector<Section> sections_;
  std::string loadError_;
  std::unordered_map<std::string, size_t> index_;  // folded section name -> position
};

}  // namespace sv
