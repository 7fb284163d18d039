// The wallet: what it earns, banks and charges, what it stores, and the number
// it gives the money display at each change.
#include <vector>

#include "SpineFixture.h"
#include "framework/GameEvents.h"
#include "framework/StoreKeys.h"
#include "framework/Wallet.h"

namespace {

class WalletTest : public SpineTest {};

TEST_F(WalletTest, EarnsBanksAndSpendsWithTheNumberShown) {
    struct Case {
        float income;
        float work;    // one tick on dirt or a wall: balance plus earnings shown
        float pickup;  // one money piece: earnings alone shown
        float shownAfterWork, shownAfterPickup, banked;
    };
    // Balance 100 before each case; income acts at earning and again at banking.
    const Case cases[] = {
        {1.0f, 10.0f, 5.0f, 110.0f, 15.0f, 15.0f},
        {1.5f, 10.0f, 5.0f, 115.0f, 22.5f, 33.75f},
        {1.1f, 50.0f, 50.0f, 155.0f, 110.0f, 121.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.income);
        Wallet wallet;
        wallet.SetIncome(c.income);
        wallet.SetMoney(100.0f);
        std::vector<MoneyChanged> heard;
        auto sub = Wallet::Listen([&](const MoneyChanged& e) { heard.push_back(e); });

        wallet.Earn(c.work, Wallet::Shows::BalanceAndEarnings);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_FLOAT_EQ(heard.back().shown, c.shownAfterWork);
        wallet.Earn(c.pickup, Wallet::Shows::Earnings);
        EXPECT_FLOAT_EQ(heard.back().shown, c.shownAfterPickup);
        EXPECT_FLOAT_EQ(eng::Prefs::GetFloat(StoreKeys::kMoney), 100.0f) << "nothing stored yet";

        EXPECT_FLOAT_EQ(wallet.Bank(), c.banked);
        EXPECT_FLOAT_EQ(eng::Prefs::GetFloat(StoreKeys::kMoney), 100.0f + c.banked);
        EXPECT_FLOAT_EQ(heard.back().shown, 100.0f + c.banked);
        EXPECT_FLOAT_EQ(heard.back().money, 100.0f + c.banked);

        // Settled: a late piece earns nothing and changes no number; no second bank.
        const size_t changes = heard.size();
        EXPECT_EQ(wallet.Earn(c.pickup, Wallet::Shows::Earnings), 0.0f);
        EXPECT_EQ(wallet.Bank(), 0.0f);
        EXPECT_EQ(heard.size(), changes);
        EXPECT_FLOAT_EQ(wallet.Money(), 100.0f + c.banked);

        EXPECT_FALSE(wallet.CanAfford(wallet.Money() + 1.0f));
        EXPECT_TRUE(wallet.CanAfford(wallet.Money()));
        wallet.Spend(wallet.Money());
        EXPECT_FLOAT_EQ(eng::Prefs::GetFloat(StoreKeys::kMoney), 0.0f);
        EXPECT_FLOAT_EQ(heard.back().shown, 0.0f);
    }
}

// Listeners may leave (or others join) while an event is raised: the one that
// left is not called again, the one that joined hears the next event.
TEST_F(WalletTest, ListenersComeAndGoWhileAnEventIsRaised) {
    std::vector<int> calls;
    GameEvents::Subscription first, second, late;
    first = GameEvents::Listen<KnockBack>([&](const KnockBack& e) {
        calls.push_back(10 + e.hits);
        second.Reset();
        if (!late)
            late = GameEvents::Listen<KnockBack>(
                [&](const KnockBack& k) { calls.push_back(30 + k.hits); });
    });
    second =
        GameEvents::Listen<KnockBack>([&](const KnockBack& e) { calls.push_back(20 + e.hits); });
    GameEvents::Raise(KnockBack{1});
    EXPECT_EQ(calls, (std::vector<int>{11}));
    GameEvents::Raise(KnockBack{2});
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 32}));
    first.Reset();
    late.Reset();
    GameEvents::Raise(KnockBack{3});
    EXPECT_EQ(calls.size(), 3u) << "no listener is left";
}

}  // namespace
