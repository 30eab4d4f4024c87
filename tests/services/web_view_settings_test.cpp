/*
 * Checks how stored web-view settings are read back. The stored form is five little-endian 32-bit
 * fields (version, font size, offline, silent, url length) followed by the url's bytes. Stored and
 * Put32 build those bytes, and ExpectSettings compares a read result with an Expected whose
 * defaults are what the reader gives for fields it never reached. The cases cover accepted
 * versions, data cut off at every byte, url lengths out of range, url bytes kept unchanged,
 * font-size clamping, and the compile-time writer read back through the same reader.
 */
#include "services/web_view_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace tamrivo {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 32 bits of value, least significant byte first. So -1 becomes FF FF FF FF, and
// values outside int32 wrap instead of failing.
void Put32(Bytes& bytes, int64_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(bits >> shift));
}

// Stored settings: the integers given, then the url's bytes.
Bytes Stored(std::initializer_list<int64_t> fields, const std::string& url = "") {
  Bytes bytes;
  for (int64_t field : fields) Put32(bytes, field);
  bytes.insert(bytes.end(), url.begin(), url.end());
  return bytes;
}

// The defaults are what the reader yields for a field that is absent: medium font, both flags off
// and an empty url.
struct Expected {
  int32_t fontSize = kMediumFontSize;
  bool offline = false;
  bool silent = false;
  std::string url;
};

void ExpectSettings(const std::optional<WebViewSettings>& settings, const Expected& expected,
                    const std::string& label) {
  ASSERT_TRUE(settings.has_value()) << label;
  EXPECT_EQ(settings->fontSize, expected.fontSize) << label;
  EXPECT_EQ(settings->offline, expected.offline) << label;
  EXPECT_EQ(settings->silent, expected.silent) << label;
  EXPECT_EQ(std::string(settings->url), expected.url) << label;
}

// Every case stores the same body after the version, so only the version decides the result.
// 0x7FFFFFFF and INT32_MIN check that large and negative values are refused, not only the next
// version.
TEST(ReadWebViewSettings, VersionsZeroAndOneAreReadAndOthersFail) {
  const struct {
    int64_t version;
    bool read;
  } cases[] = {{0, true},   {1, true},           {2, false},
               {-1, false}, {0x7FFFFFFF, false}, {INT32_MIN, false}};
  for (const auto& c : cases) {
    // Offline and silent are stored as 1 and come back true. The url length 4 matches the four
    // bytes of "http".
    const Bytes stored = Stored({c.version, 3, 1, 1, 4}, "http");
    const std::optional<WebViewSettings> settings = ReadWebViewSettings(stored);
    if (c.read) {
      ExpectSettings(settings, {.fontSize = 3, .offline = true, .silent = true, .url = "http"},
                     "version " + std::to_string(c.version));
    } else {
      EXPECT_FALSE(settings.has_value()) << "version " << c.version;
    }
  }
}

TEST(ReadWebViewSettings, DataCutShortAnywhereLeavesTheRestAtTheirDefaults) {
  const std::string url = "http://127.0.0.1/a";
  // Offline is stored as 7 and silent as -3, and both read back true, so any nonzero value counts
  // as set.
  const Bytes whole = Stored({1, 0, 7, -3, static_cast<int64_t>(url.size())}, url);
  // What is read once the bytes hold each field entirely; a field cut inside counts as missing.
  const Expected byFieldsPresent[] = {
      {},                                                // nothing at all
      {},                                                // the version
      {.fontSize = 0},                                   // FontSize
      {.fontSize = 0, .offline = true},                  // Offline
      {.fontSize = 0, .offline = true, .silent = true},  // Silent
  };
  // The index cut / 4 counts the whole fields present. For example, cut 10 holds the version, the
  // font size and two bytes of offline, so byFieldsPresent[2] applies and offline stays false.
  for (size_t cut = 0; cut < 20; ++cut) {
    const Bytes stored(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut));
    ExpectSettings(ReadWebViewSettings(stored), byFieldsPresent[cut / 4],
                   "cut at " + std::to_string(cut));
  }
  // With the length present, url bytes cut short are damage, not missing data.
  for (size_t cut = 20; cut < whole.size(); ++cut) {
    const Bytes stored(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut));
    EXPECT_FALSE(ReadWebViewSettings(stored).has_value()) << "cut at " << cut;
  }
  // Every field reads back, and the url ends exactly at its stored length of 18 bytes.
  ExpectSettings(ReadWebViewSettings(whole),
                 {.fontSize = 0, .offline = true, .silent = true, .url = url}, "whole");
}

TEST(ReadWebViewSettings, UrlLengthsThatAreNegativeOrRunPastTheDataFail) {
  const std::string url = "abc";
  // Read as 32 bits, each length is either negative or larger than the 3 url bytes that follow.
  // 0xFFFFFFFF wraps to -1 through Put32.
  const int64_t lengths[] = {-1, INT32_MIN, 4, 0x7FFFFFFF, 0x80000000LL - 1, 0xFFFFFFFFLL};
  for (int64_t length : lengths) {
    EXPECT_FALSE(ReadWebViewSettings(Stored({1, 2, 0, 0, length}, url)).has_value())
        << "length " << length;
  }
  // Shorter than the bytes that follow: the rest is not the url's.
  ExpectSettings(ReadWebViewSettings(Stored({1, 2, 0, 0, 2}, url)), {.url = "ab"}, "length 2");
  // A zero length gives an empty url. These expectations also need the stored font size 2 to equal
  // kMediumFontSize, the Expected default.
  ExpectSettings(ReadWebViewSettings(Stored({1, 2, 0, 0, 0}, url)), {}, "length 0");
}

TEST(ReadWebViewSettings, UrlBytesAreKeptAsStoredIncludingGbk) {
  const std::string url = "http://例子.测试/页面?词=关机";  // GBK in this build
  // The length is the url's byte count, so multibyte characters count by their bytes, not as
  // single characters.
  const Bytes stored = Stored({1, 2, 0, 0, static_cast<int64_t>(url.size())}, url);
  const std::optional<WebViewSettings> settings = ReadWebViewSettings(stored);
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(std::string(settings->url), url);
  // The url is a view into the stored bytes, not a copy.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(settings->url.data()), stored.data() + 20);
}

// Negative sizes become 0 and sizes above 4 become 4. The reader itself keeps a stored 7 as it is,
// as the last test shows.
TEST(FontSizeToApply, ClampsToTheFiveSizes) {
  const struct {
    int32_t stored, applied;
  } cases[] = {{-1, 0}, {INT32_MIN, 0}, {0, 0}, {2, 2}, {4, 4}, {5, 4}, {7, 4}, {INT32_MAX, 4}};
  for (const auto& c : cases) EXPECT_EQ(FontSizeToApply(c.stored), c.applied) << c.stored;
}

TEST(StoredWebViewSettings, ReadsBackAsWritten) {
  // Server and path are written as one url, so the reader sees them joined.
  constexpr auto withServer =
      StoredWebViewSettings(2, false, false, "http://127.0.0.1:8", "/p.htm");
  ExpectSettings(ReadWebViewSettings(withServer.span()), {.url = "http://127.0.0.1:8/p.htm"},
                 "with a server");
  constexpr auto withoutServer = StoredWebViewSettings(7, true, true, "", "/p.htm");
  // Twenty bytes is just the five fields: without a server no url bytes are written, and the url
  // reads back empty.
  EXPECT_EQ(withoutServer.span().size(), 20u);
  ExpectSettings(ReadWebViewSettings(withoutServer.span()),
                 {.fontSize = 7, .offline = true, .silent = true}, "without a server");
}

}  // namespace
}  // namespace tamrivo
