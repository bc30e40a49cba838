// ds_map_secure_save, ds_map_secure_load and their buffer forms.
#include "ds/ds_secure_map.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "buffers/buffer_manager.h"
#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "core/tagged_value.h"
#include "datafile/base64.h"
#include "ds/ds_builtins.h"
#include "ds/ds_common.h"
#include "ds/ds_map.h"
#include "ds/sha1.h"
#include "files/json.h"
#include "files/load_save.h"

namespace {

DsSecureServices g_services;

std::string MachineId() { return g_services.machineId != nullptr ? g_services.machineId() : "NOT SUPPORTED"; }

SHA1 Digest(const std::string& text) {
    SHA1 context;
    SHA1_Init(context);
    SHA1_Update(context, text.data(), text.size());
    SHA1_Final(context);
    return context;
}

int32_t MapFromStored(const std::string& stored) {
    const std::string json = DsSecure_Decode(stored);
    return json.empty() ? -1 : DsMap_FromJsonText(json.c_str(), -1);
}

std::string StoredForm(int32_t map) {
    std::string json = DsMap_ToJsonText(map);
    if (json.empty()) json = "{ }";
    return DsSecure_Encode(json.c_str());
}

// Whatever happens to the file, the answer is 0. The name's toString may end the map: it is then saved as a missing
// one, though another took its handle.
void ds_map_secure_save(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, 0.0);
    const char* name = nullptr;
    std::string stored;
    {
        NamedMutexLock lock(DsMutex());
        const HeldResource<CDS_Map> held = dsMaps.Hold(QBGI32(args, 0));
        name = QBGS(args, 1);
        stored = StoredForm(dsMaps.Live(held) != nullptr ? held.Handle() : -1);
    }
    if (name == nullptr) return;
    LoadSave_WriteFile(name, stored.data(), static_cast<int32_t>(stored.size()));
}

// Read from where the save puts the file.
void ds_map_secure_load(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, -1.0);
    const char* name = QBGS(args, 0);
    if (name == nullptr) return;
    int32_t size = 0;
    uint8_t* bytes = LoadSave_ReadSaveFile(name, &size);
    if (bytes == nullptr) return;
    const std::string stored(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    MemoryManager::Free(bytes);
    result.real = MapFromStored(stored);
}

// Reads from the buffer's current position: after a save, the caller seeks back to where it began.
void ds_map_secure_load_buffer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, -1.0);
    IBuffer* buffer = Buffer_Get(QBGI32(args, 0));
    if (buffer == nullptr) return;
    std::string stored(kDsSecureTagLength, '\0');
    stored.resize(static_cast<size_t>(buffer->ReadBytes(stored.data(), 1, kDsSecureTagLength)));
    if (stored.size() < static_cast<size_t>(kDsSecureTagLength) || !DsSecure_CheckDeviceTag(stored.c_str())) return;
    std::string rest(static_cast<size_t>(std::max<int64_t>(buffer->size - (kDsSecureTagLength - 1), 0)), '\0');
    rest.resize(static_cast<size_t>(buffer->ReadBytes(rest.data(), 1, static_cast<int64_t>(rest.size()))));
    result.real = MapFromStored(stored + rest);
}

// A handle that names no buffer is the buffer write's own fatal error. A key's toString, run as the map is written
// out, may delete the buffer: the text is then written to none, though another took its handle.
void ds_map_secure_save_buffer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, 0.0);
    const int32_t map = QBGI32(args, 0);
    const HeldResource<IBuffer> held = Buffer_Hold(QBGI32(args, 1));
    const std::string stored = StoredForm(map);
    IBuffer* buffer = Buffer_LiveOrRaise(held);
    if (buffer == nullptr) {
        result.real = -1.0;
        return;
    }
    TaggedValue text{};
    Value_MakeString(&text, stored.c_str());
    result.real = buffer->Write(eBuffer_Text, &text);
    Value_Release(&text);
}

constexpr std::array kSecureMapBuiltins = {
    DsBuiltin{"ds_map_secure_save", ds_map_secure_save, 2},
    DsBuiltin{"ds_map_secure_load", ds_map_secure_load, 1},
    DsBuiltin{"ds_map_secure_load_buffer", ds_map_secure_load_buffer, 1},
    DsBuiltin{"ds_map_secure_save_buffer", ds_map_secure_save_buffer, 2},
};

}  // namespace

std::span<const DsBuiltin> DsSecureMapBuiltins() { return kSecureMapBuiltins; }

void DsSecure_SetServices(const DsSecureServices& services) { g_services = services; }

std::string DsSecure_DeviceTagFor(const std::string& machineId) {
    // The two hashed texts: the identifier, and the identifier read backwards.
    const SHA1 first = Digest(machineId);
    const SHA1 second = Digest(std::string(machineId.rbegin(), machineId.rend()));
    std::string tag;
    char word[9];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(word, sizeof word, "%08x", first.state[i]);
        tag += word;
        std::snprintf(word, sizeof word, "%08x", second.state[i]);
        tag += word;
    }
    return tag;
}

char* DsSecure_DeviceTag() {
    const std::string tag = DsSecure_DeviceTagFor(MachineId());
    auto* text = static_cast<char*>(MemAlloc(kDsSecureTagLength + 1, true));
    std::memcpy(text, tag.data(), kDsSecureTagLength);
    return text;
}

bool DsSecure_CheckDeviceTag(const char* stored) {
    const std::string tag = DsSecure_DeviceTagFor(MachineId());
    for (int32_t run = 0; run < kDsSecureTagLength; run += 8) {
        if (std::strncmp(stored + run, tag.c_str() + run, 8) != 0) return false;
    }
    return true;
}

std::string DsSecure_Encode(const char* json) {
    const int32_t length = static_cast<int32_t>(std::strlen(json)) + 1;  // the zero byte travels too
    std::vector<char> base64(static_cast<size_t>((length + 2) / 3) * 4 + 1);
    Base64_Encode(reinterpret_cast<const uint8_t*>(json), length, base64.data());
    return DsSecure_DeviceTagFor(MachineId()) + base64.data();
}

std::string DsSecure_Decode(const std::string& stored) {
    if (stored.size() < static_cast<size_t>(kDsSecureTagLength) || !DsSecure_CheckDeviceTag(stored.c_str())) {
        return {};
    }
    const std::string text = stored.substr(kDsSecureTagLength);
    std::vector<uint8_t> decoded(text.size() * 3 / 4 + 4, 0);
    Base64_Decode(text.c_str(), static_cast<int32_t>(decoded.size()), decoded.data(), true);
    return reinterpret_cast<const char*>(decoded.data());
}
