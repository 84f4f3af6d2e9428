/*
 * Checks that the address filter returns an absolute https address with a host unchanged and turns
 * the other forms tried into an empty string, and that a site is opened through the caller's
 * opener only while Offline is false.
 */
#include "program/web_links.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/app_state.h"

namespace sv {
namespace {

TEST(WebLinksTest, OnlyAbsoluteHttpsAddressesAreSites) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/", true}, {"https://example.org/a?b=c", true}, {"http://example.org/", false},
      {"file:///etc/passwd", false},  {"https:///nohost", false},          {"example.org", false},
      {"", false},                    {"javascript:alert(1)", false},
  };
  for (auto [address, kept] : cases) EXPECT_EQ(HttpsOrEmpty(address), kept ? address : "") << address;
}

TEST(WebLinksTest, SitesOpenOnlyOnline) {
  std::vector<QUrl> opened;
  const TUrlOpener opener = [&](const QUrl& url) {
    opened.push_back(url);
    return true;
  };
  // Offline belongs to the whole process, so it is set before the cases that depend on it and is
  // left false for later tests.
  Offline = true;
  EXPECT_FALSE(OpenWebSite(opener, "https://example.org/"));
  Offline = false;
  EXPECT_FALSE(OpenWebSite(opener, ""));
  EXPECT_FALSE(OpenWebSite(nullptr, "https://example.org/"));
  ASSERT_TRUE(opened.empty());
  EXPECT_TRUE(OpenWebSite(opener, "https://example.org/"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl("https://example.org/"));
  // The opener's own refusal is passed on.
  EXPECT_FALSE(OpenWebSite([](const QUrl&) { return false; }, "https://example.org/"));
}

}  // namespace
}  // namespace sv
