// A sprite added from a URL end to end, run headless against a loopback server that answers 404: the index comes
// back at once with no frames, and a later step brings the image-loaded event naming the URL, the index and the
// server's status, with the sprite still empty.
#include <gtest/gtest.h>

#include <string>

#include "core/game_code.h"
#include "platform/testing/loopback_http_server.h"
#include "services/testing/map_texts.h"
#include "shell/testing/async_game.h"
#include "world/run_state.h"

namespace sprite_url_game_test {

const kzl::Builtin sprite_add("sprite_add");
const kzl::Builtin sprite_get_number("sprite_get_number");

std::string g_url;
double g_sprite = -1;

std::string Number(kzl::Scope& s) {
    return std::to_string(static_cast<int32_t>(sprite_get_number(s, g_sprite).Real()));
}

void ControllerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Create_0");
    // File, frames, remove background, smooth, origin.
    g_sprite = sprite_add(s, g_url.c_str(), 1.0, false, false, 0.0, 0.0).Real();
    EventLog.push_back("added " + std::to_string(static_cast<int32_t>(g_sprite)) + " frames=" + Number(s));
}
void ControllerImageLoaded(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjController_Other_60");
    services_testing::TextMap map = services_testing::ReadMap(run::asyncLoad);
    EventLog.push_back("loaded id=" + map["id"] + " filename=" + map["filename"] + " status=" + map["status"] +
                       " http_status=" + map["http_status"] + " frames=" + Number(s));
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjController_Create_0", ControllerCreate, nullptr},
    {"kzl_Object_ObjController_Other_60", ControllerImageLoaded, nullptr},
};

TEST(SpriteUrlGame, AMissingImageLeavesTheSpriteEmptyAndStillSendsTheImageLoadedEvent) {
    LoopbackHttpServer server(1, [](const std::string&) {
        return LoopbackHttpServer::Response(404, "", "no such picture");
    });
    g_url = server.Url("/fox.png");
    TestGameFunctions = kFunctions;
    EventLog.clear();
    RunnerHarness harness(TestGame_AsyncControllerGame(60), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    EXPECT_TRUE(TestGame_RunUntilLogged(harness, 2));
    EXPECT_EQ(harness.End(), 0);
    ASSERT_EQ(EventLog.size(), 2u);
    EXPECT_EQ(EventLog[0], "added 0 frames=0");
    EXPECT_EQ(EventLog[1], "loaded id=0 filename=" + g_url + " status=0 http_status=404 frames=0");
}

}  // namespace sprite_url_game_test
