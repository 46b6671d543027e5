#include "DataTestSupport.h"

#include "record/User.h"

namespace {

class UtilConditionTest : public data_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        ASSERT_TRUE(
            ItemHelper::LoadFromString(R"({"101": {"name": "Wool"}, "7": {"name": "Bell"}, "8": {"name": "Lamp"}})"));
        record().money = 300;
        own(7, 3, 1);
        own(8, 3, 2);
        own(101, 2);
        record().SetSystemItemCount("a", 1);
        record().SetSystemItemCount("b", 2);
        record().SetSystemItemCount("neg", -1);
    }
};

TEST_F(UtilConditionTest, CheckConditionTable) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {",", false},
        {"S:a:1", true},
        {"S:a:1,", true},
        {"S:a:1,,S:b:1", false},
        {"S:a:1,S:b:2", true},
        {"S:b:1,S:a:2", false},
        {"S:a:2", false},
        {"S:never:0", true},
        {"S:a:0", false},
        {"S:neg:-1", true},
        {"S:neg:0", false},
        {"S:A:1", false},
        // Money: the key is not read; 0 means an empty wallet.
        {"M:0:300", true},
        {"M:anything:300", true},
        {"M::300", true},
        {"M:0:301", false},
        {"M:0:0", false},
        // Usable items exclude the pieces placed in the room.
        {"I:7:2", true},
        {"I:8:2", false},
        {"I:8:1", true},
        {"R:8:2", true},
        {"R:7:2", false},
        {"I:9:0", true},
        {"R:101:0", true},
        {"I:101:0", false},
        // Only the first character of the kind counts.
        {"Item:7:2", true},
        {"Room:8:2", true},
        {"item:7:2", false},
        {":a:1", false},
        // Any other kind, or another number of fields, fails the whole condition.
        {"Q:a:1", false},
        {"S:a:1,Q:a:1", false},
        {"S:a:1:1", false},
        {"S:a", false},
        {"S:a:1:", true},
        // Numbers read like the standard conversion; no digits at all makes a malformed term.
        {"I: 7:2", true},
        {"I:7x:2", true},
        {"S:a:1x", true},
        {"S:a:+1", true},
        {"S:never:x", false},
        {"I:abc:0", false},
        {"R::0", false},
        {"S:never:", false},
    };
    for (const auto& [condition, expected] : cases) {
        EXPECT_EQ(Util::CheckCondition(condition), expected) << '"' << condition << '"';
    }
}

TEST_F(UtilConditionTest, MoneyTermWithAmountZeroHoldsOnlyForAnEmptyWallet) {
    record().money = 0;
    EXPECT_TRUE(Util::CheckCondition("M:0:0"));
    EXPECT_FALSE(Util::CheckCondition("M:0:1"));
}

TEST_F(UtilConditionTest, ConditionStringTable) {
    const std::tuple<const char*, const char*, bool, const char*> cases[] = {
        {"I:101:2,M:0:50", "、", false, "Woolx2、$50"},
        {"I:101:2,M:0:50", "\n", true, "Woolx2\n$50"},
        {"S:a:1,I:101:2", "、", false, "Woolx2"},
        {"I:101:2,S:a:1", "、", false, "Woolx2、"},
        {"I:101:2,S:a:1,M:0:5", ", ", false, "Woolx2, , $5"},
        {"Q:x:1,M:0:5", "、", false, "$5"},
        {"M:0:5,Q:x:1", "、", false, "$5、"},
        // Malformed terms add nothing, not even a separator.
        {"I:101:2,bad,M:0:5", "、", false, "Woolx2、$5"},
        {"I:abc:1,M:0:5,S:a:1:1", "、", false, "$5"},
        {"", "、", false, ""},
        // The amount shows as written.
        {"M:0:007", "、", false, "$007"},
        {"I:101: 2", "、", false, "Woolx 2"},
        // Items never owned hide their names only when asked to; owned or placed pieces count as owned.
        {"I:9:1", "、", true, "???x1"},
        {"R:9:1", "、", true, "???x1"},
        {"I:7:1", "、", true, "Bellx1"},
        {"R:8:4", "、", true, "Lampx4"},
        {"I:101:3", "、", true, "Woolx3"},
        // The catalogue is looked up by the key as written; an unknown item has no name.
        {"I:999:1", "、", false, "x1"},
        {"I:0101:1", "、", false, "x1"},
    };
    ItemHelper::LoadFromString(R"({"9": {"name": "Hidden"}})");
    for (const auto& [condition, separator, hide, expected] : cases) {
        EXPECT_EQ(Util::GetConditionString(condition, separator, hide), expected) << '"' << condition << '"';
    }
    EXPECT_EQ(Util::GetConditionString("I:9:1", "、", false), "Hiddenx1");
}

TEST_F(UtilConditionTest, PayTakesItemsAndCoins) {
    Util::PayCondition("I:101:2,M:0:50");
    EXPECT_EQ(record().GetItemCount(101), 0);
    EXPECT_EQ(record().money, 250);

    // Placed pieces are never taken.
    Util::PayCondition("I:7:2");
    EXPECT_EQ(record().GetItemCount(7), 1);
    EXPECT_EQ(record().GetItemUsedInRoomCount(7), 1);
}

TEST_F(UtilConditionTest, PayClampsCoinsAndSkipsWhatItCannotPay) {
    // A removal the bag refuses is skipped; the rest is still paid.
    Util::PayCondition("I:8:2,M:0:500");
    EXPECT_EQ(record().GetItemCount(8), 3);
    EXPECT_EQ(record().money, 0);

    record().money = 100;
    for (const char* cost : {"R:7:1", "S:a:1", "Q:7:1", "I:101:1:1", "I:x:1", "M:0:x", "M:0:-100", "I:101:-2"}) {
        Util::PayCondition(cost);
        EXPECT_EQ(record().money, 100) << cost;
        EXPECT_EQ(record().GetItemCount(7), 3) << cost;
        EXPECT_EQ(record().GetItemCount(101), 2) << cost;
        EXPECT_EQ(record().GetSystemItemCount("a"), 1) << cost;
    }
}

} // namespace
