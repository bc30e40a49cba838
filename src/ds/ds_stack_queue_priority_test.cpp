/*
 * Checks the stack, queue and priority queue by three routes: the built-ins called by name, the
 * entry points for compiled code, and the classes themselves. The built-in cases create a
 * structure, pass its handle as a number to later calls, and read each answer with Real, Text or
 * IsUndefined. Reports of a missing structure or argument are checked right after the call that
 * should raise them. Steps within a test build on what earlier ones left behind, so adding or
 * moving a call changes what later lines must expect.
 */
#include <gtest/gtest.h>

#include <string>

#include "ds/ds_priority.h"
#include "ds/ds_queue.h"
#include "ds/ds_stack.h"
#include "ds/testing/ds_calls.h"
#include "ds/testing/ds_fixture.h"

using ds_testing::Arg;
using ds_testing::Call;
using ds_testing::IsUndefined;
using ds_testing::Real;
using ds_testing::ReportedMissing;
using ds_testing::TakeLastReport;
using ds_testing::Text;

namespace ds_stack_queue_priority_test {

class DsSequenceTest : public ds_testing::DataStructureTest {};

TEST_F(DsSequenceTest, StackPopsInReverseOrder) {
    const int stack = static_cast<int>(Real(Call("ds_stack_create")));
    Call("ds_stack_push", {stack, 1, 2, 3});
    EXPECT_EQ(Real(Call("ds_stack_top", {stack})), 3.0);
    EXPECT_EQ(Real(Call("ds_stack_size", {stack})), 3.0);
    for (double expected : {3.0, 2.0, 1.0}) EXPECT_EQ(Real(Call("ds_stack_pop", {stack})), expected);
    // Running empty is not an error for scripts: pop and top both answer undefined.
    EXPECT_TRUE(IsUndefined(Call("ds_stack_pop", {stack})));
    EXPECT_TRUE(IsUndefined(Call("ds_stack_top", {stack})));
    EXPECT_EQ(Real(Call("ds_stack_empty", {stack})), 1.0);

    Call("ds_stack_push", {stack});
    EXPECT_TRUE(ReportedMissing());

    // Popped texts stay referenced in their slots until overwritten or cleared.
    Call("ds_stack_push", {stack, "a", "b"});
    // The count drops to 1, but "b" still sits in slot 1 and holds its reference.
    EXPECT_EQ(Text(Call("ds_stack_pop", {stack})), "b");
    const int copy = static_cast<int>(Real(Call("ds_stack_create")));
    // Copying takes every slot up to the capacity, so the popped "b" goes along with the live "a".
    Call("ds_stack_copy", {copy, stack});
    // A stack copied onto itself must return early and keep its contents; the top is still "a"
    // below.
    Call("ds_stack_copy", {stack, stack});
    // Popping the copy must not disturb the source, whose top is read next.
    EXPECT_EQ(Text(Call("ds_stack_pop", {copy})), "a");
    EXPECT_EQ(Text(Call("ds_stack_top", {stack})), "a");
    Call("ds_stack_clear", {stack});
    EXPECT_EQ(Real(Call("ds_stack_size", {stack})), 0.0);

    Call("ds_stack_destroy", {stack});
    EXPECT_TRUE(IsUndefined(Call("ds_stack_size", {stack})));
    EXPECT_TRUE(ReportedMissing());
}

TEST_F(DsSequenceTest, StackEntriesOfCompiledCode) {
    const int32_t stack = DsStack_Create();
    TaggedValue handle = test_values::Real(stack);
    TaggedValue one = test_values::Real(1);
    TaggedValue two = test_values::Real(2);
    TaggedValue* args[] = {&handle, &one, &two};
    // A count of 1 covers the handle alone, so nothing is pushed and the call is reported.
    DsStack_Push(1, args);
    EXPECT_TRUE(ReportedMissing());
    DsStack_Push(3, args);
    EXPECT_EQ(DsStack_Pop(stack)->real, 2.0);
    EXPECT_EQ(DsStack_Pop(stack)->real, 1.0);
    // The empty stack answers a real 0 through a valid pointer, where the built-in would answer
    // undefined.
    const TaggedValue* empty = DsStack_Pop(stack);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->kind, VALUE_REAL);
    EXPECT_EQ(empty->real, 0.0);
    // A handle that names no stack gives null, which keeps it apart from an empty stack.
    EXPECT_EQ(DsStack_Pop(stack + 1), nullptr);
    EXPECT_TRUE(ReportedMissing());
}

TEST_F(DsSequenceTest, QueueDequeuesInOrderAndCompacts) {
    const int queue = static_cast<int>(Real(Call("ds_queue_create")));
    Call("ds_queue_enqueue", {queue});  // nothing to add
    // Unlike a stack push, an enqueue without values passes silently.
    EXPECT_EQ(TakeLastReport(), "");
    Call("ds_queue_enqueue", {queue, "a", "b"});
    EXPECT_EQ(Text(Call("ds_queue_dequeue", {queue})), "a");
    EXPECT_EQ(Text(Call("ds_queue_head", {queue})), "b");
    EXPECT_EQ(Text(Call("ds_queue_tail", {queue})), "b");
    Call("ds_queue_dequeue", {queue});
    EXPECT_TRUE(IsUndefined(Call("ds_queue_dequeue", {queue})));
    EXPECT_EQ(Real(Call("ds_queue_empty", {queue})), 1.0);

    CDS_Queue direct;
    for (int i = 0; i < 20; ++i) {
        TaggedValue v = test_values::Real(i);
        direct.Enqueue(&v);
    }
    // Sixteen dequeues only advance the head; the slots before it stay in place until the next one
    // compacts.
    for (int i = 0; i < 16; ++i) direct.Dequeue();
    EXPECT_EQ(direct.HeadIndex(), 16);
    EXPECT_EQ(direct.Dequeue()->real, 16.0);  // the 17th: the rest moves to the front, the answer stays intact
    EXPECT_EQ(direct.HeadIndex(), 0);
    // 20 values less 17 dequeued leaves 17, 18 and 19 in positions 0 to 2, so the tail is 3.
    EXPECT_EQ(direct.TailIndex(), 3);
    EXPECT_EQ(direct.Head()->real, 17.0);

    EXPECT_EQ(DsQueue_Size(queue), 0);
    Call("ds_queue_enqueue", {queue, 5});
    EXPECT_EQ(DsQueue_Size(queue), 1);
    TaggedValue out = test_values::Undefined();
    DsQueue_DequeueInto(queue, &out);
    EXPECT_EQ(out.real, 5.0);
    // Both handles without a queue count as size 0; the report checked below follows the second
    // call.
    EXPECT_EQ(DsQueue_Size(-1), 0);
    EXPECT_EQ(DsQueue_Size(queue + 1), 0);
    EXPECT_TRUE(ReportedMissing());
}

TEST_F(DsSequenceTest, PriorityTiesGoToTheFirstInStorageOrder) {
    const int pq = static_cast<int>(Real(Call("ds_priority_create")));
    // On an empty queue, deleting answers real 0 while finding answers undefined.
    EXPECT_EQ(Real(Call("ds_priority_delete_max", {pq})), 0.0);
    EXPECT_TRUE(IsUndefined(Call("ds_priority_find_max", {pq})));

    // Priorities 5, 9, 9, 1 at positions 0 to 3.
    Call("ds_priority_add", {pq, "p0", 5});
    Call("ds_priority_add", {pq, "p1", 9});
    Call("ds_priority_add", {pq, "p2", 9});
    Call("ds_priority_add", {pq, "p3", 1});
    // p1 and p2 tie at 9, and the lower position wins.
    EXPECT_EQ(Text(Call("ds_priority_find_max", {pq})), "p1");
    EXPECT_EQ(Text(Call("ds_priority_delete_max", {pq})), "p1");  // p3 moves into position 1
    // Storage is now p0 at 5, p3 at 1, p2 at 9.
    EXPECT_EQ(Text(Call("ds_priority_find_min", {pq})), "p3");
    EXPECT_EQ(Text(Call("ds_priority_delete_max", {pq})), "p2");
    EXPECT_EQ(Real(Call("ds_priority_size", {pq})), 2.0);

    EXPECT_EQ(Real(Call("ds_priority_find_priority", {pq, "p0"})), 5.0);
    // Lowering p0 from 5 to 0 puts it below p3's 1, so the next delete_min must take p0.
    Call("ds_priority_change_priority", {pq, "p0", 0});
    EXPECT_EQ(Text(Call("ds_priority_delete_min", {pq})), "p0");
    // Deleting a value that is not there must leave p3 alone; the delete after it then empties the
    // queue.
    Call("ds_priority_delete_value", {pq, "absent"});
    Call("ds_priority_delete_value", {pq, "p3"});
    EXPECT_EQ(Real(Call("ds_priority_empty", {pq})), 1.0);
    EXPECT_TRUE(IsUndefined(Call("ds_priority_find_priority", {pq, "p3"})));

    const int copy = static_cast<int>(Real(Call("ds_priority_create")));
    Call("ds_priority_add", {pq, "x", 1});
    Call("ds_priority_copy", {copy, pq});
    Call("ds_priority_copy", {pq, pq});
    // Clearing the original after the copy shows that the two share no storage.
    Call("ds_priority_clear", {pq});
    EXPECT_EQ(Text(Call("ds_priority_find_max", {copy})), "x");
    Call("ds_priority_destroy", {pq});
    // A destroyed queue answers undefined with a report, where an empty one answered 0.
    EXPECT_TRUE(IsUndefined(Call("ds_priority_delete_max", {pq})));
    EXPECT_TRUE(ReportedMissing());
}

TEST_F(DsSequenceTest, TheCollectorSeesEveryValueThatMayHoldAnObject) {
    // Works for all three classes, since each has the same GatherGCRefs. The visitor captures
    // nothing and counts through the context pointer instead.
    const auto count = [](const auto& structure) {
        int visits = 0;
        structure.GatherGCRefs([](const TaggedValue*, void* n) { ++*static_cast<int*>(n); }, &visits);
        return visits;
    };
    const TaggedValue v = test_values::Real(1);
    CDS_Stack stack;
    CDS_Queue queue;
    CDS_Priority priority;
    for (int i = 0; i < 3; ++i) {
        stack.Push(&v);
        queue.Enqueue(&v);
        priority.Add(&v, &v);
    }
    stack.Pop();
    queue.Dequeue();
    // Three pushed less one popped: the popped slot still holds its value but lies past the count,
    // so it is not visited.
    EXPECT_EQ(count(stack), 2);      // the live values
    // The first enqueue allocates 16 slots, and the visit covers them whatever the head and tail
    // are.
    EXPECT_EQ(count(queue), 16);     // every slot, dequeued ones too
    EXPECT_EQ(count(priority), 32);  // every value and priority slot
}

}  // namespace ds_stack_queue_priority_test
