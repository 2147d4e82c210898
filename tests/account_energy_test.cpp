// The day's cash account and the energy counter.
#include <gtest/gtest.h>

#include <optional>

#include "core/game_sattings.h"
#include "core/services.h"
#include "progress/account_controller.h"
#include "progress/energy_number.h"
#include "progress/prefs_file.h"
#include "temp_data_dir.h"
#include "test_world.h"

using engine::Log;

namespace {

// A stand-in for the "CurrentAccount" label: sums what it is told to count up by.
struct FakeLabel {
    int target = 0;
    int calls = 0;
    CountingLabel Fn() {
        // The returned function points at this object, so the label must stay alive and in place
        // for as long as anyone may call it.
        return [this](int delta) {
            target += delta;
            ++calls;
        };
    }
};

class AccountTest : public ::testing::Test {
protected:
    AccountTest() { Log::SetEcho(false); Log::Clear(); }
    // The services are global and the hook set by WithLabel captures this fixture, so they are
    // reset before the next test can call into a destroyed one.
    ~AccountTest() override { Services() = {}; }
    FakeLabel label;
    void WithLabel() {
        Services().FindCurrentAccountLabel = [this] { return label.Fn(); };
    }
};

}  // namespace

TEST_F(AccountTest, MoneyNeverGoesBelowZeroAndTheLabelFollowsOnlyRealChanges) {
    struct Case {
        const char* name;
        int start, add;
        int money;
        int labelDelta;  // what reaches the label for `add`
        int labelCalls;
    };
    // Taking 10 from 5 leaves 0 and the label hears nothing, while taking 5 from 5 also leaves 0
    // but passes on -5. Adding zero still makes a call. In the last row only 47 more fits in an
    // int: the money stops at 2147483647, yet the label gets the full 100.
    const Case cases[] = {
        {"more taken than there is", 5, -10, 0, 0, 0},
        {"down to exactly zero", 5, -5, 0, -5, 1},
        {"nothing added to nothing", 0, 0, 0, 0, 1},
        {"a payment", 5, 12, 17, 12, 1},
        {"trash below zero from zero", 0, -3, 0, 0, 0},
        {"near the int limit", 2147483600, 100, 2147483647, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        WithLabel();
        AccountController account;
        if (c.start) account.AddMony(c.start);
        // Clears the starting payment's call so that only `add` is counted. Assigning in place
        // keeps functions already handed out pointing at a valid label.
        label = FakeLabel{};
        account.AddMony(c.add);
        EXPECT_EQ(account.Mony(), c.money);
        EXPECT_EQ(label.target, c.labelDelta);
        EXPECT_EQ(label.calls, c.labelCalls);
        EXPECT_FALSE(Log::Contains("Ops!!!"));
    }
}

TEST_F(AccountTest, WithoutALabelMoneyIsStillAddedAndOpsIsLoggedEachTime) {
    AccountController account;
    account.AddMony(7);
    account.AddMony(3);
    EXPECT_EQ(account.Mony(), 10);
    int ops = 0;
    // Entries are counted one by one because a plain search of the log could not tell one message
    // from two.
    for (const auto& e : Log::Entries())
        if (e.level == engine::LogLevel::Error && e.text == "Ops!!!") ++ops;
    EXPECT_EQ(ops, 2);
}

TEST_F(AccountTest, CustomersAndLikesCountUpFromZero) {
    AccountController account;
    EXPECT_EQ(account.CustumersCount(), 0);
    EXPECT_EQ(account.LiksCount(), 0);
    account.AddCustumer();
    account.AddCustumer();
    account.AddLike();
    EXPECT_EQ(account.CustumersCount(), 2);
    EXPECT_EQ(account.LiksCount(), 1);
    // A fresh account for the next level starts over.
    EXPECT_EQ(AccountController{}.CustumersCount(), 0);
}

namespace {
// An EnergyNumber on an object of a small world; the frame time is the step's.
class EnergyTest : public TempDataDir {
protected:
    EnergyTest() {
        Log::SetEcho(false);
        // The hook notes which object asked, and reads withLabel at each lookup, so a test can
        // switch the label off before the first frame.
        Services().FindEnergyLabel = [this](engine::GameObject& o) {
            labelOwner = o.name;
            return withLabel ? label.Fn() : CountingLabel{};
        };
        counter = world.world.CreateObject("EnergyLabel")->AddComponent<EnergyNumber>();
    }
    ~EnergyTest() override {
        // These are statics that outlive the test, so the hook into this fixture and the values a
        // test changed are put back for the next one.
        Services().FindEnergyLabel = nullptr;
        GameSattings::EnergyTimeOut = 1.0f;
        GameSattings::AddEnergyOfTimeoute = 2;
    }
    TestWorld world;
    FakeLabel label;
    bool withLabel = true;
    std::string labelOwner;
    EnergyNumber* counter = nullptr;
    void Run(float seconds) { world.Frame(seconds); }
};
}  // namespace

TEST_F(EnergyTest, AddsTwoAfterAMinuteOnScreenAndRestartsTheTimer) {
    Parser::Load();
    ASSERT_EQ(Parser::Energy, 1000);

    Run(59.9f);
    EXPECT_EQ(labelOwner, "EnergyLabel") << "the label of its own object";
    EXPECT_EQ(label.calls, 0);
    EXPECT_EQ(Parser::Energy, 1000);

    // 59.9 + 0.15 gives 60.05 seconds; the timer goes back to 0, not to 0.05.
    Run(0.15f);  // past the minute: the remainder is dropped
    EXPECT_EQ(label.target, 2);
    EXPECT_EQ(Parser::Energy, 1002);
    EXPECT_EQ(*PrefsFile::Shared().GetString("Energy"), "1002");
    EXPECT_FLOAT_EQ(counter->CurrentTime(), 0.0f);

    // Exactly a minute of small frames adds again; just under does not.
    for (int i = 0; i < 599; ++i) Run(0.1f);
    // 599 frames of 0.1 make about 59.9 seconds, so the count is still the first one.
    EXPECT_EQ(label.calls, 1);
    // Goes to about 60.1, a margin wide enough to absorb the rounding of the summed small frames.
    Run(0.2f);
    EXPECT_EQ(label.calls, 2);
    EXPECT_EQ(Parser::Energy, 1004);
}

TEST_F(EnergyTest, AtExactlySixtySecondsItAdds) {
    Parser::Load();
    // One single frame, so no rounding blurs the check that the limit itself counts.
    Run(60.0f);
    EXPECT_EQ(label.target, 2);
    EXPECT_EQ(Parser::Energy, 1002);
}

TEST_F(EnergyTest, WithoutALabelNothingIsAddedButTheTimerRestarts) {
    withLabel = false;
    Parser::Load();
    Run(61.0f);
    EXPECT_EQ(Parser::Energy, 1000);
    EXPECT_FLOAT_EQ(counter->CurrentTime(), 0.0f);
}

TEST_F(EnergyTest, TheTimeOutAndIncrementComeFromTheSettingsOnTheFirstFrame) {
    Parser::Load();
    // Half a minute, set before the first frame because the counter reads it then: 30 seconds are
    // needed.
    GameSattings::EnergyTimeOut = 0.5f;
    GameSattings::AddEnergyOfTimeoute = 5;
    Run(29.9f);
    EXPECT_EQ(label.calls, 0);
    // Taken once: later changes of the settings do not reach a running counter.
    GameSattings::EnergyTimeOut = 10.0f;
    GameSattings::AddEnergyOfTimeoute = 1;
    // Reaches 30 seconds and adds 5; had the new settings been read, it would need 600 seconds and
    // add 1.
    Run(0.1f);
    EXPECT_EQ(label.target, 5);
    EXPECT_EQ(Parser::Energy, 1005);
}
