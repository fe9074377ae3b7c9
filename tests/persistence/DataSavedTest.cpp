/*
 * Checks the saved coin and gem balances, the flags that announce a change to them, and the flag
 * type itself. The balance tests build a Wallet, which starts an engine on its own save folder and
 * puts a counting listener on each flag; they then call the static DataSaved operations and
 * compare balances and counts. The tests of Bool_Global_Variable run without an engine and settle
 * how a signal behaves when listeners come and go while it runs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "persistence/DataSaved.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/store/SaveFolder.h"
#include "support/AllocCounter.h"

namespace {
// A scene with a DataSaved wired to two flags, and counters of how often each was raised.
struct Wallet {
    // Declared before the engine: members are destroyed in reverse order, so the engine goes
    // first, while the folder object still exists.
    SaveFolder folder;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<Bool_Global_Variable> coinFlag = std::make_shared<Bool_Global_Variable>();
    std::shared_ptr<Bool_Global_Variable> gemFlag = std::make_shared<Bool_Global_Variable>();
    int coinNotes = 0;
    int gemNotes = 0;
    GameObject* object = nullptr;

    // With withInstance false the flags are handed to no DataSaved and object stays null, so both
    // counters are expected to remain at 0.
    explicit Wallet(bool withInstance = true) {
        engine = std::make_unique<Engine>(folder.config());
        engine->LoadScene();
        // The listeners hold this, so a Wallet must stay where it was built.
        coinFlag->OnValueChanged.AddListener([this] { ++coinNotes; });
        gemFlag->OnValueChanged.AddListener([this] { ++gemNotes; });
        if (withInstance) {
            object = GameObject::Create("DataSaved");
            DataSaved* d = object->AddComponent<DataSaved>();
            d->m_Live_Data_Coin_Change = coinFlag;
            d->m_Live_Data_Gem_Change = gemFlag;
        }
    }
};
}  // namespace

// Each change notifies the labels once at most (a label re-reads the balance on every
// notification, so a second would only redraw the same number).
TEST(DataSaved, BalanceOperationsNotifyAsTheCallerAsks) {
    struct Case {
        const char* what;
        int start;
        std::function<void()> op;
        int balance;
        int notes;
    };
    // Set and Increase rows follow the notify argument, while Decrease rows expect one
    // notification either way. Results are held between 0 and INT_MAX: 30 - 50 gives 0, and
    // INT_MAX - 1 + 10 gives INT_MAX instead of wrapping.
    const Case coin[] = {
        {"Set, notify", 10, [] { DataSaved::Set_Sum_Coin(70, true); }, 70, 1},
        {"Set, quiet", 10, [] { DataSaved::Set_Sum_Coin(70, false); }, 70, 0},
        {"Increase, notify", 10, [] { DataSaved::Increase_Coin(5, true); }, 15, 1},
        {"Increase, quiet", 10, [] { DataSaved::Increase_Coin(100, false); }, 110, 0},
        {"Decrease, quiet", 30, [] { DataSaved::Decrease_Coin(20, false); }, 10, 1},
        {"Decrease below 0, quiet", 30, [] { DataSaved::Decrease_Coin(50, false); }, 0, 1},
        {"Decrease below 0, notify", 30, [] { DataSaved::Decrease_Coin(50, true); }, 0, 1},
        {"Increase past the range", INT_MAX - 1, [] { DataSaved::Increase_Coin(10, false); }, INT_MAX, 0},
    };
    for (const Case& c : coin) {
        SCOPED_TRACE(c.what);
        // A new Wallet for each row brings its own folder and counters at 0.
        Wallet w;
        // Set quietly, so that the start value adds nothing to the count under test.
        DataSaved::Set_Sum_Coin(c.start, false);
        c.op();
        EXPECT_EQ(DataSaved::Get_Sum_Coin(), c.balance);
        EXPECT_EQ(w.coinNotes, c.notes);
        // The two currencies have separate flags; a coin operation must leave the gem labels
        // alone.
        EXPECT_EQ(w.gemNotes, 0);
    }
    const Case gem[] = {
        {"Set, notify", 1, [] { DataSaved::Set_Gem(9, true); }, 9, 1},
        {"Increase, notify", 1, [] { DataSaved::Increase_Gem(4, true); }, 5, 1},
        {"Increase, quiet", 1, [] { DataSaved::Increase_Gem(4, false); }, 5, 0},
        {"Decrease below 0, quiet", 3, [] { DataSaved::Decrease_Gem(8, false); }, 0, 1},
        {"Decrease, notify", 8, [] { DataSaved::Decrease_Gem(3, true); }, 5, 1},
    };
    for (const Case& c : gem) {
        SCOPED_TRACE(std::string("gem ") + c.what);
        Wallet w;
        DataSaved::Set_Gem(c.start, false);
        c.op();
        EXPECT_EQ(DataSaved::Get_Sum_Gem(), c.balance);
        EXPECT_EQ(w.gemNotes, c.notes);
        EXPECT_EQ(w.coinNotes, 0);
    }
}

TEST(DataSaved, ALabelKeepsTheOldNumberUntilTheNextNotification) {
    Wallet w;
    int shown = DataSaved::Get_Sum_Coin();
    w.coinFlag->OnValueChanged.AddListener([&shown] { shown = DataSaved::Get_Sum_Coin(); });
    DataSaved::Increase_Coin(100, false);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 100);
    // The quiet increase raised no flag, so the listener has not run and the label still has its
    // first reading.
    EXPECT_EQ(shown, 0);
    // Notifying changes no balance; it only makes the listener read again, which takes shown from
    // 0 to 100.
    DataSaved::Instance()->Notify_Data_Coin_Change();
    EXPECT_EQ(shown, 100);
}

TEST(DataSaved, WorksWithoutAnInstanceAndKeepsBalancesAcrossRuns) {
    Wallet w(false);
    EXPECT_FALSE(DataSaved::instanceExists());
    DataSaved::Increase_Coin(40, true);
    DataSaved::Decrease_Coin(15, true);
    DataSaved::Increase_Gem(3, true);
    DataSaved::Set_Status_Sound(false);
    EXPECT_EQ(w.coinNotes + w.gemNotes, 0);
    // Balances are flushed on every write: a new run sees them even after a crash.
    w.engine.reset();
    // The second engine is pointed at the same directory, so the balances it reports come from
    // what the first one saved: 40 - 15 = 25 coins and 3 gems.
    EngineConfig cfg;
    cfg.saveDir = w.folder.path();
    Engine again(cfg);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 25);
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), 3);
    EXPECT_FALSE(DataSaved::Get_Status_Sound());
    // Only sound was switched off; music was never written and reads as its default.
    EXPECT_TRUE(DataSaved::Get_Status_Music());
}

TEST(DataSaved, ASecondInstanceRemovesItsObject) {
    Wallet w;
    DataSaved* first = DataSaved::Instance();
    ASSERT_NE(first, nullptr);
    // A Handle can be asked whether its object still exists, which a plain pointer could not
    // answer after the removal.
    Handle<GameObject> second = GameObject::Create("DataSaved (copy)");
    second->AddComponent<DataSaved>();
    w.engine->RunFrames(1);
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(DataSaved::Instance(), first);
    Destroy(w.object);
    // The frame lets the destruction take effect before instanceExists is asked.
    w.engine->RunFrames(1);
    EXPECT_FALSE(DataSaved::instanceExists());
}

TEST(BoolGlobalVariable, EveryWriteSignalsEvenWithoutAChange) {
    Bool_Global_Variable flag(true);
    int calls = 0;
    const int id = flag.OnValueChanged.AddListener([&calls] { ++calls; });
    // The flag starts as true, so these two writes change nothing and still count as two signals.
    flag.SetValue(true);
    flag.SetValue(true);
    flag.SetValue(false);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(flag.Value());
    // Returns the flag to its constructed value, true, without a signal: calls is 3 here and
    // reaches 4 only through the SetValue(false) below.
    flag.OnAfterDeserialize();
    EXPECT_TRUE(flag.Value());

    LogCapture log;
    flag.m_EnableDebugging = true;
    flag.SetValue(false);
    EXPECT_TRUE(log.Contains("Value was changed : False"));

    // A listener that removes another during the signal: the removed one is not called.
    int other = 0;
    int otherId = 0;
    // otherId is captured by reference because its value is only known once the next listener has
    // been added. This listener comes first, so it runs before the one it removes.
    flag.OnValueChanged.AddListener([&] { flag.OnValueChanged.RemoveListener(otherId); });
    otherId = flag.OnValueChanged.AddListener([&other] { ++other; });
    flag.OnValueChanged.RemoveListener(id);
    flag.SetValue(true);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(calls, 4);
    // The counting listener and the removed one are gone; the one that did the removing is left.
    EXPECT_EQ(flag.OnValueChanged.listenerCount(), 1u);
}

TEST(BoolGlobalVariable, ListenersAddedDuringTheSignalWaitAndTheSignalCostsNoAllocation) {
    Bool_Global_Variable flag;
    int early = 0, late = 0, self = 0;
    int selfId = 0;
    flag.OnValueChanged.AddListener([&] {
        ++early;
        // The condition limits this to the first signal; otherwise each signal would add one more
        // listener.
        if (early == 1) flag.OnValueChanged.AddListener([&late] { ++late; });
    });
    selfId = flag.OnValueChanged.AddListener([&] {
        ++self;
        flag.OnValueChanged.RemoveListener(selfId);  // removes itself while it runs
    });
    flag.SetValue(true);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(late, 0) << "added during the signal: called from the next one";
    flag.SetValue(true);
    EXPECT_EQ(early, 2);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(flag.OnValueChanged.listenerCount(), 2u);

    // Counting starts once the listeners have settled, so it covers the ten signals and not the
    // setup.
    AllocCounter::Scope scope;
    for (int i = 0; i < 10; ++i) flag.SetValue(i % 2 == 0);
    EXPECT_EQ(scope.Allocations(), 0u);
}
