// An HTTP request end to end, run headless against a loopback server: a controller asks for a page in its Create
// event, and the answer arrives in a later step as the asynchronous HTTP event, whose map names the request id
// that the call returned and holds the server's text.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "platform/testing/loopback_http_server.h"
#include "services/testing/map_texts.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/run_state.h"

namespace http_game_test {

const kzl::Builtin http_get("http_get");

std::string g_url;

void ControllerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Create_0");
    EventLog.push_back("asked " + std::to_string(static_cast<int32_t>(http_get(s, g_url.c_str()).Real())));
}
void ControllerHttp(CInstance*, CInstance*) {
    services_testing::TextMap map = services_testing::ReadMap(run::asyncLoad);
    EventLog.push_back("http id=" + map["id"] + " status=" + map["status"] + " http_status=" + map["http_status"] +
                       " result=" + map["result"]);
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjController_Create_0", ControllerCreate, nullptr},
    {"kzl_Object_ObjController_Other_62", ControllerHttp, nullptr},
};

std::vector<uint8_t> ControllerGame() {
    TestGame game;
    game.header.roomOrder = {0};
    datafile::ObjectDefinition controller;
    controller.name = "ObjController";
    controller.events = {{EVENT_CREATE, 0, 0}, {EVENT_OTHER, 62, 1}};
    game.objects = {controller};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    return game.Build();
}

TEST(HttpGame, TheAnswerArrivesAsTheAsynchronousHttpEvent) {
    LoopbackHttpServer server(1, [](const std::string&) {
        return LoopbackHttpServer::Response(200, "", "hello from the server");
    });
    g_url = server.Url("/greeting");
    TestGameFunctions = kFunctions;
    EventLog.clear();
    RunnerHarness harness(ControllerGame(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    // The transfer runs on a worker: steps go on until its event has arrived (a few seconds at most).
    for (int frame = 0; frame < 500 && EventLog.size() < 2; ++frame) {
        harness.RunFrames(1);
        timespec delay{0, 5000000};
        nanosleep(&delay, nullptr);
    }
    EXPECT_EQ(harness.End(), 0);
    ASSERT_EQ(EventLog.size(), 2u);
    const std::string id = EventLog[0].substr(std::string("asked ").size());
    EXPECT_NE(id, "-1");
    EXPECT_EQ(EventLog[1], "http id=" + id + " status=0 http_status=200 result=hello from the server");
}

}  // namespace http_game_test
