/*
 * Checks when removed resources are really released, using a table of records whose destructor
 * writes their name to a log. The order of the log shows whether a removal released its record at
 * once or left it for the end of the outermost hold. The later tests check that a held resource
 * stops answering once its handle is reused or a release has happened, and that a release which
 * opens a hold of its own releases each record once.
 */
#include "core/resource_hold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/handle_table.h"

namespace resource_hold_test {

// A resource that tells when it is released.
struct Record {
    explicit Record(std::string n, std::vector<std::string>& log) : name(std::move(n)), released(&log) {}
    ~Record() { released->push_back(name); }
    std::string name;
    std::vector<std::string>* released;
};

TEST(ResourceHold, ARemovedRecordIsReleasedAtOnceOutsideAHoldAndAtTheOutermostHoldsEndWithin) {
    std::vector<std::string> released;
    HandleTable<Record> table;
    const int32_t a = table.Add(new Record("a", released));
    const int32_t b = table.Add(new Record("b", released));
    const int32_t c = table.Add(new Record("c", released));

    EXPECT_TRUE(table.Remove(a));
    EXPECT_EQ(released, std::vector<std::string>{"a"});
    {
        const ResourceHold outer;
        {
            const ResourceHold inner;
            EXPECT_TRUE(table.Remove(c));
            EXPECT_TRUE(table.Remove(b));
            EXPECT_FALSE(table.Remove(b));
            EXPECT_EQ(table.Find(b), nullptr);
        }
        // The inner hold's end only lowers the depth from 2 to 1, so c and b still wait.
        EXPECT_EQ(released, std::vector<std::string>{"a"});
        EXPECT_TRUE(Resource_RetiredWaiting());
    }
    // Records go in the order they were removed, c before b, not in the order they were added.
    EXPECT_EQ(released, (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_FALSE(Resource_RetiredWaiting());
    table.RemoveAll();
    MemoryManager::Free(table.slots);
}

TEST(ResourceHold, AHeldResourceIsGoneOnceRemovedEvenWhenAnotherTakesItsHandle) {
    std::vector<std::string> released;
    HandleTable<Record> table;
    // Declared after the log and the table, so it is destroyed first: the records released at its
    // end still find the log alive.
    const ResourceHold hold;
    const int32_t handle = table.Add(new Record("given", released));
    const HeldResource<Record> held = table.Hold(handle);
    ASSERT_NE(table.Live(held), nullptr);
    EXPECT_EQ(table.Live(held)->name, "given");

    table.Remove(handle);
    const int32_t again = table.Add(new Record("made by the game", released));
    ASSERT_EQ(again, handle);
    // Nothing was released, so the release count still matches. The answer is null because the
    // handle now finds the second record, which cannot share the first one's address while that
    // one waits.
    EXPECT_EQ(table.Live(held), nullptr);
    EXPECT_TRUE(released.empty());

    EXPECT_EQ(table.Live(table.Hold(-1)), nullptr);
    EXPECT_EQ(table.Live(table.Hold(99)), nullptr);
    table.RemoveAll();
    MemoryManager::Free(table.slots);
}

TEST(ResourceHold, AHeldResourceKeptPastAReleaseAnswersNothing) {
    std::vector<std::string> released;
    HandleTable<Record> table;
    const int32_t handle = table.Add(new Record("kept", released));
    const int32_t other = table.Add(new Record("other", released));
    const HeldResource<Record> held = table.Hold(handle);
    table.Remove(other);  // outside a hold: released at once, so addresses may be given again
    // One release moved the count on, and that alone makes Live answer null, although the handle
    // still finds its own record.
    EXPECT_EQ(table.Live(held), nullptr);
    EXPECT_NE(table.Find(handle), nullptr);
    table.RemoveAll();
    MemoryManager::Free(table.slots);
}

// A release that runs game code: the code's own built-in calls are holds whose end must not release the batch
// being released a second time, and what the code retires is released too.
std::vector<std::string>* g_log = nullptr;
HandleTable<Record>* g_table = nullptr;

void ReleaseRunningCode(void* record) {
    g_log->push_back("dispose");
    {
        const ResourceHold call;
        // The depth is 1 here, so the removed record is retired, then released when this hold
        // ends, while the outer release is still running.
        g_table->Remove(0);
    }
    delete static_cast<Record*>(record);
}

TEST(ResourceHold, AReleaseThatRunsCodeRetiringMoreReleasesEachRecordOnce) {
    std::vector<std::string> released;
    HandleTable<Record> table;
    g_log = &released;
    g_table = &table;
    table.Add(new Record("destroyed by the dispose", released));
    {
        const ResourceHold hold;
        Resource_Retire(new Record("with a dispose", released), ReleaseRunningCode);
    }
    // The nested release logs its record before the outer one reaches its delete, which is why
    // "with a dispose" comes last.
    EXPECT_EQ(released, (std::vector<std::string>{"dispose", "destroyed by the dispose", "with a dispose"}));
    EXPECT_FALSE(Resource_RetiredWaiting());
    MemoryManager::Free(table.slots);
}

}  // namespace resource_hold_test
