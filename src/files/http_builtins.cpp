// The HTTP built-ins of the file group and the event maps their requests deliver (subtype 62).
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "buffers/buffer_manager.h"
#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/utf8.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_map.h"
#include "files/async_request.h"
#include "files/file_builtins.h"
#include "files/http_transfer.h"
#include "files/load_save.h"
#include "platform/file_system.h"

namespace {

constexpr int32_t kHttpEventSubtype = 62;

// The transfer ended without an error and brought bytes.
bool Succeeded(const HTTP_REQ_CONTEXT* record) {
    return static_cast<const HTTP_REQ_CONTEXT_FULL*>(record)->errorText.empty() && record->received > 0;
}

std::string ReceivedText(const HTTP_REQ_CONTEXT* record) {
    if (record->data == nullptr || record->received <= 0) return std::string();
    const auto* bytes = reinterpret_cast<const char*>(record->data);
    return std::string(bytes, static_cast<size_t>(String_LengthBounded(bytes, record->received)));
}

// The result's "response_headers": the header map made with the request, while it is still that map; -1 once the
// game destroyed it (a map the game made since may hold its handle).
double HeaderMapOf(const HTTP_REQ_CONTEXT* record) {
    return static_cast<double>(AsyncRequest_EventMap(record->headerMapMade));
}

int32_t HttpRequest_TextResult(HTTP_REQ_CONTEXT* record, void*, int32_t* mapIndex) {
    *mapIndex = DsMap_CreateFromKeyValues(
        6, "id", static_cast<double>(record->id), nullptr, "url", 0.0, record->url.c_str(), "result", 0.0,
        ReceivedText(record).c_str(), "http_status", static_cast<double>(record->httpStatus), nullptr,
        "response_headers", HeaderMapOf(record), nullptr, "status", Succeeded(record) ? 0.0 : -1.0, nullptr);
    return kHttpEventSubtype;
}

int32_t HttpRequest_FileResult(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapIndex) {
    const auto* path = static_cast<const std::string*>(payload);
    const bool written = Succeeded(record) && LoadSave_WriteFile(path->c_str(), record->data, record->received);
    *mapIndex = DsMap_CreateFromKeyValues(
        6, "id", static_cast<double>(record->id), nullptr, "url", 0.0, record->url.c_str(), "result", 0.0,
        path->c_str(), "http_status", static_cast<double>(record->httpStatus), nullptr, "response_headers",
        HeaderMapOf(record), nullptr, "status", written ? 0.0 : -1.0, nullptr);
    return kHttpEventSubtype;
}

// The received bytes go into the payload buffer at its position (growing it when it may grow, never wrapping), and
// the position moves past them. A buffer freed while the request ran takes nothing and the request failed; so does
// a buffer made since under its handle.
int32_t HttpRequest_BufferResult(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapIndex) {
    IBuffer* buffer = Buffer_FindRef(*static_cast<const BufferRef*>(payload));
    double position = -1.0;
    if (buffer != nullptr) {
        if (Succeeded(record)) {
            const int64_t end = IBuffer::CopyFromMemory(buffer, record->data, record->received, 0, record->received,
                                                        buffer->position, true, false, false);
            if (end >= 0) buffer->Seek(eBuffer_SeekStart, end);
        }
        position = static_cast<double>(buffer->position);
    }
    const double received = static_cast<double>(record->received);
    *mapIndex = DsMap_CreateFromKeyValues(
        8, "id", static_cast<double>(record->id), nullptr, "url", 0.0, record->url.c_str(), "result", position,
        nullptr, "http_status", static_cast<double>(record->httpStatus), nullptr, "response_headers",
        HeaderMapOf(record), nullptr, "contentLength", received, nullptr, "sizeDownloaded", received, nullptr,
        "status", buffer != nullptr && Succeeded(record) ? 0.0 : -1.0, nullptr);
    return kHttpEventSubtype;
}

void FreePath(HTTP_REQ_CONTEXT* record) { delete static_cast<std::string*>(record->payload); }

void FreeBufferRef(HTTP_REQ_CONTEXT* record) { delete static_cast<BufferRef*>(record->payload); }

// The text of a header map entry's key or value, as a string argument reads it.
std::string EntryText(const TaggedValue* v) {
    TaggedValue plain = *v;
    plain.kind &= VALUE_KIND_MASK;
    if (const char* text = Value_GetStringText(&plain)) return text;
    char* text = String_Format(&plain);
    std::string result = text != nullptr ? text : "";
    MemoryManager::Free(text);
    return result;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// The texts of a header map's names and values. The entries are copied before any is converted: the text of a struct
// is its toString, game code that may change or destroy the map.
std::vector<std::pair<std::string, std::string>> HeaderTexts(int32_t mapIndex) {
    std::vector<TaggedValue> entries;
    {
        NamedMutexLock lock(DsMutex());
        const CDS_Map* map = dsMaps.Find(mapIndex);
        if (map == nullptr) return {};
        for (const CHashNode* node = map->First(); node != nullptr; node = map->Next(node)) {
            for (const TaggedValue* v : {&node->entry->key, &node->entry->value}) {
                TaggedValue plain = *v;
                plain.kind &= VALUE_KIND_MASK;
                Value_Copy(&entries.emplace_back(), &plain);
            }
        }
    }
    std::vector<std::pair<std::string, std::string>> texts;
    for (size_t i = 0; i < entries.size(); i += 2) {
        texts.emplace_back(EntryText(&entries[i]), EntryText(&entries[i + 1]));
    }
    for (TaggedValue& entry : entries) Value_Release(&entry);
    return texts;
}

// The header lines of a header map's texts; "Content-Length" carries the smaller of its own value and the body's
// length. False, with nothing built, when a name or value holds a line break (it would start a header of its own).
bool HttpRequest_BuildHeaders(const std::vector<std::pair<std::string, std::string>>& entries, int32_t* contentLength,
                              std::string* headers) {
    std::string text;
    for (const auto& [key, entryValue] : entries) {
        std::string value = entryValue;
        if (HasLineBreak(key) || HasLineBreak(value)) return false;
        if (key == "Content-Length") {
            const int32_t n = static_cast<int32_t>(std::atol(value.c_str()));
            if (*contentLength < 0 || *contentLength > n) *contentLength = n;
            value = std::to_string(*contentLength);
        }
        text += key + ": " + value + "\r\n";
    }
    *headers = std::move(text);
    return true;
}

void http_post_string(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    HTTP_Used = true;
    const char* url = QBGS(args, 0);
    const char* body = QBGS(args, 1);
    Value_InitReal(&result, HTTP_Post(url, body, HttpRequest_TextResult, nullptr, nullptr));
}

void http_get(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    HTTP_Used = true;
    Value_InitReal(&result, HTTP_Get(QBGS(args, 0), HttpRequest_TextResult, nullptr, nullptr));
}

void http_get_file(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    HTTP_Used = true;
    Value_InitReal(&result, -1.0);
    const char* url = QBGS(args, 0);
    if (!HTTP_IsHttpUrl(url)) return;
    const std::string path = LoadSave_WritePath(QBGS(args, 1));
    if (path.empty()) return;  // the sandbox refused the destination
    File_CreateParentDirectory(path.c_str());
    result.real = HTTP_Get(url, HttpRequest_FileResult, FreePath, new std::string(path));
}

// The body is the text of a string argument with text; otherwise the argument names a buffer, whose used bytes
// are sent. With no bytes to send, the response goes into that buffer.
void http_request(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    HTTP_Used = true;
    Value_InitReal(&result, -1.0);
    const char* url = QBGS(args, 0);
    const char* method = QBGS(args, 1);
    if (!HTTP_IsHttpUrl(url)) return;
    const char* text = Value_GetStringText(&args[3]);
    const bool textBody = text != nullptr && *text != '\0';
    const bool stringArgument = (args[3].kind & VALUE_KIND_MASK) == VALUE_STRING;
    const int32_t bufferIndex = stringArgument ? -1 : QBGI32(args, 3);
    const HeldResource<IBuffer> held = Buffer_Hold(textBody ? -1 : bufferIndex);
    const std::vector<std::pair<std::string, std::string>> entries = HeaderTexts(QBGI32(args, 2));
    // The header texts' game code may have deleted the buffer: the request then goes as without one.
    IBuffer* buffer = Buffer_Live(held);
    int32_t contentLength = buffer != nullptr && buffer->usedSize > 0 ? static_cast<int32_t>(buffer->usedSize) : -1;
    std::string headers;
    if (HasLineBreak(method) || !HttpRequest_BuildHeaders(entries, &contentLength, &headers)) {
        Error_Report("http_request: a method, header name or header value must not contain a line break", false);
        return;
    }
    if (textBody) {
        result.real = HTTP_Request(url, method, headers, reinterpret_cast<const uint8_t*>(text), HttpRequest_TextResult,
                                   nullptr, nullptr, static_cast<int32_t>(std::strlen(text)));
    } else if (buffer != nullptr && buffer->usedSize > 0) {
        // The content length never exceeds the used bytes, so the body stays inside the buffer.
        result.real = HTTP_Request(url, method, headers, buffer->data, HttpRequest_TextResult, nullptr, nullptr,
                                   contentLength);
    } else if (buffer != nullptr) {
        result.real = HTTP_Request(url, method, headers, nullptr, HttpRequest_BufferResult, FreeBufferRef,
                                   new BufferRef(Buffer_Ref(bufferIndex)), -1);
    } else {
        // Neither a text nor a live buffer: the request goes without a body and answers with the text result.
        result.real = HTTP_Request(url, method, headers, nullptr, HttpRequest_TextResult, nullptr, nullptr, -1);
    }
}

void http_get_request_crossorigin(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_MakeString(&result, "");
}

void http_set_request_crossorigin(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {}

constexpr std::array kHttpBuiltins{
    FileBuiltin{"http_post_string", http_post_string, 2},
    FileBuiltin{"http_get", http_get, 1},
    FileBuiltin{"http_get_file", http_get_file, 2},
    FileBuiltin{"http_request", http_request, 4},
    FileBuiltin{"http_get_request_crossorigin", http_get_request_crossorigin, 0},
    FileBuiltin{"http_set_request_crossorigin", http_set_request_crossorigin, 1},
};

}  // namespace

std::span<const FileBuiltin> HttpBuiltins() { return kHttpBuiltins; }
