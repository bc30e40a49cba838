#include "game/storage/protected_save.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/storage/code_lists.h"
#include "game/storage/json_minify.h"
#include "game/storage/rc4.h"
#include "game/storage/strjoin.h"

using kzl::Argument;
using kzl::CallScript;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kDigestLength = 40;    // SHA-1 as lowercase hexadecimal digits
constexpr int kSaltLength = 256;
constexpr int kDeviceIdStart = 5318;  // the same on every device
constexpr int kMapKind = 1;
constexpr const char* kDeviceIdKey = "_safeini_devID";
constexpr const char* kSaltKey = "_safeini_salt";

// A member that the save puts into the caller's map only while the map is encoded: afterwards the member the
// caller had under that name is back, or the name is gone again. (A copy of the map would not do: a copy does not
// carry the map's nested maps and lists, and would encode their handles in their place.)
class MemberForEncoding {
public:
    MemberForEncoding(kzl::Scope& s, const Value& map, const char* key, const Value& value)
        : m_s(s), m_map(map), m_key(key), m_had(fn::ds_map_exists(s, map, key)),
          m_own(fn::ds_map_find_value(s, map, key)) {
        fn::ds_map_set(s, map, key, value);
    }
    MemberForEncoding(const MemberForEncoding&) = delete;
    MemberForEncoding& operator=(const MemberForEncoding&) = delete;
    ~MemberForEncoding() {
        if (m_had) {
            fn::ds_map_set(m_s, m_map, m_key, m_own);
        } else {
            fn::ds_map_delete(m_s, m_map, m_key);
        }
    }

private:
    kzl::Scope& m_s;
    const Value& m_map;
    const char* m_key;
    const bool m_had;
    const Value m_own;
};

// The minified JSON text of the map with the device id and a new salt among its members.
Value JsonWithDeviceAndSalt(kzl::Scope& s, const Value& map) {
    MemberForEncoding device(s, map, kDeviceIdKey, CallScript(s, kzl_Script_safe_device_id));
    MemberForEncoding salt(s, map, kSaltKey, CallScript(s, kzl_Script_random_string, kSaltLength));
    return CallScript(s, kzl_Script_json_minify, fn::json_encode(s, map));
}

// Whether a code list holds a code above 255, which one byte of the binary form cannot carry.
bool HoldsWideCode(kzl::Scope& s, const Value& list) {
    for (Value i = 0; i < fn::ds_list_size(s, list); i += 1) {
        if (fn::ds_list_find_value(s, list, i) > 255) return true;
    }
    return false;
}

bool TextForm(kzl::Scope& s) { return static_cast<bool>(Value(s.Global(var::_safe_save_html5mode))); }

// Writes the cipher list in the selected form and answers the number of bytes the file must then hold. An older
// file goes first in both forms, so that a file found afterwards is the one just written.
Value WriteCipher(kzl::Scope& s, const Value& name, const Value& cipher) {
    if (!TextForm(s)) {
        CallScript(s, kzl_Script_list_to_file, name, cipher);
        return fn::ds_list_size(s, cipher);
    }
    const Value text = fn::ds_list_write(s, cipher);
    if (fn::file_exists(s, name)) fn::file_delete(s, name);
    const Value file = fn::file_text_open_write(s, name);
    if (file >= 0) {
        fn::file_text_write_string(s, file, text);
        fn::file_text_close(s, file);
    }
    return fn::string_length(s, text);  // a list text is plain ASCII, one byte per character
}

// Whether the file holds that many bytes. The file built-ins write a file whole when it is closed and say nothing
// when that fails (a folder in its place, a full disk), so only the file itself tells whether the save reached it.
bool Holds(kzl::Scope& s, const Value& name, const Value& size) {
    if (!fn::file_exists(s, name)) return false;
    const Value file = fn::file_bin_open(s, name, 0);
    if (file < 0) return false;
    const Value held = fn::file_bin_size(s, file);
    fn::file_bin_close(s, file);
    return held == size;
}

}  // namespace

// The file holds RC4(JSON text + its SHA-1 digest) under the key: in the binary form one byte per character, in
// the text form the list text of the enciphered values. The binary form refuses a map whose JSON text holds a
// character above U+00FF (it could not load back); the caller's map is left as it was. A save answers 1 only once
// the whole file is there: a caller told 1 discards its data.
TaggedValue& kzl_Script_safe_save(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_safe_save");
    const Value name = Argument(argc, args, 0);
    const Value map = Argument(argc, args, 1);
    const Value key = Argument(argc, args, 2);
    if (fn::is_string(s, key) && key == Value("")) {
        fn::show_error(s, "Safe Save: Encryption key must be provided.", false);
        return Return(result, 0);
    }
    if (!fn::ds_exists(s, map, kMapKind)) {
        fn::show_error(s, "Safe Save: Data map doesn't exist", false);
        return Return(result, 0);
    }
    const Value json = JsonWithDeviceAndSalt(s, map);
    // The cipher switch always answers the RC4 path.
    CallScript(s, kzl_Script_safe_save_use_aes, 1, 0);
    CallScript(s, kzl_Script_safe_save_use_aes, 0, 0);
    const Value digest = fn::sha1_string_utf8(s, json);
    const Value data = CallScript(s, kzl_Script_stringToList, json + digest);
    const Value keyList = CallScript(s, kzl_Script_stringToList, key);
    if (!TextForm(s) && HoldsWideCode(s, data)) {
        fn::ds_list_destroy(s, data);
        fn::ds_list_destroy(s, keyList);
        return Return(result, 0);
    }
    const Value cipher = CallScript(s, kzl_Script_rc4, data, keyList);
    fn::ds_list_destroy(s, data);
    fn::ds_list_destroy(s, keyList);
    const Value size = WriteCipher(s, name, cipher);
    fn::ds_list_destroy(s, cipher);
    return Return(result, Holds(s, name, size) ? 1 : 0);
}

// Every list made here is destroyed on every path; the map returned belongs to the caller. An empty key cannot
// have written the file (the save refuses it), so it answers as a wrong key does.
TaggedValue& kzl_Script_safe_load(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_safe_load");
    const Value name = Argument(argc, args, 0);
    const Value key = Argument(argc, args, 1);
    if (!fn::file_exists(s, name)) return Return(result, fn::ds_map_create(s));
    Value fileList;
    if (TextForm(s)) {
        fileList = fn::ds_list_create(s);
        fn::ds_list_read(s, fileList, CallScript(s, kzl_Script_file_text_read_all, name));
    } else {
        fileList = CallScript(s, kzl_Script_file_to_list, name);
    }
    if (fn::ds_list_size(s, fileList) < kDigestLength) {
        fn::ds_list_destroy(s, fileList);
        return Return(result, -1);
    }
    CallScript(s, kzl_Script_safe_save_use_aes, 1, 1);
    CallScript(s, kzl_Script_safe_save_use_aes, 0, 1);
    const Value keyList = CallScript(s, kzl_Script_stringToList, key);
    if (fn::ds_list_size(s, keyList) == 0) {
        fn::ds_list_destroy(s, keyList);
        fn::ds_list_destroy(s, fileList);
        return Return(result, -2);
    }
    const Value plain = CallScript(s, kzl_Script_rc4, fileList, keyList);
    fn::ds_list_destroy(s, keyList);
    fn::ds_list_destroy(s, fileList);
    const Value text = CallScript(s, kzl_Script_listToString, plain);
    fn::ds_list_destroy(s, plain);

    const Value length = fn::string_length(s, text);
    const Value stored = fn::string_copy(s, text, length - kDigestLength + 1, kDigestLength);
    const Value json = fn::string_copy(s, text, 1, length - kDigestLength);
    if (fn::sha1_string_utf8(s, json) != stored) return Return(result, -2);
    const Value map = fn::json_decode(s, json);
    if (map == -1) return Return(result, -1);
    if (fn::ds_map_find_value(s, map, kDeviceIdKey) != CallScript(s, kzl_Script_safe_device_id)) {
        fn::ds_map_destroy(s, map);
        return Return(result, -3);
    }
    fn::ds_map_delete(s, map, kDeviceIdKey);
    fn::ds_map_delete(s, map, kSaltKey);
    return Return(result, map);
}

// The fixed number, os_type, os_device, language, region, os_version, display width and game id, joined by "_"
// (two before the game id). Public facts of the machine: it tells devices apart, it keeps nothing secret.
TaggedValue& kzl_Script_safe_device_id(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_safe_device_id");
    return Return(result, CallScript(s, kzl_Script_strjoin, "_", kDeviceIdStart, s.Var(builtin_var::os_type),
                                     s.Var(builtin_var::os_device), fn::os_get_language(s), fn::os_get_region(s),
                                     s.Var(builtin_var::os_version), fn::display_get_width(s),
                                     s.Var(builtin_var::game_id)));
}

TaggedValue& kzl_Script_random_string(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_random_string");
    const int64_t n = Argument(argc, args, 0).Int64();
    Value text("");
    for (int64_t k = 0; k < n; ++k) text += fn::chr(s, Value(97) + fn::irandom(s, 25));
    return Return(result, text);
}

TaggedValue& kzl_Script_safe_save_use_aes(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_safe_save_use_aes");
    Argument(argc, args, 0);
    Argument(argc, args, 1);
    return Return(result, -1);
}

TaggedValue& kzl_Script_safe_save_get_htmlmode(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_safe_save_get_htmlmode");
    if (argc > 0) {
        s.Global(var::_safe_save_html5mode) = Argument(argc, args, 0) ? 1 : 0;
        return Return(result, 0);
    }
    return Return(result, s.Global(var::_safe_save_html5mode));
}
