#include "files/async_request.h"

#include <cstring>
#include <vector>

#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_map.h"
#include "ds/ds_map_ref.h"

namespace {

HTTP_REQ_CONTEXT* g_head = nullptr;
int32_t g_nextId = 0;
AsyncEventHandler g_eventHandler = nullptr;

struct GenericPayload {
    DsMapRef map;
    int32_t subtype;
};

void Unlink(HTTP_REQ_CONTEXT* record) {
    for (HTTP_REQ_CONTEXT** link = &g_head; *link != nullptr; link = &(*link)->next) {
        if (*link == record) {
            *link = record->next;
            record->next = nullptr;
            return;
        }
    }
}

int32_t GenericProcess(HTTP_REQ_CONTEXT*, void* payload, int32_t* mapIndex) {
    const auto* generic = static_cast<const GenericPayload*>(payload);
    *mapIndex = AsyncRequest_EventMap(generic->map);
    return generic->subtype;
}

// A record dropped before its event destroys its map; after the event, the map is gone already.
void GenericCleanup(HTTP_REQ_CONTEXT* record) {
    auto* generic = static_cast<GenericPayload*>(record->payload);
    DsMap_DestroyRef(generic->map);
    delete generic;
}

// The progress map of a record that is receiving its body.
int32_t HttpRequest_Progress(const HTTP_REQ_CONTEXT* record) {
    return DsMap_CreateFromKeyValues(5, "id", static_cast<double>(record->id), nullptr, "status", 1.0, nullptr, "url",
                                     0.0, record->url.c_str(), "contentLength",
                                     static_cast<double>(record->contentLength), nullptr, "sizeDownloaded",
                                     static_cast<double>(record->received), nullptr);
}

void Fire(int32_t subtype, int32_t mapIndex) {
    if (g_eventHandler != nullptr) g_eventHandler(subtype, mapIndex);
}

}  // namespace

NamedMutex& HttpMutex() {
    static NamedMutex mutex("HttpMutex");
    return mutex;
}

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url, int32_t dataSize, ProcessRoutine process, CleanupRoutine cleanup,
                                   void* payload, bool append)
    : process(process), cleanup(cleanup), payload(payload), url(url != nullptr ? url : "") {
    NamedMutexLock http(HttpMutex());
    NamedMutexLock ds(DsMutex());
    if (dataSize > 0) {
        data = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(dataSize), false));
        if (data != nullptr) {
            std::memset(data, 0xFF, static_cast<size_t>(dataSize));
            this->dataSize = dataSize;
        }
    }
    headerMapMade = DsMap_Ref(DsMap_CreateFromKeyValues(0));
    HTTP_REQ_CONTEXT** link = &g_head;
    if (append) {
        while (*link != nullptr) link = &(*link)->next;
    }
    next = *link;
    *link = this;
    id = g_nextId++;
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() {
    NamedMutexLock http(HttpMutex());
    MemoryManager::Free(data);
    DsMap_DestroyRef(headerMapMade);
}

void HttpRequest_Unlink(HTTP_REQ_CONTEXT* record) {
    bool found = false;
    {
        NamedMutexLock http(HttpMutex());
        for (HTTP_REQ_CONTEXT* r = g_head; r != nullptr && !found; r = r->next) found = r == record;
        if (found) Unlink(record);
    }
    // Deleted outside the lock: a worker still running is waited for, and it needs the lock to finish.
    if (found) delete record;
}

void AsyncRequest_Create(int32_t mapIndex, int32_t subtype) {
    auto* record = new HTTP_REQ_CONTEXT(nullptr, 0, GenericProcess, GenericCleanup,
                                        new GenericPayload{DsMap_Ref(mapIndex), subtype}, true);
    NamedMutexLock http(HttpMutex());
    record->status = 7;
}

int32_t AsyncRequest_EventMap(const DsMapRef& made) { return DsMap_FindRef(made) != nullptr ? made.handle : -1; }

void HttpRequest_ParseHeaders(HTTP_REQ_CONTEXT* record, const char* headers) {
    if (headers == nullptr) return;
    NamedMutexLock ds(DsMutex());
    CDS_Map* map = DsMap_FindRef(record->headerMapMade);
    if (map == nullptr) return;
    const char* p = headers;
    while (*p != '\0') {
        const size_t length = std::strcspn(p, "\r\n");
        const std::string line(p, length);
        p += length;
        while (*p == '\r' || *p == '\n') ++p;
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        TaggedValue key;
        TaggedValue value;
        Value_InitUndefined(&key);
        Value_InitUndefined(&value);
        Value_MakeString(&key, line.substr(0, colon).c_str());
        Value_MakeString(&value, line.substr(colon + 2).c_str());
        map->Add(&key, &value);
        Value_Release(&key);
        Value_Release(&value);
    }
}

void AsyncRequests_SetEventHandler(AsyncEventHandler handler) { g_eventHandler = handler; }

void AsyncRequests_Deliver() {
    NamedMutexLock http(HttpMutex());
    NamedMutexLock ds(DsMutex());
    // One pass: a finished record leaves the list without sending the walk back to the head, so a record ahead of
    // it is neither polled nor given progress twice in one stage. An event's map is destroyed after the event only
    // when it is still the one made for it: the game may have destroyed it and made another under its handle.
    for (HTTP_REQ_CONTEXT* record = g_head; record != nullptr;) {
        HTTP_REQ_CONTEXT* next = record->next;
        if (!record->active) {
            record = next;
            continue;
        }
        if (record->poll != nullptr) record->poll(record);
        if (record->status == 3 && record->process != nullptr) {
            const DsMapRef progress = DsMap_Ref(HttpRequest_Progress(record));
            Fire(62, progress.handle);
            DsMap_DestroyRef(progress);
        } else if (record->status == 7) {
            Unlink(record);
            int32_t map = -1;
            const int32_t subtype = record->process != nullptr ? record->process(record, record->payload, &map) : 0;
            const DsMapRef made = DsMap_Ref(map);
            if (subtype >= 60) Fire(subtype, map);
            DsMap_DestroyRef(made);
            if (record->cleanup != nullptr) record->cleanup(record);
            delete record;
        }
        record = next;
    }
}

void AsyncRequests_Clear() {
    std::vector<HTTP_REQ_CONTEXT*> records;
    {
        NamedMutexLock http(HttpMutex());
        while (g_head != nullptr) {
            records.push_back(g_head);
            g_head = g_head->next;
        }
    }
    // Deleted outside the lock: a record whose worker is still running waits for it, and the worker needs the lock
    // to finish.
    for (HTTP_REQ_CONTEXT* record : records) {
        if (record->cleanup != nullptr) record->cleanup(record);
        delete record;
    }
}
