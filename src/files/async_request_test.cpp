// The asynchronous request list and the HTTP built-ins, against a loopback server the tests start themselves.
#include "files/async_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "buffers/buffer_manager.h"
#include "core/testing/raised_errors.h"
#include "core/testing/wait_until.h"
#include "ds/ds_common.h"
#include "ds/ds_map.h"
#include "ds/testing/replaced_maps.h"
#include "files/testing/file_calls.h"
#include "files/testing/temp_sandbox.h"
#include "core/testing/to_string_struct.h"
#include "platform/testing/loopback_http_server.h"

using file_testing::FileCall;
using file_testing::Number;
using file_testing::TakeLastReport;

namespace async_request_test {

using TextMap = std::map<std::string, std::string>;

std::string TextOf(const TaggedValue* v) {
    TaggedValue plain = *v;
    plain.kind &= VALUE_KIND_MASK;
    if (const char* text = Value_GetStringText(&plain)) return text;
    char* text = String_Format(&plain);
    std::string result = text;
    MemoryManager::Free(text);
    return result;
}

TextMap ReadMap(int32_t index) {
    TextMap values;
    NamedMutexLock lock(DsMutex());
    const CDS_Map* map = dsMaps.Find(index);
    if (map == nullptr) return values;
    for (const CHashNode* node = map->First(); node != nullptr; node = map->Next(node))
        values[TextOf(&node->entry->key)] = TextOf(&node->entry->value);
    return values;
}

// One delivered event: its subtype, its map, the response-header map it names, and whether the event map still
// existed afterwards.
struct Event {
    int32_t subtype;
    int32_t map;
    TextMap values;
    TextMap headers;
};

std::vector<Event> g_events;

void Collect(int32_t subtype, int32_t map) {
    Event event{subtype, map, ReadMap(map), {}};
    if (event.values.count("response_headers") != 0)
        event.headers = ReadMap(std::stoi(event.values["response_headers"]));
    g_events.push_back(event);
}

class AsyncRequestTest : public testing::Test {
protected:
    void SetUp() override {
        DataStructures_FreeAll();
        g_events.clear();
        AsyncRequests_SetEventHandler(Collect);
    }
    void TearDown() override {
        AsyncRequests_Clear();
        AsyncRequests_SetEventHandler(nullptr);
        DataStructures_FreeAll();
    }

    // Runs asynchronous stages until count final results (events with "result") have arrived, while the worker
    // threads finish the requests; the final results in order.
    static std::vector<Event> DeliverResults(size_t count) {
        std::vector<Event> results;
        core_testing::WaitUntil([&] {
            g_events.clear();
            AsyncRequests_Deliver();
            for (const Event& e : g_events) {
                if (e.values.count("result") != 0) results.push_back(e);
            }
            return results.size() >= count;
        });
        return results;
    }

    TempSandbox sandbox;
    RaisedErrors errors;
};

TEST_F(AsyncRequestTest, QueuedMapsAreDeliveredInOrderAndDestroyedAfterTheirEvent) {
    const int32_t first = DsMap_CreateFromKeyValues(1, "event_type", 0.0, "first");
    const int32_t second = DsMap_CreateFromKeyValues(1, "event_type", 0.0, "second");
    AsyncRequest_Create(first, 75);
    AsyncRequest_Create(second, 70);
    AsyncRequest_Create(DsMap_CreateFromKeyValues(0), 12);  // below 60: no event
    g_events.clear();
    AsyncRequests_Deliver();
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].subtype, 75);
    EXPECT_EQ(g_events[0].values["event_type"], "first");
    EXPECT_EQ(g_events[1].subtype, 70);
    EXPECT_EQ(g_events[1].values["event_type"], "second");
    EXPECT_EQ(DsMaps_CountLive(), 0);
    g_events.clear();
    AsyncRequests_Deliver();
    EXPECT_TRUE(g_events.empty());

    // A record taken out of the list before its stage is never delivered.
    auto* record = new HTTP_REQ_CONTEXT("name", 16, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(record->data[15], 0xFF);
    record->status = 7;
    HttpRequest_Unlink(record);
    AsyncRequests_Deliver();
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(DsMaps_CountLive(), 0);
}

// Before its stage the game destroys a queued event's map (through a handle it kept from a map gone since) and makes
// one of its own, which takes the freed handle: the event goes out without a map, and the game's map is left alone.
TEST_F(AsyncRequestTest, AQueuedMapTheGameReplacedBeforeItsEventIsNeitherGivenNorDestroyed) {
    const int32_t queued = DsMap_CreateFromKeyValues(1, "event_type", 0.0, "queued");
    AsyncRequest_Create(queued, 70);
    const std::vector<int32_t> game = ds_testing::ReplaceMaps({queued});
    ASSERT_EQ(game, std::vector<int32_t>{queued}) << "the game's map took the handle";
    g_events.clear();
    AsyncRequests_Deliver();
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].subtype, 70);
    EXPECT_EQ(g_events[0].map, -1) << "the event's own map is gone";
    EXPECT_TRUE(ds_testing::GameMapsKept(game));
    EXPECT_EQ(DsMaps_CountLive(), 0);
}

// The game's asynchronous event destroying async_load, and the response-header map it names when it names one, and
// making maps of its own, which take the freed handles.
std::vector<int32_t> g_replaced;
std::vector<int32_t> g_gameMaps;
void ReplaceEventMaps(int32_t subtype, int32_t map) {
    Collect(subtype, map);
    g_replaced = {map};
    const TextMap& values = g_events.back().values;
    if (values.count("response_headers") != 0) g_replaced.push_back(std::stoi(values.at("response_headers")));
    g_gameMaps = ds_testing::ReplaceMaps(g_replaced);
}

// After the event the runtime destroys the maps it made for it, not the game's maps that took their handles.
TEST_F(AsyncRequestTest, MapsTheGameMakesInAnEventUnderItsMapsHandlesOutliveTheEvent) {
    AsyncRequests_SetEventHandler(ReplaceEventMaps);
    const struct {
        const char* what;
        void (*queue)();
    } cases[] = {
        {"a queued map",
         [] { AsyncRequest_Create(DsMap_CreateFromKeyValues(1, "event_type", 0.0, "queued"), 70); }},
        {"a download's progress map",
         [] {
             auto* record = new HTTP_REQ_CONTEXT(
                 "http://localhost/file", 16, [](HTTP_REQ_CONTEXT*, void*, int32_t*) { return 0; }, nullptr, nullptr,
                 true);
             record->status = 3;
         }},
        {"a result naming the response-header map",
         [] {
             const auto process = [](HTTP_REQ_CONTEXT* record, void*, int32_t* map) {
                 const double headers = record->headerMapMade.handle;
                 *map = DsMap_CreateFromKeyValues(1, "response_headers", headers, nullptr);
                 return 70;
             };
             auto* record = new HTTP_REQ_CONTEXT("name", 0, process, nullptr, nullptr, true);
             record->status = 7;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.queue();
        g_gameMaps.clear();
        AsyncRequests_Deliver();
        AsyncRequests_Clear();  // a download still in progress goes with its header map
        std::vector<int32_t> taken = g_gameMaps;
        std::sort(taken.begin(), taken.end());
        std::sort(g_replaced.begin(), g_replaced.end());
        ASSERT_EQ(taken, g_replaced) << "the game's maps took the handles";
        EXPECT_TRUE(ds_testing::GameMapsKept(g_gameMaps));
        EXPECT_EQ(DsMaps_CountLive(), 0);
    }
}

// The one live map: the header map of the request just made.
int32_t OnlyLiveMap() {
    NamedMutexLock lock(DsMutex());
    int32_t found = -1;
    for (int32_t handle = 0; handle < dsMaps.length; ++handle) {
        if (dsMaps.slots[handle] == nullptr) continue;
        EXPECT_EQ(found, -1) << "a second live map";
        found = handle;
    }
    return found;
}

// Before its result arrives the game destroys a request's header map (through a handle it kept from a map gone since)
// and makes one of its own, which takes the freed handle: the text, file and buffer results name no header map, and
// the game's map is left as it was.
TEST_F(AsyncRequestTest, AResultNamesNoHeaderMapOnceTheGameReplacedIt) {
    LoopbackHttpServer server(3, [](const std::string&) {
        return LoopbackHttpServer::Response(200, "X-Kind: result\r\n", "payload");
    });
    const int32_t buffer = Buffer_Create(1, eBuffer_Grow, 1);
    const struct {
        const char* what;
        void (*request)(const std::string& url, int32_t buffer);
    } cases[] = {
        {"text", [](const std::string& url, int32_t) { FileCall("http_get", {url.c_str()}); }},
        {"file", [](const std::string& url, int32_t) { FileCall("http_get_file", {url.c_str(), "got.bin"}); }},
        {"buffer",
         [](const std::string& url, int32_t buffer) {
             TaggedValue noHeaders;
             Value_InitReal(&noHeaders, -1);
             TaggedValue into;
             Value_InitReal(&into, buffer);
             FileCall("http_request", {url.c_str(), "GET", noHeaders, into});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.request(server.Url("/get"), buffer);
        const int32_t headers = OnlyLiveMap();
        const std::vector<int32_t> game = ds_testing::ReplaceMaps({headers});
        ASSERT_EQ(game, std::vector<int32_t>{headers}) << "the game's map took the handle";
        const std::vector<Event> results = DeliverResults(1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].values.at("status"), "0");
        EXPECT_EQ(results[0].values.at("response_headers"), "-1");
        EXPECT_TRUE(ds_testing::GameMapsKept(game));
        EXPECT_EQ(DsMaps_CountLive(), 0);
    }
    Buffer_Free(buffer);
}

TEST_F(AsyncRequestTest, OneStageWalksTheListOnceWhateverFinishes) {
    // A download in progress ahead of two finished requests: one progress event, then the two results.
    auto* download = new HTTP_REQ_CONTEXT(
        "http://localhost/file", 16, [](HTTP_REQ_CONTEXT*, void*, int32_t*) { return 0; }, nullptr, nullptr, true);
    download->status = 3;
    AsyncRequest_Create(DsMap_CreateFromKeyValues(1, "event_type", 0.0, "first"), 70);
    AsyncRequest_Create(DsMap_CreateFromKeyValues(1, "event_type", 0.0, "second"), 70);
    g_events.clear();
    AsyncRequests_Deliver();
    std::vector<int32_t> subtypes;
    for (const Event& e : g_events) subtypes.push_back(e.subtype);
    EXPECT_EQ(subtypes, (std::vector<int32_t>{62, 70, 70}));
    HttpRequest_Unlink(download);
}

TEST_F(AsyncRequestTest, TwoGetsHaveConsecutiveIdsAndDeliverTheirResults) {
    LoopbackHttpServer server(2, [](const std::string& request) {
        const std::string body = request.find("GET /one") == 0 ? "first body" : "second body";
        return LoopbackHttpServer::Response(200, "X-Dup: one\r\nX-Dup: two\r\n", body);
    });
    const int one = Number(FileCall("http_get", {server.Url("/one").c_str()}));
    const int two = Number(FileCall("http_get", {server.Url("/two").c_str()}));
    EXPECT_EQ(two, one + 1);
    std::map<int, Event> byId;
    for (const Event& e : DeliverResults(2)) byId[std::stoi(e.values.at("id"))] = e;
    ASSERT_EQ(byId.size(), 2u);
    EXPECT_EQ(byId[one].subtype, 62);
    EXPECT_EQ(byId[one].values["result"], "first body");
    EXPECT_EQ(byId[two].values["result"], "second body");
    EXPECT_EQ(byId[one].values["url"], server.Url("/one"));
    EXPECT_EQ(byId[one].values["http_status"], "200");
    EXPECT_EQ(byId[one].values["status"], "0");
    EXPECT_EQ(byId[one].headers["X-Dup"], "one");
    EXPECT_EQ(byId[one].headers["Content-Length"], "10");
    // The event map and the header map are gone once the event has run.
    EXPECT_EQ(DsMaps_CountLive(), 0);
}

TEST_F(AsyncRequestTest, RequestsBeyondTheWorkerLimitWaitAndCompleteLater) {
    constexpr int kRequests = 12;
    LoopbackHttpServer server(kRequests, [](const std::string& request) {
        return LoopbackHttpServer::Response(200, "", request.substr(4, request.find(' ', 4) - 4));
    });
    std::vector<int> ids;
    for (int i = 0; i < kRequests; ++i)
        ids.push_back(Number(FileCall("http_get", {server.Url("/r" + std::to_string(i)).c_str()})));
    std::map<int, std::string> results;
    for (const Event& e : DeliverResults(kRequests)) results[std::stoi(e.values.at("id"))] = e.values.at("result");
    ASSERT_EQ(results.size(), static_cast<size_t>(kRequests));
    for (int i = 0; i < kRequests; ++i) EXPECT_EQ(results[ids[static_cast<size_t>(i)]], "/r" + std::to_string(i));
}

TEST_F(AsyncRequestTest, PostsRequestsAndFileDownloads) {
    LoopbackHttpServer server(3, [](const std::string& request) {
        return LoopbackHttpServer::Response(request.find("GET /missing") == 0 ? 404 : 200, "", "payload");
    });
    FileCall("http_post_string", {server.Url("/post").c_str(), "a=1&b=2"});
    TaggedValue headerMap;
    Value_InitReal(&headerMap, DsMap_CreateFromKeyValues(1, "X-Test", 0.0, "yes"));
    FileCall("http_request", {server.Url("/put").c_str(), "PUT", headerMap, "body text"});
    FileCall("http_get_file", {server.Url("/file").c_str(), "downloads/got.bin"});
    const std::vector<Event> results = DeliverResults(3);
    ASSERT_EQ(results.size(), 3u);

    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    bool sawPost = false;
    bool sawPut = false;
    for (const std::string& r : requests) {
        if (r.find("POST /post") == 0) sawPost = r.find("\r\n\r\na=1&b=2") != std::string::npos;
        if (r.find("PUT /put") == 0)
            sawPut = r.find("X-Test: yes\r\n") != std::string::npos && r.find("body text") != std::string::npos;
    }
    EXPECT_TRUE(sawPost);
    EXPECT_TRUE(sawPut);
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "downloads/got.bin"), "payload");
    for (const Event& e : results) {
        if (e.values.at("url") == server.Url("/file")) {
            EXPECT_EQ(e.values.at("result"), sandbox.SaveFolder() + "downloads/got.bin");
        }
        EXPECT_EQ(e.values.at("status"), "0");
    }
}

// The body of the request whose head starts with start, or "(none)".
std::string BodyOf(const std::vector<std::string>& requests, const std::string& start) {
    for (const std::string& r : requests) {
        if (r.find(start) == 0) return r.substr(r.find("\r\n\r\n") + 4);
    }
    return "(none)";
}

TEST_F(AsyncRequestTest, BufferBodiesSendTheirUsedBytesUpToTheContentLength) {
    LoopbackHttpServer server(3, [](const std::string&) { return LoopbackHttpServer::Response(200, "", "ok"); });
    const int32_t buffer = Buffer_Create(64, eBuffer_Fixed, 1);
    Buffer_WriteRawToIndex(buffer, reinterpret_cast<const uint8_t*>("0123456789"), 10);
    TaggedValue bufferArg;
    Value_InitReal(&bufferArg, buffer);
    const struct {
        const char* path;
        const char* contentLength;  // the header map's entry, or null for no map
        const char* sentLength;
        const char* body;
    } cases[] = {
        {"/plain", nullptr, "10", "0123456789"},
        {"/short", "4", "4", "0123"},
        {"/long", "40", "10", "0123456789"},
    };
    for (const auto& c : cases) {
        TaggedValue headers;
        Value_InitReal(&headers, c.contentLength != nullptr
                                     ? DsMap_CreateFromKeyValues(1, "Content-Length", 0.0, c.contentLength)
                                     : -1.0);
        FileCall("http_request", {server.Url(c.path).c_str(), "POST", headers, bufferArg});
    }
    ASSERT_EQ(DeliverResults(3).size(), 3u);
    const std::vector<std::string> requests = server.Requests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string start = std::string("POST ") + c.path + " ";
        EXPECT_EQ(BodyOf(requests, start), c.body);
        for (const std::string& r : requests) {
            if (r.find(start) != 0) continue;
            EXPECT_NE(r.find(std::string("Content-Length: ") + c.sentLength + "\r\n"), std::string::npos);
        }
    }
    Buffer_Free(buffer);
}

TEST_F(AsyncRequestTest, AnEmptyBufferReceivesTheResponseAtItsPosition) {
    LoopbackHttpServer server(1, [](const std::string&) { return LoopbackHttpServer::Response(200, "", "bytes!"); });
    const int32_t buffer = Buffer_Create(1, eBuffer_Grow, 1);
    Buffer_Get(buffer)->Seek(eBuffer_SeekStart, 1);
    TaggedValue bufferArg;
    Value_InitReal(&bufferArg, buffer);
    TaggedValue noHeaders;
    Value_InitReal(&noHeaders, -1);
    const int id = Number(FileCall("http_request", {server.Url("/get").c_str(), "GET", noHeaders, bufferArg}));
    const std::vector<Event> results = DeliverResults(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].values.at("id"), std::to_string(id));
    EXPECT_EQ(results[0].values.at("status"), "0");
    EXPECT_EQ(results[0].values.at("result"), "7");  // the position after the bytes
    EXPECT_EQ(results[0].values.at("sizeDownloaded"), "6");
    const IBuffer* b = Buffer_Get(buffer);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->data) + 1, 6), "bytes!");
    EXPECT_EQ(BodyOf(server.Requests(), "GET /get "), "");
    Buffer_Free(buffer);
}

// What a buffer holds and where it stands; "<none>" for a handle that names none.
std::string BufferState(int32_t handle) {
    const IBuffer* b = Buffer_Get(handle);
    if (b == nullptr) return "<none>";
    return std::string(reinterpret_cast<const char*>(b->data), static_cast<size_t>(b->size)) + " at " +
           std::to_string(b->position) + ", used " + std::to_string(b->usedSize);
}

// The game deletes the receiving buffer before the response arrives and makes another, which takes the handle: the
// response goes into neither, and the request failed.
TEST_F(AsyncRequestTest, ABufferReplacedBeforeTheResponseTakesNothingOfIt) {
    LoopbackHttpServer server(1, [](const std::string&) { return LoopbackHttpServer::Response(200, "", "bytes!"); });
    const int32_t buffer = Buffer_Create(1, eBuffer_Grow, 1);
    TaggedValue bufferArg;
    Value_InitReal(&bufferArg, buffer);
    TaggedValue noHeaders;
    Value_InitReal(&noHeaders, -1);
    FileCall("http_request", {server.Url("/get").c_str(), "GET", noHeaders, bufferArg});
    Buffer_Free(buffer);
    ASSERT_EQ(Buffer_Create(1, eBuffer_Grow, 1), buffer);
    const std::string asMade = BufferState(buffer);
    const std::vector<Event> results = DeliverResults(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].values.at("status"), "-1");
    EXPECT_EQ(BufferState(buffer), asMade);
    Buffer_Free(buffer);
}

// A header value's toString (game code run while the headers are read) deletes its own entry, or the buffer that
// is to receive the response, and may make another buffer, which takes the handle: the headers are read from what
// the map held, and a deleted buffer is not used, so the request goes without one and the new buffer stays as made.
TEST_F(AsyncRequestTest, AHeaderValuesToStringMayChangeTheMapOrDeleteTheBuffer) {
    LoopbackHttpServer server(3, [](const std::string&) { return LoopbackHttpServer::Response(200, "", "bytes!"); });
    const struct {
        const char* what;
        bool deleteEntry;
        bool deleteBuffer;
        bool makeBuffer;
        const char* status;  // of the result
    } cases[] = {
        {"the entry deleted", true, false, false, "0"},
        {"the buffer deleted", false, true, false, "0"},
        {"the buffer replaced", false, true, true, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t buffer = Buffer_Create(1, eBuffer_Grow, 1);
        const int32_t headers = DsMap_CreateFromKeyValues(0);
        std::string asMade;
        const core_testing::ToStringStruct value("struct", [&] {
            if (c.deleteEntry) ds_testing::Call("ds_map_delete", {headers, "X-Struct"});
            if (c.deleteBuffer) Buffer_Free(buffer);
            if (c.makeBuffer) {
                EXPECT_EQ(Buffer_Create(1, eBuffer_Grow, 1), buffer);
                asMade = BufferState(buffer);
            }
        });
        {
            NamedMutexLock lock(DsMutex());
            TaggedValue key;
            Value_InitUndefined(&key);
            Value_MakeString(&key, "X-Struct");
            dsMaps.Find(headers)->Add(&key, &value.value);
            Value_Release(&key);
        }
        TaggedValue headersArg;
        Value_InitReal(&headersArg, headers);
        TaggedValue bufferArg;
        Value_InitReal(&bufferArg, buffer);
        FileCall("http_request", {server.Url("/get").c_str(), "GET", headersArg, bufferArg});
        const std::vector<Event> results = DeliverResults(1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].values.at("status"), c.status);
        EXPECT_NE(BodyOf(server.Requests(), "X-Struct: struct"), "<none>");
        if (c.makeBuffer) {
            EXPECT_EQ(BufferState(buffer), asMade);
        }
        if (c.deleteBuffer) {
            EXPECT_EQ(results[0].values.at("result"), "bytes!");  // the text result of a request without a buffer
        } else {
            EXPECT_EQ(BufferState(buffer), "bytes! at 6, used 6");
        }
        Buffer_Free(buffer);
        ds_testing::Call("ds_map_destroy", {headers});
    }
}

TEST_F(AsyncRequestTest, RequestsThatCannotStartOrFailAreAnsweredAsSuch) {
    EXPECT_EQ(Number(FileCall("http_get", {"HTTP://127.0.0.1/"})), -1);
    EXPECT_EQ(Number(FileCall("http_get", {"ftp://127.0.0.1/"})), -1);
    EXPECT_EQ(Number(FileCall("http_get_file", {"http://127.0.0.1/", "../outside.bin"})), -1);

    TaggedValue badHeaders;
    Value_InitReal(&badHeaders, DsMap_CreateFromKeyValues(1, "X-Evil", 0.0, "a\r\nInjected: 1"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(Number(FileCall("http_request", {"http://127.0.0.1/", "GET", badHeaders, ""})), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(TakeLastReport().find("must not contain a line break"), std::string::npos);

    int port = 0;
    {
        LoopbackHttpServer closed(0, [](const std::string&) { return std::string(); });
        port = closed.Port();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    testing::internal::CaptureStdout();
    FileCall("http_get", {url.c_str()});
    const std::vector<Event> results = DeliverResults(1);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].values.at("status"), "-1");
    EXPECT_EQ(results[0].values.at("result"), "");
    EXPECT_NE(printed.find("HttpError:"), std::string::npos);
}

}  // namespace async_request_test
