// The room drawing pass on the event log of one frame: the draw events in their fixed order, instances by layer
// and depth, and layer scripts with the draw event's type and number.
#include "world/room_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_data_flags.h"
#include "core/testing/builtin_calls.h"
#include "datafile/game_data_image.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/shader_resource.h"
#include "graphics/texture_slots.h"
#include "shader_writer.h"
#include "world/background.h"
#include "world/background_builtins.h"
#include "world/camera.h"
#include "world/instance_lifecycle.h"
#include "world/layer.h"
#include "world/testing/event_world.h"

namespace room_draw_test {

std::vector<std::string> g_log;
float g_drawDepth = 0.0f;

std::string Name(int32_t subtype) {
    switch (subtype) {
        case kDrawPre: return "pre";
        case kDrawBegin: return "begin";
        case kDrawNormal: return "draw";
        case kDrawEnd: return "end";
        case kDrawPost: return "post";
        case kDrawGUIBegin: return "guibegin";
        case kDrawGUI: return "gui";
        case kDrawGUIEnd: return "guiend";
        default: return "?";
    }
}

// " shader N" when a shader is selected.
std::string SelectedShader() {
    const ShaderResource* shader = Shader_Pending();
    return shader != nullptr ? " shader " + std::to_string(shader->index) : "";
}
void LogDraw(CInstance* self, CInstance*) {
    g_log.push_back(Name(CurrentEvent.eventNumber) + " " + std::to_string(self->id) + SelectedShader());
    if (CurrentEvent.eventNumber == kDrawNormal) g_drawDepth = GR_DrawDepth;
}
TaggedValue& LayerScript(CInstance*, CInstance*, TaggedValue& result, int, TaggedValue**) {
    g_log.push_back("layer " + std::to_string(CurrentEvent.eventObject) + " type " +
                    std::to_string(CurrentEvent.eventType) + " number " + std::to_string(CurrentEvent.eventNumber) +
                    SelectedShader());
    return result;
}
// Game code that destroys the camera of view 0 while the view is drawn, and a camera's end script that says it ran.
// Asked to, the code then makes another camera, which takes the freed id: its view at (7, 8), the end script its own.
int32_t g_viewCamera = -1;
bool g_makeViewCameraAnew = false;
void DestroyTheViewCamera() {
    CameraManager().DestroyCamera(g_viewCamera);
    if (!g_makeViewCameraAnew) return;
    CCamera* made = CameraManager().CreateCamera();
    made->ViewX = 7;
    made->ViewY = 8;
    made->ViewWidth = 64;
    made->ViewHeight = 48;
    made->Rebuild();
    made->EndScript = 1;
}
void DestroyViewCamera(CInstance*, CInstance*) { DestroyTheViewCamera(); }
TaggedValue& DestroyViewCameraScript(CInstance*, CInstance*, TaggedValue& result, int, TaggedValue**) {
    DestroyTheViewCamera();
    return result;
}
TaggedValue& CameraEndScript(CInstance*, CInstance*, TaggedValue& result, int, TaggedValue**) {
    g_log.push_back("camera end");
    return result;
}
// What a draw event of that number, or a layer's begin script run for one, does once after it logged (self is the
// script's instance, on the layer while the script runs).
void (*g_action)(CInstance* self) = nullptr;
int32_t g_actingEvent = -1;
void ActOnce(CInstance* self) {
    if (CurrentEvent.eventNumber != g_actingEvent) return;
    if (auto* action = std::exchange(g_action, nullptr)) action(self);
}
void LogDrawAndAct(CInstance* self, CInstance* other) {
    LogDraw(self, other);
    ActOnce(self);
}
TaggedValue& ActingScript(CInstance* self, CInstance*, TaggedValue& result, int, TaggedValue**) {
    ActOnce(self);
    return result;
}
// The entry a layer's begin or end script logs as it runs for a draw event.
std::string ScriptRun(const char* which, int32_t layer, int32_t number) {
    return std::string(which) + " script of layer " + std::to_string(layer) + " number " + std::to_string(number);
}
TaggedValue& LayerBeginScript(CInstance*, CInstance*, TaggedValue& result, int, TaggedValue**) {
    g_log.push_back(ScriptRun("begin", CurrentEvent.eventObject, CurrentEvent.eventNumber));
    return result;
}
TaggedValue& LayerEndScript(CInstance*, CInstance*, TaggedValue& result, int, TaggedValue**) {
    g_log.push_back(ScriptRun("end", CurrentEvent.eventObject, CurrentEvent.eventNumber));
    return result;
}
enum Function {
    kLogDraw,
    kLayerScript,
    kDestroyViewCamera,
    kDestroyViewCameraScript,
    kCameraEndScript,
    kLogDrawAndAct,
    kActingScript,
    kLayerBeginScript,
    kLayerEndScript
};
const CompiledFunction kFunctions[] = {{"log_draw", LogDraw, nullptr},
                                       {"layer_script", nullptr, LayerScript},
                                       {"destroy_view_camera", DestroyViewCamera, nullptr},
                                       {"destroy_view_camera_script", nullptr, DestroyViewCameraScript},
                                       {"camera_end_script", nullptr, CameraEndScript},
                                       {"log_draw_and_act", LogDrawAndAct, nullptr},
                                       {"acting_script", nullptr, ActingScript},
                                       {"layer_begin_script", nullptr, LayerBeginScript},
                                       {"layer_end_script", nullptr, LayerEndScript}};

constexpr int32_t kAllDrawEvents[] = {kDrawPre,  kDrawBegin,    kDrawNormal, kDrawEnd,
                                      kDrawPost, kDrawGUIBegin, kDrawGUI,    kDrawGUIEnd};

class RoomDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        RoomDraw_Reset(64, 48);
        object = world.AddObject();
        for (int32_t subtype : kAllDrawEvents) world.AddEvent(object, kEventDraw, subtype, kLogDraw);
        quiet = world.AddObject();
        destroyer = world.AddObject();
        world.AddEvent(destroyer, kEventDraw, kDrawNormal, kDestroyViewCamera);
        actor = world.AddObject();
        for (int32_t subtype : kAllDrawEvents) world.AddEvent(actor, kEventDraw, subtype, kLogDrawAndAct);
        world.Link();
    }
    void TearDown() override { LayerModeEnabled = false; }
    CInstance* Create(float depth) {
        CInstance* instance = Room_CreateInstanceDepth(&world.Room(), 0, 0, static_cast<int32_t>(depth), object);
        instance->flags |= INSTANCE_VISIBLE;
        return instance;
    }
    // View 0 of a layered room, the whole back buffer, with the scripts a camera's begin and end run: script 0
    // destroys the view's camera (and makes another with g_makeViewCameraAnew), script 1 logs "camera end".
    RoomView& ViewWithCameraScripts(GameDataImage& image) {
        LayerModeEnabled = true;
        LoadScripts(image, {{"scr_destroy", kDestroyViewCameraScript}, {"scr_end", kCameraEndScript}});
        CRoom& room = world.Room();
        room.viewsEnabled = true;
        RoomView& v = room.views[0];
        v.visible = true;
        v.wview = v.wport = 64;
        v.hview = v.hport = 48;
        return v;
    }

    EventWorld world{kFunctions};
    int32_t object = -1;
    int32_t quiet = -1;      // no events
    int32_t destroyer = -1;  // its draw event destroys the camera of view 0
    int32_t actor = -1;      // its draw events log and run g_action
};

TEST_F(RoomDrawTest, OneFrameDeliversTheDrawEventsInOrderDeepestFirst) {
    const int32_t front = Create(5)->id;
    const int32_t back = Create(10)->id;
    g_log.clear();
    DrawRoom();
    std::vector<std::string> expected;
    for (int32_t subtype : kAllDrawEvents) {
        for (int32_t id : {back, front}) expected.push_back(Name(subtype) + " " + std::to_string(id));
    }
    EXPECT_EQ(g_log, expected);
}

TEST_F(RoomDrawTest, InARoomWithoutLayersInstancesDeeperThanTheBackgroundsDrawAt11000) {
    LayerModeEnabled = true;  // depths are kept
    Create(15000);
    world.Room().tiles.push_back(RuntimeTile{});  // legacy tiles merge by depth, setting it for each instance
    DrawRoom();
    EXPECT_EQ(g_drawDepth, 11000.0f);
}

TEST_F(RoomDrawTest, LayersDrawInTheirOrderAndTheirScriptsSeeTheDrawEvent) {
    const int32_t nearId = Create(0)->id;
    const int32_t farId = Create(0)->id;
    LayerModeEnabled = true;
    GameDataImage image;
    LoadScripts(image, {{"scr_layer", kLayerScript}});
    CRoom& room = world.Room();
    CLayer* far = Layer_Create(&room, 100, "far");
    CLayer* near = Layer_Create(&room, 50, "near");
    far->beginScript = 0;
    Layer_AddInstance(&room, near, Instance_FindById(nearId));
    Layer_AddInstance(&room, far, Instance_FindById(farId));
    g_log.clear();
    DrawTheRoom(view.bounds);
    const std::string script = "layer " + std::to_string(far->id) + " type 8 number ";
    EXPECT_EQ(g_log, (std::vector<std::string>{script + "72", "begin " + std::to_string(farId),
                                               "begin " + std::to_string(nearId), script + "0",
                                               "draw " + std::to_string(farId), "draw " + std::to_string(nearId),
                                               script + "73", "end " + std::to_string(farId),
                                               "end " + std::to_string(nearId)}));
    Layer_FreeAllLayers(&room);
    Script_Free();
}

// The layer's walk finds that its instances draw nothing, and later frames pass it by: each change that could make
// one draw brings the walk back in the next frame.
TEST_F(RoomDrawTest, ALayerWhoseInstancesDrawNothingIsWalkedAgainOnceOneCouldDraw) {
    struct Case {
        const char* what;
        CInstance* (*change)(CRoom& room, CLayer* layer, CInstance* quietInstance, int32_t drawingObject);
    };
    const Case cases[] = {
        {"its object changed to one with a draw event",
         [](CRoom&, CLayer*, CInstance* instance, int32_t drawing) {
             CInstance_SetObjectIndex(instance, drawing);
             return instance;
         }},
        {"an instance with a draw event joining the layer",
         [](CRoom& room, CLayer* layer, CInstance*, int32_t drawing) {
             CInstance* joining = Room_CreateInstanceDepth(&room, 0, 0, 0, drawing);
             joining->flags |= INSTANCE_VISIBLE;
             Layer_AddInstance(&room, layer, joining);
             return joining;
         }},
    };
    CRoom& room = world.Room();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CInstance* instance = Room_CreateInstanceDepth(&room, 0, 0, 0, quiet);
        instance->flags |= INSTANCE_VISIBLE;
        LayerModeEnabled = true;
        CLayer* layer = Layer_Create(&room, 100, "crowd");
        Layer_AddInstance(&room, layer, instance);
        DrawTheRoom(view.bounds);
        ASSERT_NE(layer->idleAt, 0u);
        DrawTheRoom(view.bounds);
        const CInstance* drawing = c.change(room, layer, instance, object);
        g_log.clear();
        DrawTheRoom(view.bounds);
        EXPECT_NE(std::find(g_log.begin(), g_log.end(), "draw " + std::to_string(drawing->id)), g_log.end());
        Layer_FreeAllLayers(&room);
        LayerModeEnabled = false;
    }
}

// Game code run by the drawing pass that takes away its own layer, or its own place on the layer: a draw event or
// the layer's begin script destroying the layer, an instance moving itself to another layer (which empties its
// dynamic layer and destroys it). Layers and elements are pooled, so the walk's old records lead nowhere or into
// another list: every other layer, and every other instance of a layer that stays, must still get each draw event
// once that frame.
TEST_F(RoomDrawTest, GameCodeTakingAwayItsLayerOrItsPlaceLeavesEveryOtherLayerDrawnOnce) {
    using core_testing::Call;
    core_testing::RegisterOnce("layer_get_id", Room_Layers_Register);
    const auto destroyOwnLayer = [](CInstance* self) { Call("layer_destroy", {self->layer}); };
    struct Case {
        const char* what;
        void (*action)(CInstance* self);
        int32_t event;        // the draw event in which the game code acts
        bool byScript;        // the back layer's begin script acts, else the acting instance's draw event
        bool dynamic;         // the back layer is one made for the acting instance's depth
        bool backLayerStays;  // its other instance draws too
    };
    const Case cases[] = {
        {"a draw event destroying its layer", destroyOwnLayer, kDrawNormal, false, false, false},
        {"a draw-begin event destroying its layer", destroyOwnLayer, kDrawBegin, false, false, false},
        {"a begin script destroying its layer as it is drawn", destroyOwnLayer, kDrawNormal, true, false, false},
        {"a begin script destroying its layer at draw-begin", destroyOwnLayer, kDrawBegin, true, false, false},
        {"an instance leaving its dynamic layer, which goes",
         [](CInstance* self) { Call("layer_add_instance", {Call("layer_create", {50}).v, self->id}); }, kDrawNormal,
         false, true, false},
        {"an instance moving to a layer drawn later",
         [](CInstance* self) { Call("layer_add_instance", {"front", self->id}); }, kDrawNormal, false, false, true},
    };
    LayerModeEnabled = true;
    GameDataImage image;
    LoadScripts(image, {{"scr_act", kActingScript}});
    CRoom& room = world.Room();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CInstance* acting = Room_CreateInstanceDepth(&room, 0, 0, 100, actor);
        acting->flags |= INSTANCE_VISIBLE;
        CInstance* behind = Create(100);
        CInstance* middle = Create(60);
        CInstance* front = Create(10);
        CLayer* back = c.dynamic ? Layer_CreateDynamic(&room, 100) : Layer_Create(&room, 100, "back");
        Layer_AddInstance(&room, Layer_Create(&room, 60, "middle"), middle);
        Layer_AddInstance(&room, Layer_Create(&room, 10, "front"), front);
        if (!c.dynamic) Layer_AddInstance(&room, back, behind);
        Layer_AddInstance(&room, back, acting);  // instances join a layer at the front: the acting one goes first
        if (c.byScript) back->beginScript = 0;
        g_action = c.action;
        g_actingEvent = c.event;
        g_log.clear();
        DrawRoom();
        EXPECT_EQ(g_action, nullptr) << "the game code ran";
        for (int32_t subtype : {kDrawBegin, kDrawNormal, kDrawEnd}) {
            const auto count = [&](const CInstance* instance) {
                return std::count(g_log.begin(), g_log.end(), Name(subtype) + " " + std::to_string(instance->id));
            };
            EXPECT_EQ(count(middle), 1) << Name(subtype);
            EXPECT_EQ(count(front), 1) << Name(subtype);
            if (c.backLayerStays) {
                EXPECT_EQ(count(behind), 1) << Name(subtype);
            }
        }
        Layer_FreeAllLayers(&room);
        for (CInstance* instance : {acting, behind, middle, front}) instance->flags &= ~INSTANCE_VISIBLE;
    }
    Script_Free();
}

// Game code run by the drawing pass that moves a layer to another depth (layer_depth): its own layer ahead of the
// pass, behind it or onto the depth of a layer still to draw; a layer already drawn ahead of the pass; a layer still
// to draw behind the pass or further ahead. Or that moves an instance already drawn to another layer, by putting it
// there (a new element) or by moving its element. Layers run far (150), back (100, the acting instance first),
// middle (60) and front (10), one logging instance on each and the acting one on back as well: every instance must
// get each draw event once that frame, whichever event or script moved it or its layer.
int32_t g_farInstance = -1;  // the instance on the far layer
TEST_F(RoomDrawTest, LayersOrInstancesMovedByGameCodeLeaveEveryInstanceDrawnOnce) {
    using core_testing::Call;
    core_testing::RegisterOnce("layer_get_id", Room_Layers_Register);
    struct Case {
        const char* what;
        void (*action)(CInstance* self);
        bool byScript;  // the back layer's begin script acts, else the acting instance's draw event
    };
    const Case cases[] = {
        {"its own layer moved ahead of the pass", [](CInstance* self) { Call("layer_depth", {self->layer, 30}); },
         false},
        {"its own layer moved behind the pass", [](CInstance* self) { Call("layer_depth", {self->layer, 200}); },
         false},
        {"its own layer moved onto the depth of one still to draw",
         [](CInstance* self) { Call("layer_depth", {self->layer, 60}); }, false},
        {"a begin script moving its layer ahead of the pass",
         [](CInstance* self) { Call("layer_depth", {self->layer, 30}); }, true},
        {"a layer drawn moved ahead of the pass", [](CInstance*) { Call("layer_depth", {"far", 30}); }, false},
        {"a layer still to draw moved behind the pass", [](CInstance*) { Call("layer_depth", {"middle", 200}); },
         false},
        {"a layer still to draw moved further ahead", [](CInstance*) { Call("layer_depth", {"middle", 5}); }, false},
        {"the instance put on a layer still to draw",
         [](CInstance* self) { Call("layer_add_instance", {"front", self->id}); }, false},
        {"an instance drawn put on a layer still to draw",
         [](CInstance*) { Call("layer_add_instance", {"front", g_farInstance}); }, false},
        {"the instance's element moved to a layer still to draw",
         [](CInstance* self) {
             const auto* element =
                 static_cast<CLayerElement*>(IntHashMap_Find(&CurrentRoom->instanceElementMap, self->id));
             Call("layer_element_move", {element->id, Call("layer_get_id", {"front"}).v});
         },
         false},
        {"the instance put on a layer drawn", [](CInstance* self) { Call("layer_add_instance", {"far", self->id}); },
         false},
    };
    LayerModeEnabled = true;
    GameDataImage image;
    LoadScripts(image, {{"scr_act", kActingScript}});
    CRoom& room = world.Room();
    for (const Case& c : cases) {
        for (int32_t event : {kDrawBegin, kDrawNormal}) {
            SCOPED_TRACE(std::string(c.what) + " at " + Name(event));
            CInstance* acting = Room_CreateInstanceDepth(&room, 0, 0, 100, actor);
            acting->flags |= INSTANCE_VISIBLE;
            const struct {
                int32_t depth;
                const char* name;
            } kLayers[] = {{150, "far"}, {100, "back"}, {60, "middle"}, {10, "front"}};
            std::vector<CInstance*> instances{acting};
            CLayer* back = nullptr;
            for (const auto& l : kLayers) {
                CLayer* layer = Layer_Create(&room, l.depth, l.name);
                instances.push_back(Create(static_cast<float>(l.depth)));
                Layer_AddInstance(&room, layer, instances.back());
                if (layer->depth == 100) back = layer;
            }
            g_farInstance = instances[1]->id;
            Layer_AddInstance(&room, back, acting);  // instances join a layer at the front: the acting one goes first
            if (c.byScript) back->beginScript = 0;
            g_action = c.action;
            g_actingEvent = event;
            g_log.clear();
            DrawRoom();
            EXPECT_EQ(g_action, nullptr) << "the game code ran";
            for (int32_t subtype : {kDrawBegin, kDrawNormal, kDrawEnd}) {
                for (const CInstance* instance : instances) {
                    const std::string entry = Name(subtype) + " " + std::to_string(instance->id);
                    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), entry), 1) << entry;
                }
            }
            Layer_FreeAllLayers(&room);
            for (CInstance* instance : instances) instance->flags &= ~INSTANCE_VISIBLE;
        }
    }
    Script_Free();
}

// Game code in a draw-begin or draw event that changes the room's layer list: a layer created ahead of the pass or
// behind it, a layer destroyed, a layer moved to another depth. Layers run far (150), back (100, with the acting
// instance), middle (60) and front (10), each with a begin and an end script: whatever list the pass goes on with,
// every layer runs each of its scripts once in each draw event of the frame, a layer destroyed at most once.
TEST_F(RoomDrawTest, LayersChangedByGameCodeRunTheirBeginAndEndScriptsOncePerDrawEvent) {
    using core_testing::Call;
    core_testing::RegisterOnce("layer_get_id", Room_Layers_Register);
    struct Case {
        const char* what;
        void (*action)(CInstance* self);
        const char* destroyed;  // the layer the game code destroys, if any
    };
    const Case cases[] = {
        {"a layer created ahead of the pass", [](CInstance*) { Call("layer_create", {30}); }, nullptr},
        {"a layer created behind the pass", [](CInstance*) { Call("layer_create", {200}); }, nullptr},
        {"a layer drawn destroyed", [](CInstance*) { Call("layer_destroy", {"far"}); }, "far"},
        {"a layer still to draw destroyed", [](CInstance*) { Call("layer_destroy", {"front"}); }, "front"},
        {"its own layer destroyed", [](CInstance* self) { Call("layer_destroy", {self->layer}); }, "back"},
        {"its own layer moved ahead of the pass", [](CInstance* self) { Call("layer_depth", {self->layer, 30}); },
         nullptr},
        {"its own layer moved behind the pass", [](CInstance* self) { Call("layer_depth", {self->layer, 200}); },
         nullptr},
        {"a layer drawn moved ahead of the pass", [](CInstance*) { Call("layer_depth", {"far", 30}); }, nullptr},
        {"a layer still to draw moved behind the pass", [](CInstance*) { Call("layer_depth", {"middle", 200}); },
         nullptr},
    };
    LayerModeEnabled = true;
    GameDataImage image;
    LoadScripts(image, {{"scr_begin", kLayerBeginScript}, {"scr_end", kLayerEndScript}});
    CRoom& room = world.Room();
    for (const Case& c : cases) {
        for (int32_t event : {kDrawBegin, kDrawNormal}) {
            SCOPED_TRACE(std::string(c.what) + " at " + Name(event));
            CInstance* acting = Room_CreateInstanceDepth(&room, 0, 0, 100, actor);
            acting->flags |= INSTANCE_VISIBLE;
            std::vector<std::pair<std::string, int32_t>> layers;  // name and id
            for (const auto& [depth, name] : {std::pair{150, "far"}, {100, "back"}, {60, "middle"}, {10, "front"}}) {
                CLayer* layer = Layer_Create(&room, depth, name);
                layer->beginScript = 0;
                layer->endScript = 1;
                if (depth == 100) Layer_AddInstance(&room, layer, acting);
                layers.emplace_back(name, layer->id);
            }
            g_action = c.action;
            g_actingEvent = event;
            g_log.clear();
            DrawRoom();
            EXPECT_EQ(g_action, nullptr) << "the game code ran";
            for (const auto& [name, id] : layers) {
                for (int32_t number : kAllDrawEvents) {
                    for (const char* which : {"begin", "end"}) {
                        const std::string run = ScriptRun(which, id, number);
                        const auto runs = std::count(g_log.begin(), g_log.end(), run);
                        if (c.destroyed != nullptr && name == c.destroyed) {
                            EXPECT_LE(runs, 1) << name << ": " << run;
                        } else {
                            EXPECT_EQ(runs, 1) << name << ": " << run;
                        }
                    }
                }
            }
            Layer_FreeAllLayers(&room);
            acting->flags &= ~INSTANCE_VISIBLE;
        }
    }
    Script_Free();
}

// A layer's begin script that destroys the layer the pass stands on and makes another: the pass holds what it walks,
// so the new layer never takes the destroyed one's record while the pass could still reach it, the destroyed layer's
// end script does not run, and the other layers are drawn as usual.
CLayer* g_madeLayer = nullptr;
TEST_F(RoomDrawTest, ALayerItsBeginScriptDestroysIsNotReusedForALayerMadeDuringThePass) {
    using core_testing::Call;
    core_testing::RegisterOnce("layer_get_id", Room_Layers_Register);
    LayerModeEnabled = true;
    GameDataImage image;
    LoadScripts(image, {{"scr_act", kActingScript}, {"scr_begin", kLayerBeginScript}, {"scr_end", kLayerEndScript}});
    CRoom& room = world.Room();
    std::vector<CLayer*> layers;
    for (const auto& [depth, name] : {std::pair{150, "far"}, {100, "back"}, {10, "front"}}) {
        CLayer* layer = Layer_Create(&room, depth, name);
        layer->beginScript = 1;
        layer->endScript = 2;
        layers.push_back(layer);
    }
    CLayer* back = layers[1];
    const int32_t backId = back->id;
    back->beginScript = 0;
    g_action = [](CInstance* self) {
        Call("layer_destroy", {self->layer});
        g_madeLayer = Layer_FindById(CurrentRoom, static_cast<int32_t>(core_testing::Real("layer_create", {120})));
    };
    g_actingEvent = kDrawNormal;
    g_madeLayer = nullptr;
    g_log.clear();
    DrawRoom();
    EXPECT_EQ(g_action, nullptr) << "the game code ran";
    ASSERT_NE(g_madeLayer, nullptr);
    EXPECT_NE(g_madeLayer, back) << "the new layer took the record of the layer the pass stood on";
    EXPECT_EQ(Layer_FindById(&room, backId), nullptr);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), ScriptRun("end", backId, kDrawNormal)), 0);
    for (const CLayer* layer : {layers[0], layers[2]}) {
        for (const char* which : {"begin", "end"}) {
            EXPECT_EQ(std::count(g_log.begin(), g_log.end(), ScriptRun(which, layer->id, kDrawNormal)), 1)
                << layer->name << " " << which;
        }
    }
    Layer_FreeAllLayers(&room);
    Script_Free();
}

// The batcher's staging buffer grown to hold a few dozen quads, so that no draw below flushes it.
void RoomForQuads() {
    GR_Batch_Alloc(kPrimTriangleList, nullptr, kFormatUVColourPos, 6 * 32);
    GR_Batch_Flush();
}

// The x of each legacy tile quad the drawing merge wrote into the batcher's staging buffer, in order; nothing else
// flushes it in a view of a room without layers once the view's clear is done.
std::vector<float> TilesDrawn() {
    const auto* v = reinterpret_cast<const Vertex_UVColourPos*>(batch.staging);
    std::vector<float> xs;
    for (int32_t i = 0; batch.type != -1 && i + 6 <= batch.count; i += 6) xs.push_back(std::round(v[i].x));
    return xs;
}

// The tile group registered and one 8 x 8 background to cut tiles from.
void MakeTileBackground() {
    core_testing::RegisterOnce("tile_add", [] { Function_AddGroup(TileBuiltins()); });
    Background_Free();
    Background_Get(Background_Create())->CreateColour(8, 8, 0xFFFFFF, false);
}

// Tiles at depth 200 (x 0), 0 (x 100 and 200) and -50 (x 300), sorted for the frame; their ids in that order.
std::vector<double> AddTiles(CRoom& room) {
    std::vector<double> ids;
    for (const auto& [x, depth] : {std::pair{0, 200}, {100, 0}, {200, 0}, {300, -50}}) {
        ids.push_back(core_testing::Real("tile_add", {0, 0, 0, 8, 8, x, 0, depth}));
    }
    room.SortTiles();
    return ids;
}

// A draw event in a room without layers changes the legacy tiles while the merge is between them: the tiles of
// AddTiles around an instance at depth 100, which acts once the first tile is drawn. The merge goes on after the last tile it drew, never draws a deleted tile or one twice, and meets a tile
// added at the end.
TEST_F(RoomDrawTest, TilesChangedByADrawEventAreDrawnOnceEachAndDeletedOnesNotAtAll) {
    using core_testing::Call;
    struct Case {
        const char* what;
        void (*action)(CInstance* self);
        std::vector<float> drawn;
    };
    // The tile ids in the order they were added.
    static std::vector<double> ids;
    const Case cases[] = {
        {"the tiles at depth 0 deleted", [](CInstance*) { Call("tile_layer_delete", {0}); }, {0, 300}},
        {"every tile deleted",
         [](CInstance*) {
             for (double id : ids) Call("tile_delete", {id});
         },
         {0}},
        {"a tile still to draw deleted", [](CInstance*) { Call("tile_delete", {ids[1]}); }, {0, 200, 300}},
        {"the tile drawn deleted", [](CInstance*) { Call("tile_delete", {ids[0]}); }, {0, 100, 200, 300}},
        {"a tile deleted under the point", [](CInstance*) { Call("tile_layer_delete_at", {0, 204, 4}); },
         {0, 100, 300}},
        {"a tile added", [](CInstance*) { Call("tile_add", {0, 0, 0, 8, 8, 400, 0, 50}); }, {0, 100, 200, 300, 400}},
        {"the tile drawn given the depth of one still to draw",
         [](CInstance*) { Call("tile_set_depth", {ids[0], -100}); }, {0, 100, 200, 300}},
        {"the tiles at depth 0 moved behind the instance", [](CInstance*) { Call("tile_layer_depth", {0, 150}); },
         {0, 100, 200, 300}},
        {"the tiles at depth 0 shifted", [](CInstance*) { Call("tile_layer_shift", {0, 50, 0}); },
         {0, 150, 250, 300}},
    };
    MakeTileBackground();
    CRoom& room = world.Room();
    CInstance* acting = Room_CreateInstanceDepth(&room, 0, 0, 100, actor);
    acting->flags |= INSTANCE_VISIBLE;
    const GR_ViewBounds rect{0, 0, 640, 480};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ids = AddTiles(room);
        g_action = c.action;
        g_actingEvent = kDrawNormal;
        RoomForQuads();
        DrawTheRoom(rect);
        EXPECT_EQ(g_action, nullptr) << "the game code ran";
        EXPECT_EQ(TilesDrawn(), c.drawn);
        GR_Batch_Flush();
        room.tiles.clear();
    }
    Background_Free();
    GR_Texture_FreeAll();
}

// A draw event that draws a whole frame (as the sleep action does) after making a tile still to draw the deepest: the
// inner frame must not sort the tiles under the outer merge, which goes on with the tiles after the one it drew.
TEST_F(RoomDrawTest, AFrameDrawnInsideADrawEventLeavesTheTilesInTheOrderTheOuterMergeWalks) {
    using core_testing::Call;
    MakeTileBackground();
    CRoom& room = world.Room();
    CInstance* acting = Room_CreateInstanceDepth(&room, 0, 0, 100, actor);
    acting->flags |= INSTANCE_VISIBLE;
    static double last = 0;
    last = AddTiles(room).back();
    // The inner frame's own drawing is flushed away: what is left is what the outer merge drew after it.
    g_action = [](CInstance*) {
        Call("tile_set_depth", {last, 300});
        DrawRoom();
        GR_Batch_Flush();
        RoomForQuads();
    };
    g_actingEvent = kDrawNormal;
    RoomForQuads();
    DrawTheRoom({0, 0, 640, 480});
    EXPECT_EQ(g_action, nullptr) << "the game code ran";
    EXPECT_EQ(TilesDrawn(), (std::vector<float>{100, 200, 300}));
    GR_Batch_Flush();
    room.tiles.clear();
    Background_Free();
    GR_Texture_FreeAll();
}

// One shader, id 0, loaded from its chunk; it does not compile here, which selecting it does not need.
void LoadOneShader() {
    datafile::ShaderInfo shader;
    shader.name = "shd_tint";
    datafile::DataFileWriter writer;
    datafile::WriteShaders(writer, {std::optional<datafile::ShaderInfo>(shader)});
    static GameDataImage image;
    image = GameDataImage(writer.Build());
    GameData_WalkChunks(image, [](ChunkReader& chunk) {
        if (std::strcmp(chunk.Tag(), "SHDR") == 0) SHDR_Load(chunk);
    });
    ASSERT_EQ(Shader_Count(), 1);
}

TEST_F(RoomDrawTest, ALayersShaderIsSelectedWhileItsElementsAndScriptsRunAndResetAfter) {
    const int32_t shadedId = Create(0)->id;
    const int32_t plainId = Create(0)->id;
    LayerModeEnabled = true;
    GameDataImage image;
    LoadScripts(image, {{"scr_layer", kLayerScript}});
    LoadOneShader();
    CRoom& room = world.Room();
    CLayer* shaded = Layer_Create(&room, 100, "shaded");
    CLayer* plain = Layer_Create(&room, 50, "plain");
    shaded->shader = 0;
    shaded->beginScript = shaded->endScript = 0;
    Layer_AddInstance(&room, shaded, Instance_FindById(shadedId));
    Layer_AddInstance(&room, plain, Instance_FindById(plainId));
    g_log.clear();
    DrawTheRoom(view.bounds);
    const std::string script = "layer " + std::to_string(shaded->id) + " type 8 number ";
    const std::string inShaded = std::to_string(shadedId) + " shader 0", inPlain = std::to_string(plainId);
    EXPECT_EQ(g_log, (std::vector<std::string>{script + "72 shader 0", "begin " + inShaded, script + "72 shader 0",
                                               "begin " + inPlain, script + "0 shader 0", "draw " + inShaded,
                                               script + "0 shader 0", "draw " + inPlain, script + "73 shader 0",
                                               "end " + inShaded, script + "73 shader 0", "end " + inPlain}));
    EXPECT_EQ(Shader_Pending(), nullptr);
    Layer_FreeAllLayers(&room);
    Script_Free();
    Shader_FreeAll();
}

// A view's camera destroyed by game code while the view is updated or drawn: what was left to do with that camera
// (rebuilding its matrices, applying it, its end script) is skipped, and the frame ends as usual.
TEST_F(RoomDrawTest, AViewWhoseCameraIsDestroyedWhileItIsDrawnSkipsWhatBelongedToTheCamera) {
    GameDataImage image;
    CRoom& room = world.Room();
    RoomView& v = ViewWithCameraScripts(image);
    enum Where { kUpdateScript, kBeginScript, kDrawEvent };
    const struct {
        const char* what;
        Where where;
    } kCases[] = {{"in its update script", kUpdateScript},
                  {"in its begin script", kBeginScript},
                  {"in a draw event of the room", kDrawEvent}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        CCamera* camera = CameraManager().CreateCamera();
        g_viewCamera = v.camera = camera->GetID();
        camera->UpdateScript = c.where == kUpdateScript ? 0 : -1;
        camera->BeginScript = c.where == kBeginScript ? 0 : -1;
        camera->EndScript = 1;
        CameraManager().RefreshSlots();
        CInstance* instance = nullptr;
        if (c.where == kDrawEvent) {
            instance = Room_CreateInstanceDepth(&room, 0, 0, 0, destroyer);
            instance->flags |= INSTANCE_VISIBLE;
        }
        g_log.clear();
        DrawRoom();
        EXPECT_EQ(CameraManager().GetCamera(g_viewCamera), nullptr);
        EXPECT_EQ(CameraManager().GetActiveCamera(), nullptr);
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "camera end"), 0);
        if (instance != nullptr) instance->flags &= ~INSTANCE_VISIBLE;
        CameraManager().EndRoom();
    }
    v = RoomView{};
    Script_Free();
}

// The same game code making another camera, which takes the destroyed one's id: the view neither applies it (the
// room is drawn through what was applied before) nor runs its end script, and the camera is left as the game made it.
TEST_F(RoomDrawTest, ACameraMadeUnderTheIdOfAViewsDestroyedCameraIsNeitherAppliedNorEndedByTheView) {
    GameDataImage image;
    CRoom& room = world.Room();
    RoomView& v = ViewWithCameraScripts(image);
    static ActiveViewBoundsRecord seen;  // the room region a draw event of the view sees
    CInstance* watcher = Room_CreateInstanceDepth(&room, 0, 0, 10, actor);
    watcher->flags |= INSTANCE_VISIBLE;
    g_makeViewCameraAnew = true;
    for (const bool inBeginScript : {true, false}) {
        SCOPED_TRACE(inBeginScript ? "in its begin script" : "in a draw event of the room");
        CCamera* camera = CameraManager().CreateCamera();
        g_viewCamera = v.camera = camera->GetID();
        camera->BeginScript = inBeginScript ? 0 : -1;
        camera->EndScript = 1;
        CameraManager().RefreshSlots();
        CInstance* destroying = nullptr;
        if (!inBeginScript) {
            destroying = Room_CreateInstanceDepth(&room, 0, 0, 20, destroyer);
            destroying->flags |= INSTANCE_VISIBLE;
        }
        g_action = [](CInstance*) { seen = ActiveViewBounds; };
        g_actingEvent = kDrawNormal;
        ActiveViewBounds = {};
        g_log.clear();
        DrawRoom();
        const CCamera* made = CameraManager().GetCamera(g_viewCamera);
        ASSERT_NE(made, nullptr) << "the game's camera took the id";
        EXPECT_NE(made, camera);
        EXPECT_EQ(made->GetViewX(), 7.0f);
        EXPECT_EQ(made->GetViewY(), 8.0f);
        EXPECT_EQ(made->EndScript, 1);
        EXPECT_EQ(g_action, nullptr) << "the view was drawn";
        if (inBeginScript) {
            EXPECT_NE(seen.x, 7.0f) << "the game's camera was applied";
            EXPECT_NE(seen.y, 8.0f) << "the game's camera was applied";
        }
        EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "camera end"), 0);
        if (destroying != nullptr) destroying->flags &= ~INSTANCE_VISIBLE;
        CameraManager().EndRoom();
    }
    g_makeViewCameraAnew = false;
    watcher->flags &= ~INSTANCE_VISIBLE;
    v = RoomView{};
    Script_Free();
}

struct FollowCase {
    const char* what;
    bool byId;
    float x, y;
    int32_t speed;
    float viewX, viewY;
};

// The view starts at (0, 0), 200 by 100, with borders of 32, in a room of 1000 by 600.
const FollowCase kFollowCases[] = {
    {"inside the borders: no move", false, 100, 50, -1, 0, 0},
    {"past the right and bottom borders", false, 500, 300, -1, 332, 232},
    {"by instance id", true, 500, 300, -1, 332, 232},
    {"held at the room's far edges", false, 990, 590, -1, 800, 500},
    {"limited by the speed", false, 500, 300, 5, 5, 5},
};

TEST_F(RoomDrawTest, AViewOfARoomWithoutCamerasFollowsItsObject) {
    LayerModeEnabled = false;  // views without cameras
    CInstance* followed = Create(0);
    CRoom& room = world.Room();
    room.width = 1000;
    room.height = 600;
    room.viewsEnabled = true;
    RoomView& v = room.views[0];
    v.visible = true;
    v.wview = 200;
    v.hview = 100;
    for (const FollowCase& c : kFollowCases) {
        v.xview = v.yview = 0;
        v.hspeed = v.vspeed = c.speed;
        v.object = c.byId ? followed->id : object;
        followed->x = c.x;
        followed->y = c.y;
        Views_Update();
        EXPECT_EQ(v.xview, c.viewX) << c.what;
        EXPECT_EQ(v.yview, c.viewY) << c.what;
    }
}

}  // namespace room_draw_test
