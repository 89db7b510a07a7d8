/*
 * Checks how settings are loaded and validated, and which links count as web links. The loading
 * tests write JSON text to a temporary file, or name a path that does not exist, and then inspect
 * the settings, the warnings and the optional error in the result. Validation is tested apart from
 * loading, on Settings objects filled in by hand, and its result is set only when a value is
 * refused. The link table needs no opener object, because the check is static.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/url_opener.h"

namespace ashgrove {
namespace {

// Owns one file on disk from construction to destruction, so it must outlive the load that reads
// it. The name joins the random seed and the running test's name: two instances alive at once in
// one test would share a path.
struct TempFile {
    std::filesystem::path path;
    explicit TempFile(const std::string& text)
        : path(std::filesystem::temp_directory_path() /
               ("ashgrove-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json")) {
        // The unnamed stream dies at the end of this statement, which flushes and closes the file
        // before a test reads it.
        std::ofstream(path) << text;
    }
    ~TempFile() { std::filesystem::remove(path); }
};

TEST(Settings, MissingFileGivesTheDefaults) {
    const SettingsLoadResult r = LoadSettingsFile("/nonexistent/ashgrove/settings.json");
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.settings.houseAds, "on");
    EXPECT_TRUE(r.settings.facebookLink.empty());
}

TEST(Settings, FileValuesAreReadAndUnknownKeysOnlyWarn) {
    TempFile f(R"({"facebookLink": "https://example.org/a", "cloudFolder": "/tmp/cloud", "colour": "red"})");
    const SettingsLoadResult r = LoadSettingsFile(f.path.string());
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.settings.facebookLink, "https://example.org/a");
    EXPECT_EQ(r.settings.cloudFolder, "/tmp/cloud");
    // Fatal on a mismatch, because the next line indexes the first warning.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("\"colour\""), std::string::npos);
}

TEST(Settings, BadFilesStopWithAMessageNamingTheProblem) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"{not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"houseAds": 1})", "\"houseAds\": expected a string"},
    };
    for (const auto& c : cases) {
        TempFile f(c.text);
        const SettingsLoadResult r = LoadSettingsFile(f.path.string());
        ASSERT_TRUE(r.error) << c.text;
        EXPECT_NE(r.error->find(c.expected), std::string::npos) << *r.error;
        EXPECT_NE(r.error->find(f.path.string()), std::string::npos) << *r.error;
    }
}

TEST(Settings, ValidationRefusesNonWebLinksAndUnknownSwitchValues) {
    Settings ok;
    ok.storePageLink = "https://example.org/store";
    EXPECT_FALSE(ValidateSettings(ok));

    Settings badLink;
    badLink.twitterLink = "file:///etc/passwd";
    // Must stop the test on failure: the next line dereferences the result.
    ASSERT_TRUE(ValidateSettings(badLink));
    EXPECT_NE(ValidateSettings(badLink)->find("twitterLink"), std::string::npos);

    Settings badSwitch;
    badSwitch.houseAds = "maybe";
    EXPECT_TRUE(ValidateSettings(badSwitch));
}

TEST(UrlOpener, OpensOnlyWebLinks) {
    // The scheme is matched without regard to case, something must follow the slashes, and a space
    // or line break is refused even after a good start.
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"https://example.org/page", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--option", false},
        {"", false},
        {"-https://example.org", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlOpener::IsWebLink(c.url), c.web) << c.url;
}

}  // namespace
}  // namespace ashgrove
