// An HTTP request end to end, run headless against a loopback server: a controller asks for a page in its Create
// event, and the answer arrives in a later step as the asynchronous HTTP event, whose map names the request id
// that the call returned and holds the server's text.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "core/game_code.h"
#include "core/testing/wait_until.h"
#include "game/testing/unpaced_frames.h"
#include "platform/testing/loopback_http_server.h"
#include "services/testing/map_texts.h"
#include "shell/testing/async_game.h"
#include "world/run_state.h"

namespace http_game_test {

const kzl::Builtin http_get("http_get");

std::string g_url;
std::atomic<int> g_steps = 0;

void ControllerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Create_0");
    EventLog.push_back("asked " + std::to_string(static_cast<int32_t>(http_get(s, g_url.c_str()).Real())));
}
void ControllerHttp(CInstance*, CInstance*) {
    services_testing::TextMap map = services_testing::ReadMap(run::asyncLoad);
    // A slow machine may see the transfer in progress (status 1) before the answer: only the answer is logged.
    if (map["status"] == "1") return;
    EventLog.push_back("http id=" + map["id"] + " status=" + map["status"] + " http_status=" + map["http_status"] +
                       " result=" + map["result"]);
}

void ControllerStep(CInstance*, CInstance*) { ++g_steps; }

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjController_Create_0", ControllerCreate, nullptr},
    {"kzl_Object_ObjController_Other_62", ControllerHttp, nullptr},
    {"kzl_Object_ObjController_Step_0", ControllerStep, nullptr},
};

TEST(HttpGame, TheAnswerArrivesAsTheAsynchronousHttpEvent) {
    LoopbackHttpServer server(1, [](const std::string&) {
        return LoopbackHttpServer::Response(200, "", "hello from the server");
    });
    g_url = server.Url("/greeting");
    TestGameFunctions = kFunctions;
    EventLog.clear();
    RunnerHarness harness(TestGame_AsyncControllerGame(62), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    EXPECT_TRUE(TestGame_RunUntilLogged(harness, 2));
    EXPECT_EQ(harness.End(), 0);
    ASSERT_EQ(EventLog.size(), 2u);
    const std::string id = EventLog[0].substr(std::string("asked ").size());
    EXPECT_NE(id, "-1");
    EXPECT_EQ(EventLog[1], "http id=" + id + " status=0 http_status=200 result=hello from the server");
}

// A request thread that gets its turn late: the server holds its answer until the game has stepped far more often
// than a quick answer takes, and the answer still arrives as the event.
TEST(HttpGame, AnAnswerThatComesManyStepsLaterStillArrives) {
    constexpr int kLateStep = 1500;
    g_steps = 0;
    LoopbackHttpServer server(1, [](const std::string&) {
        core_testing::WaitUntil([] { return g_steps >= kLateStep; });
        return LoopbackHttpServer::Response(200, "", "late");
    });
    g_url = server.Url("/late");
    TestGameFunctions = kFunctions;
    EventLog.clear();
    game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(TestGame_AsyncControllerGame(62, true), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    EXPECT_TRUE(TestGame_RunUntilLogged(harness, 2));
    EXPECT_GE(g_steps, kLateStep);
    EXPECT_EQ(harness.End(), 0);
    ASSERT_EQ(EventLog.size(), 2u);
    EXPECT_NE(EventLog[1].find("status=0 http_status=200 result=late"), std::string::npos) << EventLog[1];
}

}  // namespace http_game_test
