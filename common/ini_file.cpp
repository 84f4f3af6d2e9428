/*
 * Parses INI text into ordered sections and values, answers lookups, and writes the result back as
 * text. Vectors keep the order, while hash maps from folded names to vector positions do the
 * finding; the two must change together. Loading from a file reads it whole and hands it to
 * LoadFromText, and the typed reads and writes are conversions around the stored strings. Find and
 * Obtain give access into the vectors, so what they return is valid only until sections are added
 * or removed.
 */
#include "common/ini_file.h"

#include "common/atomic_file.h"
#include "common/debug_out.h"
#include "common/number_text.h"
#include "common/read_file.h"

namespace sv {
namespace {

// Makes the key for both maps. Only A to Z change, so the bytes of UTF-8 letters outside ASCII
// stay as they are and still compare by case.
std::string Fold(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
bool HasLineBreakOrNul(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

// A name is written as it is read back: not empty, no blanks around it, no line break or NUL.
bool IsStorableName(std::string_view name) {
  return !name.empty() && Trim(name).size() == name.size() && !HasLineBreakOrNul(name);
}

// A value name starts its line, so these first characters would make it read as a header or a
// comment, and a "=" would end the name early. Section names are enclosed in brackets and need
// none of this.
bool IsStorableValueName(std::string_view name) {
  return IsStorableName(name) && name.find('=') == std::string_view::npos && name.front() != '[' &&
         name.front() != ';' && name.front() != '#';
}

}  // namespace

void TIniFile::Clear() {
  sections_.clear();
  index_.clear();
}

bool TIniFile::LoadFromText(std::string_view text) {
  Clear();
  loadError_.clear();
  // Clears what was parsed so far, so a refused text does not leave half its contents behind.
  auto refuse = [this](std::string reason) {
    Clear();
    DebugOut(reason);
    loadError_ = std::move(reason);
    return false;
  };
  if (text.size() > kMaxFileBytes)
    return refuse("INI text of " + std::to_string(text.size()) + " bytes is larger than " +
                  std::to_string(kMaxFileBytes) + " bytes");
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  size_t values = 0;
  // Points into sections_, which may reallocate when a section is added; it is set again from
  // Obtain at each named header, the only place where this loop adds one.
  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    // Trimmed on the left only, because blanks at the end belong to the value.
    const std::string_view line = TrimLeft(text.substr(pos, end - pos));
    pos = end;
    // Takes CR, LF or CR LF as one line end.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;

    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    const std::string_view whole = Trim(line);
    if (whole.size() >= 2 && whole.front() == '[' && whole.back() == ']') {
      const std::string_view name = Trim(whole.substr(1, whole.size() - 2));
      // Dropped before the name is checked, so that values under "[]" are skipped instead of
      // joining the section before it.
      current = nullptr;
      if (name.empty()) continue;  // its values are unreachable by name
      // A repeated header reopens its section and is accepted even when the limit is reached.
      if (!Find(name) && sections_.size() >= kMaxSections)
        return refuse("INI text has more than " + std::to_string(kMaxSections) + " sections");
      current = &Obtain(name);
      continue;
    }
    const size_t eq = line.find('=');
    if (current == nullptr || eq == std::string_view::npos) continue;
    const std::string_view name = Trim(line.substr(0, eq));
    // Tested ahead of the counter, so duplicates do not count towards kMaxValues, and ahead of
    // Put, which would replace the first text.
    if (name.empty() || current->index.count(Fold(name)) != 0) continue;  // the first one counts
    if (++values > kMaxValues) return refuse("INI text has more than " + std::to_string(kMaxValues) + " values");
    Put(*current, name, line.substr(eq + 1));
  }
  return true;
}

bool TIniFile::LoadFromFile(const std::string& path) {
  // Needed here as well, since a failed read returns before LoadFromText can clear the old
  // contents.
  Clear();
  std::string text, error;
  if (!ReadRegularFile(path, kMaxFileBytes, text, error)) {
    DebugOut(error);
    loadError_ = std::move(error);
    return false;
  }
  return LoadFromText(text);
}

std::string TIniFile::ToText() const {
  std::string out;
  for (const Section& s : sections_) {
    if (!out.empty()) out += '\n';
    out += '[';
    out += s.name;
    out += "]\n";
    for (const Value& v : s.values) {
      out += v.name;
      out += '=';
      out += v.text;
      out += '\n';
    }
  }
  return out;
}

bool TIniFile::SaveToFile(const std::string& path, std::string* reason) const {
  return WriteFileAtomically(path, ToText(), reason);
}

const TIniFile::Section* TIniFile::Find(std::string_view section) const {
  const auto it = index_.find(Fold(section));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

const TIniFile::Value* TIniFile::FindValue(std::string_view section, std::string_view name) const {
  const Section* s = Find(section);
  if (s == nullptr) return nullptr;
  const auto it = s->index.find(Fold(name));
  return it == s->index.end() ? nullptr : &s->values[it->second];
}

TIniFile::Section& TIniFile::Obtain(std::string_view section) {
  // The size taken before the push is the position the new section will get. A known name keeps
  // its position and its first spelling.
  const auto [it, added] = index_.try_emplace(Fold(section), sections_.size());
  if (added) sections_.push_back(Section{std::string(section), {}, {}});
  return sections_[it->second];
}

void TIniFile::Put(Section& s, std::string_view name, std::string_view text) {
  const auto [it, added] = s.index.try_emplace(Fold(name), s.values.size());
  if (added)
    s.values.push_back(Value{std::string(name), std::string(text)});
  else
    s.values[it->second].text = text;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view name, std::string_view def) const {
  const Value* v = FindValue(section, name);
  return std::string(v != nullptr ? std::string_view(v->text) : def);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view name, int32_t def) const {
  const Value* v = FindValue(section, name);
  // The default also covers a value that is present but does not parse as an integer; ReadBool
  // inherits this.
  return v != nullptr ? TryStrToInt(v->text).value_or(def) : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view name, bool def) const {
  return ReadInteger(section, name, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view name, double def) const {
  const Value* v = FindValue(section, name);
  return v != nullptr ? TryStrToDoubleAnySep(v->text).value_or(def) : def;
}

bool TIniFile::WriteString(std::string_view section, std::string_view name, std::string_view value) {
  // All checks come before Obtain, so a refused write does not leave a new empty section behind.
  if (!IsStorableName(section) || !IsStorableValueName(name) || HasLineBreakOrNul(value)) {
    DebugOutFmt("INI value [%.*s] %.*s not written: the name or value cannot be stored",
                static_cast<int>(section.size()), section.data(), static_cast<int>(name.size()), name.data());
    return false;
  }
  Put(Obtain(section), name, value);
  return true;
}

bool TIniFile::WriteInteger(std::string_view section, std::string_view name, int32_t value) {
  return WriteString(section, name, std::to_string(value));
}

bool TIniFile::WriteBool(std::string_view section, std::string_view name, bool value) {
  return WriteString(section, name, value ? "1" : "0");
}

bool TIniFile::WriteFloat(std::string_view section, std::string_view name, double value) {
  return WriteString(section, name, FloatToStrUser(value));
}

bool TIniFile::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

bool TIniFile::ValueExists(std::string_view section, std::string_view name) const {
  return FindValue(section, name) != nullptr;
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> names;
  // A missing section and one without values both give an empty list; SectionExists tells them
  // apart.
  if (const Section* s = Find(section))
    for (const Value& v : s->values) names.push_back(v.name);
  return names;
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> values;
  if (const Section* s = Find(section))
    for (const Value& v : s->values) values.emplace_back(v.name, v.text);
  return values;
}

void TIniFile::EraseSection(std::string_view section) {
  const auto it = index_.find(Fold(section));
  if (it == index_.end()) return;
  const size_t gone = it->second;
  index_.erase(it);
  sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(gone));
  // Positions behind the gap move down by one, matching the vector: after erasing 1 of four
  // sections, 2 becomes 1 and 3 becomes 2, while 0 stays.
  for (auto& [key, position] : index_)
    if (position > gone) --position;
}

// Removing the last value leaves the section in place, and ToText still writes its header.
void TIniFile::DeleteKey(std::string_view section, std::string_view name) {
  const auto sit = index_.find(Fold(section));
  if (sit == index_.end()) return;
  Section& s = sections_[sit->second];
  const auto it = s.index.find(Fold(name));
  if (it == s.index.end()) return;
  const size_t gone = it->second;
  s.index.erase(it);
  s.values.erase(s.values.begin() + static_cast<std::ptrdiff_t>(gone));
  for (auto& [key, position] : s.index)
    if (position > gone) --position;
}

}  // namespace sv
