// The program's code (program/, browser/ and app/, their tests aside) includes of the engine only
// its public face (program/engine_face.txt).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/testsupport/test_support.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEngineFolders[] = {"common/", "platform/", "song/", "soundfont/", "synth/", "libs/"};
constexpr const char* kProgramFolders[] = {"program", "browser", "app"};

struct TInclude {
  std::string File;  // relative to the project's root
  int Line = 0;
  std::string Header;
};

// compare() clips the length to what s holds, so a header shorter than the prefix is merely
// unequal and nothing is thrown.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool IsEngineHeader(const std::string& header) {
  for (const char* folder : kEngineFolders)
    if (StartsWith(header, folder)) return true;
  return false;
}

// The face's entries: headers, and folders (ending in "/").
std::vector<std::string> ReadFace() {
  // A "#" starts a comment only in the first column. Empty lines are dropped here, which InFace
  // relies on when it takes back() of an entry.
  std::istringstream text(test::ReadWholeFile(test::SourceDir() / "program" / "engine_face.txt"));
  std::vector<std::string> entries;
  for (std::string line; std::getline(text, line);)
    if (!line.empty() && line[0] != '#') entries.push_back(line);
  return entries;
}

// An entry "song/" admits "song/a/b.h", while an entry "song/a.h" admits that one header alone.
bool InFace(const std::vector<std::string>& face, const std::string& header) {
  for (const std::string& entry : face)
    if (entry == header || (entry.back() == '/' && StartsWith(header, entry))) return true;
  return false;
}

std::vector<TInclude> EngineIncludesOfTheProgram() {
  const fs::path top = test::SourceDir();
  // Only the quoted form is matched, with blanks allowed around the "#"; includes in angle
  // brackets are not looked at.
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<TInclude> found;
  for (const char* folder : kProgramFolders) {
    for (auto it = fs::recursive_directory_iterator(top / folder); it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && it->path().filename() == "tests") {
        // This must come before the iterator's next step, which would otherwise descend into the
        // folder. It holds for a "tests" folder at any depth.
        it.disable_recursion_pending();
        continue;
      }
      const std::string ext = it->path().extension().string();
      if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(it->path());
      int line = 0;
      std::smatch m;
      for (std::string text; std::getline(in, text);) {
        ++line;
        // m points into text, so the header is copied into found before the next line overwrites
        // it.
        if (std::regex_search(text, m, include) && IsEngineHeader(m[1]))
          found.push_back({fs::relative(it->path(), top).string(), line, m[1]});
      }
    }
  }
  return found;
}

TEST(EngineFace, TheProgramIncludesOnlyThePublicFaceOfTheEngine) {
  const std::vector<std::string> face = ReadFace();
  // With an empty face the loop below would report each include; this stops at the real cause.
  ASSERT_FALSE(face.empty());
  const std::vector<TInclude> includes = EngineIncludesOfTheProgram();
  // Without includes the loop would check nothing and the test would pass.
  ASSERT_FALSE(includes.empty()) << "no program sources under " << test::SourceDir();
  for (const TInclude& i : includes)
    EXPECT_TRUE(InFace(face, i.Header))
        << i.File << ":" << i.Line << " includes " << i.Header << ", which is not part of the engine's public face";
}

}  // namespace
}  // namespace sv
