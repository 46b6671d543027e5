/*
 * Checks login, photo sharing and result logging against a social service that the tests control.
 * The handler registers its listener with whichever service is installed when it is first used, so
 * a test that swaps the service must destroy the handler first. Sharing the room photo goes
 * through the login check, then the dialog check, and sends an analytics event along the way.
 * Answers from the service end up in the log and start nothing else.
 */
#include "services/FBHandler.h"

#include "ServicesTestSupport.h"
#include "services/FBListener.h"

using engine::services::PhotoShare;
using engine::services::RecordingAnalytics;
using Koboru::FBHandler;

namespace {

class FBHandlerTest : public services_test::ServicesTest {
protected:
    static constexpr const char* kPhoto = "/data/writable/Image_Save.png";
    // One tap that gets past the login counts as exactly one event with click = 1.
    const std::vector<RecordingAnalytics::Event> shareEvent = {{"share_fb", {{"click", "1"}}}};
};

} // namespace

TEST_F(FBHandlerTest, FirstUseRegistersTheListenerWithTheService) {
    EXPECT_EQ(social->getListener(), nullptr);
    FBHandler::getInstance();
    EXPECT_NE(dynamic_cast<Koboru::FBListener*>(social->getListener()), nullptr);
    FBHandler::destroyInstance();
    EXPECT_EQ(social->getListener(), nullptr);
}

TEST_F(FBHandlerTest, LoginAsksForTheEmailPermission) {
    auto& fb = FBHandler::getInstance();
    EXPECT_FALSE(fb.CheckLogin());
    fb.Login();
    EXPECT_EQ(social->getLoginRequests(), (std::vector<std::vector<std::string>>{{"email"}}));
    social->setLoggedIn(true);
    EXPECT_TRUE(fb.CheckLogin());
}

TEST_F(FBHandlerTest, PictureIsSharedOnlyWhenTheDialogCanPresentIt) {
    auto& fb = FBHandler::getInstance();
    const PhotoShare expected{"My Photo", kPhoto};
    social->setCanPresent(false);
    fb.FireShardPicture(kPhoto);
    EXPECT_TRUE(social->getPresentedShares().empty());
    social->setCanPresent(true);
    fb.FireShardPicture(kPhoto);
    // The service was asked twice, once for each call, but only the second answer allowed the
    // share.
    EXPECT_EQ(social->getPresentChecks(), (std::vector<PhotoShare>{expected, expected}));
    EXPECT_EQ(social->getPresentedShares(), (std::vector<PhotoShare>{expected}));
    EXPECT_TRUE(analytics->events().empty()) << "the share alone sends no event";
}

TEST_F(FBHandlerTest, ShareButtonLogsInFirstThenSharesAndCounts) {
    struct Case {
        const char* name;
        bool loggedIn;
        bool canPresent;
        size_t logins;
        size_t presented;
        bool event;
    };
    const Case cases[] = {
        {"not logged in: log-in only", false, true, 1, 0, false},
        {"logged in", true, true, 0, 1, true},
        {"logged in, no dialog: event still sent", true, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the old handler goes first, so its listener leaves the old service;
        // then a new service starts with empty request lists; and only getInstance() below
        // registers with it. The analytics object is kept, so its events are cleared for each
        // case.
        FBHandler::destroyInstance();
        social = engine::services::ManualSocial::install();
        analytics->clear();
        social->setLoggedIn(c.loggedIn);
        social->setCanPresent(c.canPresent);
        FBHandler::getInstance().ShareRoomPhoto(kPhoto);
        EXPECT_EQ(social->getLoginRequests().size(), c.logins);
        EXPECT_EQ(social->getPresentedShares().size(), c.presented);
        EXPECT_EQ(analytics->events(), c.event ? shareEvent : std::vector<RecordingAnalytics::Event>{});
    }
}

TEST_F(FBHandlerTest, SecondTapAfterTheLoginShares) {
    auto& fb = FBHandler::getInstance();
    fb.ShareRoomPhoto(kPhoto);
    social->setLoggedIn(true);
    // A successful login does not resume the share that prompted it. The player has to tap again,
    // and so there is one login request, one share and one event in total.
    social->deliverLogin(true, "welcome");
    fb.ShareRoomPhoto(kPhoto);
    social->deliverShareSucceeded("posted");
    EXPECT_EQ(social->getLoginRequests().size(), 1u);
    EXPECT_EQ(social->getPresentedShares(), (std::vector<PhotoShare>{{"My Photo", kPhoto}}));
    EXPECT_EQ(analytics->events(), shareEvent);
    EXPECT_EQ(debugLines,
              (std::vector<std::string>{"onLogin isLogin=1 msg[welcome]", "onSharedSuccess onSharedSuccess[posted]"}));
}

TEST_F(FBHandlerTest, ResultsAreOnlyLogged) {
    FBHandler::getInstance();
    social->deliverLogin(false, "denied");
    social->deliverShareFailed("network down");
    social->deliverShareCancelled();
    EXPECT_EQ(debugLines, (std::vector<std::string>{"onLogin isLogin=0 msg[denied]", "onSharedFailed[network down]",
                                                    "onSharedCancel onSharedCancel"}));
    // A refused login, a failed share and a cancelled one neither send an event nor write to the
    // store.
    EXPECT_TRUE(analytics->events().empty());
    EXPECT_TRUE(store().getKeys().empty());
}
