/*
 * Checks CDS_Priority by running it side by side with a plain vector that is searched from the
 * front. Each random step applies one operation to both, then compares the answer, if there is
 * one, and the size. At the end of a run the queue is written out, read into a second queue and
 * emptied by DeleteMin against the same reference. Both sides must get the same operations in the
 * same order, because ties are settled by storage position and one missed step would shift them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "ds/ds_priority.h"
#include "ds/testing/ds_fixture.h"

namespace ds_priority_test {

// The queue's documented order, kept the plain way: entries in storage order, every answer a search from the first
// entry, a deletion moving the last entry into the freed position.
struct Entry {
    double value;
    double priority;
};

// Best and Find answer -1 when there is nothing to return, and callers test for that before they
// index Entries or call DeleteAt.
class ReferenceQueue {
public:
    void Add(double value, double priority) { m_entries.push_back({value, priority}); }
    int Best(int sign) const {
        int best = m_entries.empty() ? -1 : 0;
        for (int i = 1; i < static_cast<int>(m_entries.size()); ++i) {
            // Strictly greater, so an equal priority further on does not replace the first one
            // found.
            if ((m_entries[i].priority - m_entries[best].priority) * sign > 0) best = i;
        }
        return best;
    }
    int Find(double value) const {
        for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
            if (m_entries[i].value == value) return i;
        }
        return -1;
    }
    void DeleteAt(int i) {
        // Changes which entry wins later ties: deleting the first of A, B, C leaves C, B, so C now
        // comes before B. When i is the last entry it is assigned to itself and then dropped.
        m_entries[i] = m_entries.back();
        m_entries.pop_back();
    }
    void ChangePriority(int i, double priority) { m_entries[i].priority = priority; }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

TaggedValue Real(double x) {
    TaggedValue v;
    Value_InitReal(&v, x);
    return v;
}

// Takes the member function as a parameter so that DeleteMin and DeleteMax share one helper. The
// test expects 0.0 from it when the queue is empty.
double Taken(void (CDS_Priority::*remove)(TaggedValue*), CDS_Priority& queue) {
    TaggedValue out;
    (queue.*remove)(&out);
    return out.real;
}

class DsPriorityOrderTest : public ds_testing::DataStructureTest {};

// Long random runs over few distinct priorities (many ties) and few distinct values (finds hit the first of
// several): every answer, and the storage order the text form writes, matches the plain search.
TEST_F(DsPriorityOrderTest, HeapAnswersMatchTheSearchFromTheFirstEntry) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        // The generator's sequence is fixed by the standard and is reduced with % rather than a
        // library distribution, so a failing seed replays the same steps on any platform.
        std::mt19937 random(seed);
        CDS_Priority queue;
        ReferenceQueue reference;
        for (int step = 0; step < 4000; ++step) {
            const double value = static_cast<double>(random() % 40);
            const double priority = static_cast<double>(random() % 6);
            const TaggedValue v = Real(value);
            const TaggedValue p = Real(priority);
            // Three draws in eight add and three try to delete, so the size drifts up and down
            // instead of growing steadily.
            switch (random() % 8) {
                case 0:
                case 1:
                case 2:
                    queue.Add(&v, &p);
                    reference.Add(value, priority);
                    break;
                case 3: {
                    const int best = reference.Best(-1);
                    const double got = Taken(&CDS_Priority::DeleteMin, queue);
                    EXPECT_EQ(got, best >= 0 ? reference.Entries()[best].value : 0.0) << "seed " << seed;
                    if (best >= 0) reference.DeleteAt(best);
                    break;
                }
                case 4: {
                    const int best = reference.Best(1);
                    const double got = Taken(&CDS_Priority::DeleteMax, queue);
                    EXPECT_EQ(got, best >= 0 ? reference.Entries()[best].value : 0.0) << "seed " << seed;
                    if (best >= 0) reference.DeleteAt(best);
                    break;
                }
                case 5: {
                    queue.ChangePriority(&v, &p);
                    // A value may be stored several times and only its first entry changes. A
                    // value that is not stored must leave both queues as they were.
                    const int at = reference.Find(value);
                    if (at >= 0) reference.ChangePriority(at, priority);
                    break;
                }
                case 6: {
                    queue.DeleteValue(&v);
                    const int at = reference.Find(value);
                    if (at >= 0) reference.DeleteAt(at);
                    break;
                }
                default: {
                    const TaggedValue* min = queue.FindMin();
                    const TaggedValue* max = queue.FindMax();
                    const int lowest = reference.Best(-1);
                    const int highest = reference.Best(1);
                    // Guards the indexing below: Best gives -1 for either sign only when the
                    // reference is empty, so a non-null min means that both indices are valid.
                    ASSERT_EQ(min != nullptr, lowest >= 0);
                    if (min != nullptr) {
                        EXPECT_EQ(min->real, reference.Entries()[lowest].value);
                        EXPECT_EQ(max->real, reference.Entries()[highest].value);
                    }
                    break;
                }
            }
            // Stops the test at once, since after a difference in size the later comparisons would
            // say nothing useful.
            ASSERT_EQ(queue.Size(), static_cast<int32_t>(reference.Entries().size()));
        }
        // The storage order is what the text form writes: a queue read back from it answers the same.
        char* text = queue.Write();
        CDS_Priority copy;
        ASSERT_TRUE(copy.Read(text, false));
        MemoryManager::Free(text);
        for (const Entry& expected : reference.Entries()) {
            const TaggedValue v = Real(expected.value);
            ASSERT_NE(copy.FindPriority(&v), nullptr);
        }
        while (copy.Size() > 0) {
            // Emptying the copy checks its whole order, ties included: if reading had rearranged
            // entries of equal priority, different values would come out here.
            const int best = reference.Best(-1);
            EXPECT_EQ(Taken(&CDS_Priority::DeleteMin, copy), reference.Entries()[best].value);
            reference.DeleteAt(best);
        }
    }
}

}  // namespace ds_priority_test
