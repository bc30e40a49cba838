/*
 * Runs asynchronous dialogs from request to event without a screen. Tests script the answers they
 * care about, ask for dialogs and call AsyncRequests_Deliver, which hands the events to Collect;
 * the results are then compared as text in g_events. The script, the event handler and the request
 * list outlive a single test, so the fixture resets them.
 */
#include "services/dialog_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "services/testing/map_texts.h"

namespace dialog_requests_test {

using services_testing::TextMap;

struct Event {
    int32_t subtype;
    TextMap values;
};
std::vector<Event> g_events;

// Copies the map's contents as text, so a test can compare them after delivery without needing the
// map.
void Collect(int32_t subtype, int32_t map) { g_events.push_back({subtype, services_testing::ReadMap(map)}); }

class AsyncDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetHeadless(true);
        Dialog_ClearScript();
        // The vector is global, so events from an earlier test would otherwise be counted here.
        g_events.clear();
        AsyncRequests_SetEventHandler(Collect);
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override {
        (void)::testing::internal::GetCapturedStderr();
        // Drops requests that a failed assertion left undelivered, so that they do not reach the
        // next test.
        AsyncRequests_Clear();
        AsyncRequests_SetEventHandler(nullptr);
        Dialog_ClearScript();
        platform::SetHeadless(false);
    }
};

TEST_F(AsyncDialogs, MessagesAreShownOneAtATimeAndAnsweredInCallOrder) {
    const int32_t ids[] = {Dialog_MessageAsync("c", "one"), Dialog_MessageAsync("c", "two"),
                           Dialog_MessageAsync("c", "three")};
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
    // One call delivers all three: each delivery shows the next dialog, which headless mode
    // answers without a user.
    AsyncRequests_Deliver();
    ASSERT_EQ(g_events.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g_events[i].subtype, kAsyncDialogEvent);
        const TextMap expected = {{"id", std::to_string(ids[i])}, {"status", "1"}};
        EXPECT_EQ(g_events[i].values, expected) << i;
    }
    // A delivered request must not give a second event.
    AsyncRequests_Deliver();
    EXPECT_EQ(g_events.size(), 3u);
}

TEST_F(AsyncDialogs, AQueuedDialogWaitsUntilTheOneOnScreenIsDelivered) {
    // The first dialog is scripted to answer; the second takes its answer only once it is shown.
    Dialog_ScriptAnswer({true, "7", ""});
    const int32_t first = Dialog_InputQueryAsync("c", "How many?", "1");
    const int32_t second = Dialog_QuestionAsync("c", "Sure?");
    Dialog_ScriptAnswer({false, "", ""});  // consumed by the question, shown after the input is delivered
    AsyncRequests_Deliver();
    ASSERT_EQ(g_events.size(), 2u);
    // The entered "7" comes back twice, as the text in result and as the number in value.
    EXPECT_EQ(g_events[0].values,
              (TextMap{{"id", std::to_string(first)}, {"result", "7"}, {"value", "7"}, {"status", "1"}}));
    EXPECT_EQ(g_events[1].values,
              (TextMap{{"id", std::to_string(second)}, {"result", ""}, {"value", "0"}, {"status", "0"}}));
}

TEST_F(AsyncDialogs, AnswersGiveTheirKindsKeys) {
    // The expected values follow the callbacks in Show: "12abc" has the leading number 12, "bob"
    // has 3 letters and so status 4, and a cancelled dialog loses whatever was entered. A login
    // without a user name has status 0 yet keeps its password.
    const struct {
        const char* what;
        // A function pointer delays the request until the loop calls it, after the answer has been
        // scripted.
        int32_t (*ask)();
        DialogAnswer answer;
        TextMap expected;  // without "id"
    } cases[] = {
        {"number", [] { return Dialog_InputQueryAsync("c", "n?", ""); }, {true, "12abc", ""},
         {{"result", "12abc"}, {"value", "12"}, {"status", "1"}}},
        {"cancelled input", [] { return Dialog_InputQueryAsync("c", "n?", "5"); }, {false, "ignored", ""},
         {{"result", ""}, {"value", "0"}, {"status", "0"}}},
        {"yes", [] { return Dialog_QuestionAsync("c", "q?"); }, {true, "", ""},
         {{"result", "1"}, {"value", "1"}, {"status", "1"}}},
        {"login", [] { return Dialog_LoginAsync("ann", "pw"); }, {true, "bob", "hunter2"},
         {{"username", "bob"}, {"password", "hunter2"}, {"status", "4"}}},
        {"login without a user", [] { return Dialog_LoginAsync("", ""); }, {true, "", "hunter2"},
         {{"username", ""}, {"password", "hunter2"}, {"status", "0"}}},
        {"login cancelled", [] { return Dialog_LoginAsync("ann", "pw"); }, {false, "bob", "hunter2"},
         {{"username", ""}, {"password", ""}, {"status", "0"}}},
    };
    for (const auto& c : cases) {
        g_events.clear();
        // The script must come before the request, because a dialog with none ahead of it is
        // shown, and takes its answer, during the call.
        Dialog_ScriptAnswer(c.answer);
        const int32_t id = c.ask();
        AsyncRequests_Deliver();
        ASSERT_EQ(g_events.size(), 1u) << c.what;
        TextMap expected = c.expected;
        expected["id"] = std::to_string(id);
        EXPECT_EQ(g_events[0].values, expected) << c.what;
    }
}

TEST_F(AsyncDialogs, AnAnswerForARequestNoLongerPendingIsDropped) {
    const int32_t id = Dialog_MessageAsync("c", "m");
    AsyncRequests_Deliver();
    ASSERT_EQ(g_events.size(), 1u);
    // Delivery took the request off the chain, so its own id now finds nothing, just like the
    // made-up id + 1000 below.
    Dialog_PostAnswer(id, 1, "late", "");
    Dialog_PostAnswer(id + 1000, 1, "unknown", "");
    AsyncRequests_Deliver();
    EXPECT_EQ(g_events.size(), 1u);
}

TEST_F(AsyncDialogs, ClearingTheListAtShutDownLeavesNoDialogPending) {
    Dialog_MessageAsync("c", "dropped at shut-down");
    // The dialog asked for above still holds g_showing at this point. Clearing has to destroy its
    // request, whose destructor gives that up; otherwise the next dialog would never be shown and
    // no event would arrive.
    AsyncRequests_Clear();
    // A new dialog is shown at once instead of waiting behind the one that was cleared.
    const int32_t id = Dialog_MessageAsync("c", "after");
    AsyncRequests_Deliver();
    // Exactly one event, bearing the new id, shows that the cleared request was not delivered as
    // well.
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].values.at("id"), std::to_string(id));
}

}  // namespace dialog_requests_test
