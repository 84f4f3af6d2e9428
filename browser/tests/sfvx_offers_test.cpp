// The offers file of the download server, the names and addresses of downloads, and the checks a
// reply and its bytes must pass.
#include "browser/sfvx_offers.h"

#include <gtest/gtest.h>

#include "common/ini_file.h"
#include "common/testsupport/test_support.h"

namespace sv {
namespace {

constexpr const char* kGuid = "{0A1B2C3D-1111-4222-8333-444444444444}";
// SHA-256 of "abc".
constexpr const char* kAbcSha = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// A text that does not parse marks the test as failed but still returns offers, because
// ASSERT_TRUE needs a function returning void.
TSFVXOffers Read(const std::string& text) {
  TIniFile ini;
  EXPECT_TRUE(ini.LoadFromText(text));
  return ReadSFVXOffers(ini);
}

// Size and checksum are strings so that a test can pass negative, huge or truncated values;
// Version is fixed at 3, the number the first test expects back.
std::string Offer(const std::string& section, const std::string& name, const std::string& guid,
                  const std::string& size, const std::string& sha) {
  return "[" + section + "]\nName=" + name + "\nGUID=" + guid + "\nVersion=3\nSize=" + size + "\nSHA256=" + sha + "\n";
}

TEST(SFVXOffers, ServerAndOffersAreReadInOrder) {
  const TSFVXOffers o = Read("[Server]\nBase=https://dl.example.org/files\nWeb1=https://shop.example.org/\n"
                             "Web2=http://plain.example.org/\n" +
                             Offer("piano", "My Piano Set", kGuid, "123456", std::string(64, 'A')) +
                             Offer("strings", "Strings.SFVX", "0A1B2C3D-1111-4222-8333-555555555555", "20000", kAbcSha));
  EXPECT_EQ(o.Base, "https://dl.example.org/files/");
  EXPECT_EQ(o.Web1, "https://shop.example.org/");
  EXPECT_EQ(o.Web2, "");  // not https
  ASSERT_EQ(o.Files.size(), 2u);
  EXPECT_EQ(o.Files[0].name, "My Piano Set");
  EXPECT_EQ(o.Files[0].FileName, "My_Piano_Set.sfvx");
  EXPECT_EQ(o.Files[0].GUID, kGuid);
  EXPECT_EQ(o.Files[0].Version, 3);
  EXPECT_EQ(o.Files[0].Size, 123456u);
  // The checksum went in as 64 capital letters and comes back in lower case, the form kAbcSha has
  // too.
  EXPECT_EQ(o.Files[0].Sha256, std::string(64, 'a'));
  EXPECT_EQ(o.Files[1].FileName, "Strings.SFVX");
  EXPECT_EQ(o.Files[1].GUID, "{0A1B2C3D-1111-4222-8333-555555555555}");  // braces added
}

// Sections a to g each spoil one field, so an offer that slips through points to one rule: a path
// in the name, a malformed GUID, a size under 10000, negative or huge, a short checksum. Section h
// has exactly 10000, which is still accepted.
TEST(SFVXOffers, BrokenOffersAndAnHttpBaseAreLeftOut) {
  const std::string good = std::string(64, 'b');
  const TSFVXOffers o = Read("[Server]\nBase=http://dl.example.org/\n" + Offer("a", "../x", kGuid, "20000", good) +
                             Offer("b", "a/b", kGuid, "20000", good) + Offer("c", "Good", "not-a-guid", "20000", good) +
                             Offer("d", "Good", kGuid, "9999", good) + Offer("e", "Good", kGuid, "-5", good) +
                             Offer("f", "Good", kGuid, "99999999999999", good) + Offer("g", "Good", kGuid, "20000", "abc") +
                             Offer("h", "Kept", kGuid, "10000", good));
  // The refused base does not take the offers with it: h is still listed.
  EXPECT_EQ(o.Base, "");
  ASSERT_EQ(o.Files.size(), 1u);
  EXPECT_EQ(o.Files[0].FileName, "Kept.sfvx");
}

TEST(SFVXOffers, NoFileGivesNoOffers) {
  test::TempDir dir;
  const TSFVXOffers o = LoadSFVXOffers((dir.Path() / kSFVXOffersFile).string());
  EXPECT_TRUE(o.Files.empty());
  EXPECT_TRUE(o.Base.empty());
}

TEST(SFVXOffers, FileNames) {
  // An empty result means the name is refused. Spaces become underscores, and an extension already
  // there is kept in its own spelling. Single dots may stand inside a name, two in a row may not,
  // and a bare extension has no name before it.
  const std::pair<const char*, const char*> cases[] = {
      {"My Piano Set", "My_Piano_Set.sfvx"},
      {"Piano.sfvx", "Piano.sfvx"},
      {"Piano.SfVx", "Piano.SfVx"},
      {"v1.2-beta", "v1.2-beta.sfvx"},
      {"../x", ""},
      {"a/b", ""},
      {"a..b", ""},
      {"", ""},
      {".sfvx", ""},
      {"Klavier\xC3\xA4", ""},
      {"semi;colon", ""},
  };
  for (auto [name, expected] : cases) EXPECT_EQ(SFVXFileName(name), expected) << name;
}

TEST(SFVXOffers, DownloadAddress) {
  EXPECT_EQ(SFVXDownloadUrl("https://h/", "My_Piano_Set.sfvx"), "https://h/Sonavell/My_Piano_Set.sfvx");
  // The missing slash after the host is supplied, and the space and percent sign are escaped as
  // %20 and %25.
  EXPECT_EQ(SFVXDownloadUrl("https://h", "a b%.sfvx"), "https://h/Sonavell/a%20b%25.sfvx");
}

TEST(SFVXOffers, HeadReplies) {
  auto head = [](bool replied, long status, int64_t length) {
    THttpReply r;
    r.Replied = replied;
    r.Status = status;
    r.ContentLength = length;
    return JudgeHeadReply(r, 20000);
  };
  EXPECT_EQ(head(true, 200, 20000), THeadVerdict::Download);
  EXPECT_EQ(head(true, 200, 5000), THeadVerdict::NotFound);  // an error page
  // One byte under the smallest size accepted for an offer counts as not found; 20001 below is
  // large enough to be a file, but the wrong one, so it fails.
  EXPECT_EQ(head(true, 200, 9999), THeadVerdict::NotFound);
  EXPECT_EQ(head(true, 200, -1), THeadVerdict::NotFound);
  EXPECT_EQ(head(true, 404, 20000), THeadVerdict::NotFound);
  EXPECT_EQ(head(true, 500, 0), THeadVerdict::NotFound);
  EXPECT_EQ(head(true, 200, 20001), THeadVerdict::Failed);  // not the offered file
  EXPECT_EQ(head(false, 0, -1), THeadVerdict::Failed);
}

TEST(SFVXOffers, OnlyTheOfferedBytesPass) {
  test::TempDir dir;
  const std::string file = (dir.Path() / "f.sfvx").string();
  test::WriteWholeFile(file, "abc");
  // Filled in by hand, so the reader's lower limit of 10000 does not apply to these three bytes.
  TSFAllData offer;
  offer.Size = 3;
  offer.Sha256 = kAbcSha;
  THttpReply ok;
  ok.Replied = true;
  ok.Status = 200;
  std::string why;
  EXPECT_TRUE(DownloadMatchesOffer(ok, 3, file, offer, why)) << why;
  THttpReply cut = ok;
  cut.Replied = false;
  EXPECT_FALSE(DownloadMatchesOffer(cut, 3, file, offer, why));
  THttpReply moved = ok;
  moved.Status = 302;
  EXPECT_FALSE(DownloadMatchesOffer(moved, 3, file, offer, why));
  // The file is whole here; the byte count passed in is one short of the offered size.
  EXPECT_FALSE(DownloadMatchesOffer(ok, 2, file, offer, why));
  // Same length, another last letter: only the checksum can tell, and the reason must say so.
  test::WriteWholeFile(file, "abd");
  EXPECT_FALSE(DownloadMatchesOffer(ok, 3, file, offer, why));
  EXPECT_EQ(why, "its SHA-256 is not the offered one");
  EXPECT_FALSE(DownloadMatchesOffer(ok, 3, (dir.Path() / "missing").string(), offer, why));
}

}  // namespace
}  // namespace sv
