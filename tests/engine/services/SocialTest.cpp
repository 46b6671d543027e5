/*
 * Covers login and photo sharing in the local social service and in its hand-driven double. The
 * local service answers at once: a share is appended as a JSON line to a file, and the outcome
 * goes to the listener. The double only records requests, and the test decides which answers the
 * listener gets. Both report through the same log of plain text lines.
 */
#include "engine/services/LocalSocial.h"

#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"
#include "engine/services/ManualSocial.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using engine::services::LocalSocial;
using engine::services::ManualSocial;
using engine::services::PhotoShare;
using engine::services::Social;
using engine::services::SocialListener;

// Turns each callback into one line with a fixed first word, so tests can compare whole lines or
// only their beginning.
struct ResultLog : SocialListener {
    std::vector<std::string> lines;
    void onLogin(bool ok, const std::string& m) override {
        lines.push_back(std::string("login ") + (ok ? "1 " : "0 ") + m);
    }
    void onShareSucceeded(const std::string& m) override { lines.push_back("shared " + m); }
    void onShareFailed(const std::string& m) override { lines.push_back("failed " + m); }
    void onShareCancelled() override { lines.push_back("cancelled"); }
};

// A line break at the end of the file does not produce an extra empty entry, so the number of
// entries equals the number of records.
std::vector<std::string> fileLines(const std::string& path) {
    std::istringstream in(engine::FileUtils::getInstance().getStringFromFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class LocalSocialTest : public ::testing::Test {
protected:
    LocalSocialTest() {
        social.setListener(results);
        photo = writable.path() + "Image_Save.png";
        // The content is no real picture. The share tests need a file that exists, not one that
        // can be decoded.
        engine::FileUtils::getInstance().writeStringToFile("png", photo);
    }
    ~LocalSocialTest() override { engine::testing::resetEngine(); }

    // Declared first, so the directory is in place before the service is built and outlives it.
    engine::testing::ScopedWritableDirectory writable;
    std::shared_ptr<ResultLog> results = std::make_shared<ResultLog>();
    LocalSocial social;
    std::string photo;
};

TEST_F(LocalSocialTest, LoginSucceedsWithTheAskedPermissions) {
    EXPECT_FALSE(social.isLoggedIn());
    social.login({"email"});
    // No frame is advanced: the login is complete when the call returns.
    EXPECT_TRUE(social.isLoggedIn());
    EXPECT_EQ(social.getGrantedPermissions(), (std::vector<std::string>{"email"}));
    ASSERT_EQ(results->lines.size(), 1u);
    // rfind with position 0 tests for a prefix. The message after "login 1" is left open.
    EXPECT_EQ(results->lines[0].rfind("login 1", 0), 0u) << results->lines[0];
}

TEST_F(LocalSocialTest, EachShareAppendsOneJsonLine) {
    const PhotoShare first{"My Photo", photo};
    // Quotes and a line break in the title must be escaped, or the file would not hold exactly two
    // lines.
    const PhotoShare second{"Say \"cheese\"\nnow", photo};
    ASSERT_TRUE(social.canPresent(first));
    social.present(first);
    social.present(second);

    const auto lines = fileLines(LocalSocial::sharesFilePath());
    ASSERT_EQ(lines.size(), 2u);
    const PhotoShare expected[] = {first, second};
    for (size_t i = 0; i < 2; ++i) {
        rapidjson::Document doc;
        // Stops at a line that does not parse, before its fields are read.
        ASSERT_TRUE(engine::json::parse(doc, lines[i]));
        EXPECT_EQ(engine::json::getString(doc, "type"), "photo");
        EXPECT_EQ(engine::json::getString(doc, "title"), expected[i].title);
        EXPECT_EQ(engine::json::getString(doc, "image"), expected[i].imagePath);
    }
    ASSERT_EQ(results->lines.size(), 2u);
    EXPECT_EQ(results->lines[0].rfind("shared ", 0), 0u) << results->lines[0];
}

TEST_F(LocalSocialTest, ShareWithoutItsPictureOrItsFileFails) {
    // Two bad pictures: a path with no file behind it, and an empty path.
    for (const std::string& image : {writable.path() + "none.png", std::string()}) {
        const PhotoShare share{"My Photo", image};
        EXPECT_FALSE(social.canPresent(share));
        // Presented although canPresent said no. The service must check for itself and report a
        // failure.
        social.present(share);
    }
    // Failed shares must not even create the file.
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(LocalSocial::sharesFilePath()));

    // The shares file cannot be opened for appending when a directory stands in its place.
    engine::FileUtils::getInstance().createDirectories(LocalSocial::sharesFilePath());
    // This picture exists, so only the blocked shares file can make the share fail.
    social.present({"My Photo", photo});
    // Two failures from the loop and one from the blocked file.
    ASSERT_EQ(results->lines.size(), 3u);
    for (const auto& line : results->lines) {
        EXPECT_EQ(line.rfind("failed ", 0), 0u) << line;
    }
}

TEST(ManualSocial, RecordsRequestsAndDeliversWhatTheTestSays) {
    auto social = ManualSocial::install();
    EXPECT_EQ(&Social::getInstance(), social.get());
    auto results = std::make_shared<ResultLog>();
    social->setListener(results);

    social->login({"email"});
    EXPECT_FALSE(social->isLoggedIn()) << "the double logs in only when told";
    social->setLoggedIn(true);
    EXPECT_TRUE(social->isLoggedIn());
    EXPECT_EQ(social->getLoginRequests(), (std::vector<std::vector<std::string>>{{"email"}}));

    const PhotoShare share{"My Photo", "/tmp/p.png"};
    EXPECT_TRUE(social->canPresent(share));
    social->setCanPresent(false);
    EXPECT_FALSE(social->canPresent(share));
    // Still recorded after canPresent was set to false; the double does not enforce its own
    // answer.
    social->present(share);
    // Just the two direct canPresent calls count; present adds no check.
    EXPECT_EQ(social->getPresentChecks().size(), 2u);
    EXPECT_EQ(social->getPresentedShares(), std::vector<PhotoShare>{share});

    social->deliverLogin(false, "denied");
    social->deliverShareSucceeded("ok");
    social->deliverShareFailed("no app");
    social->deliverShareCancelled();
    // The refused login reads "login 0 denied", with 0 standing for false.
    EXPECT_EQ(results->lines, (std::vector<std::string>{"login 0 denied", "shared ok", "failed no app", "cancelled"}));

    Social::resetInstance();
    EXPECT_NE(dynamic_cast<LocalSocial*>(&Social::getInstance()), nullptr);
    Social::resetInstance();
}

} // namespace
