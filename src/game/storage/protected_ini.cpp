/*
 * Keeps one open ini as a record map in a global, holding the file name, the key, the data map and
 * a read-only flag. Opening loads the file into the data map through safe_load, reads and writes
 * work on that map under combined section and key names, and closing hands it to safe_save and
 * then ends the record. Scripts that use the open ini ask _safe_ini_is_loaded first, and those
 * that change it check the read-only flag too. Changes reach the file only through a successful
 * close.
 */
#include "game/storage/protected_ini.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/storage/map_iterator.h"
#include "game/storage/protected_save.h"
#include "game/storage/string_split.h"

using kzl::Argument;
using kzl::CallScript;
using kzl::Return;
using kzl::Value;

namespace {

// The record map of the open ini.
constexpr const char* kFile = "file";
// The key given on opening, kept so that closing saves with the same one.
constexpr const char* kKey = "key";
// The data map, which holds the values under their combined section and key names.
constexpr const char* kData = "data";
// Set when the file could not be read: the ini then holds nothing of the file and must never be saved over it.
constexpr const char* kReadOnly = "readonly";

// The family's globals are set up on first use when nothing ran _safe_ini_init before.
void EnsureInitialised(kzl::Scope& s) {
    // The separator serves as the sign of initialisation. The _safe_ini global could not, since it
    // is also undefined whenever no ini is open.
    if (fn::is_undefined(s, s.Global(var::_safe_ini_sep))) CallScript(s, kzl_Script__safe_ini_init);
}

// More than a query: it may set up the globals, and it shows a message when no ini is open.
// Record, Data and Writable rely on it having answered true first.
bool Loaded(kzl::Scope& s) { return static_cast<bool>(CallScript(s, kzl_Script__safe_ini_is_loaded)); }
Value Record(kzl::Scope& s, const char* member) {
    return fn::ds_map_find_value(s, Value(s.Global(var::_safe_ini)), member);
}
Value Data(kzl::Scope& s) { return Record(s, kData); }
// Reads, writes and deletes build their keys through this one script, so they agree on the format.
Value Id(kzl::Scope& s, const Value& section, const Value& key) {
    return CallScript(s, kzl_Script__safe_ini_id, section, key);
}

// False, after the non-fatal message, for an ini that a failed load left read-only.
bool Writable(kzl::Scope& s) {
    if (!Record(s, kReadOnly)) return true;
    fn::show_error(s, "Safe INI file is read-only", false);
    return false;
}

// The write shared by both value kinds: refused (fatally) for names holding the separator, which would make the
// combined key ambiguous.
template <kzl::Builtin& Convert>
TaggedValue& Write(kzl::Scope& s, TaggedValue& result, int argc, TaggedValue** args) {
    if (!Loaded(s)) return Return(result, 0);
    const Value section = Argument(argc, args, 0);
    const Value key = Argument(argc, args, 1);
    const Value value = Argument(argc, args, 2);
    const Value separator = s.Global(var::_safe_ini_sep);
    // The two names are joined only to search them in one go. Without this check, section "a_b"
    // with key "c" and section "a" with key "b_c" would both be stored under "a_b_c".
    if (fn::string_count(s, separator, fn::string(s, section) + fn::string(s, key)) > 0) {
        fn::show_error(s,
                       Value("Safe Save INI: This character is not allowed in Section or Key names: ") +
                           fn::string(s, separator),
                       true);
        // The fatal message ends the run, but the call can still come back here, so the write has
        // to be left out explicitly.
        return Return(result, 0);
    }
    // Checked after the names, so a name holding the separator is fatal even in a read-only ini.
    if (!Writable(s)) return Return(result, 0);
    // The value is converted before it is stored, so its kind in the file follows the script used
    // and not the argument: 12 through the string writer is stored as text. An earlier value under
    // the same key is replaced.
    fn::ds_map_set(s, Data(s), Id(s, section, key), Convert(s, value));
    return Return(result, 0);
}

// The stored value through the conversion, or the default through it when the key is missing.
template <kzl::Builtin& Convert>
TaggedValue& Read(kzl::Scope& s, TaggedValue& result, int argc, TaggedValue** args) {
    // With no ini open the answer is the number 0, even for a string read, and the caller's
    // default is not used.
    if (!Loaded(s)) return Return(result, 0);
    const Value stored = fn::ds_map_find_value(s, Data(s), Id(s, Argument(argc, args, 0), Argument(argc, args, 1)));
    if (fn::is_undefined(s, stored)) return Return(result, Convert(s, Argument(argc, args, 2)));
    return Return(result, Convert(s, stored));
}

// Element n of the combined key split at the separator.
Value IdPart(kzl::Scope& s, int argc, TaggedValue** args, int32_t n) {
    // The section and key scripts can be called with no ini open, so nothing else may have set the
    // separator yet.
    EnsureInitialised(s);
    return kzl::Element(CallScript(s, kzl_Script_string_split, Argument(argc, args, 0), s.Global(var::_safe_ini_sep)),
                        n);
}

}  // namespace

TaggedValue& kzl_Script__safe_ini_init(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script__safe_ini_init");
    // Undefined is the mark of no open ini; opening, ending and the loaded check all test for it.
    s.Global(var::_safe_ini) = Value();
    // The separator is part of the stored key format. With another one, entries in existing files
    // would no longer be found under their section and key.
    s.Global(var::_safe_ini_sep) = "_";
    s.Global(var::_safe_save_html5mode) = 0;
    return Return(result, 0);
}

// The ini opens in every case, discarding one that was open unsaved. A file that failed its load (or decoded with
// a "__failure" member) opens empty and read-only, so that closing it cannot write the empty data over the file.
TaggedValue& kzl_Script_safe_ini_open(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_safe_ini_open");
    EnsureInitialised(s);
    const Value file = Argument(argc, args, 0);
    const Value key = Argument(argc, args, 1);
    const Value record = fn::ds_map_create(s);
    Value opened = 1;
    fn::ds_map_set(s, record, kFile, file);
    fn::ds_map_set(s, record, kKey, key);
    Value data = CallScript(s, kzl_Script_safe_load, file, key);
    // The load answers either a map or a negative failure code, so the sign tells them apart. The
    // code becomes this script's answer and an empty map takes the place of the data.
    if (data < 0) {
        opened = data;
        data = fn::ds_map_create(s);
    }
    // A failure can also be marked inside the loaded data. That map does not belong to the record
    // yet, so it has to be destroyed here before an empty one replaces it.
    if (!fn::is_undefined(s, fn::ds_map_find_value(s, data, "__failure"))) {
        fn::ds_map_destroy(s, data);
        data = fn::ds_map_create(s);
        opened = -1;
    }
    // Adding it as a map, rather than setting the plain handle, makes the record own the data map.
    // With a plain set, destroying the record would leave the data map behind.
    fn::ds_map_add_map(s, record, kData, data);
    // At this point opened is 1 or a negative code, so for example -2 sets the flag.
    fn::ds_map_set(s, record, kReadOnly, opened < 0);
    // The earlier ini is released only after the new record is complete, and its global is
    // overwritten straight afterwards.
    if (!fn::is_undefined(s, s.Global(var::_safe_ini))) fn::ds_map_destroy(s, s.Global(var::_safe_ini));
    s.Global(var::_safe_ini) = record;
    return Return(result, opened);
}

TaggedValue& kzl_Script_safe_ini_close(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_safe_ini_close");
    if (!Loaded(s)) return Return(result, 0);
    if (Record(s, kReadOnly)) {
        CallScript(s, kzl_Script__safe_ini_end);
        return Return(result, 0);
    }
    // The file name, data and key all come from the record, so the save has to finish before the
    // record is ended.
    const Value saved = CallScript(s, kzl_Script_safe_save, Record(s, kFile), Data(s), Record(s, kKey));
    // After a failed save the record is untouched, so a later close can try again with the same
    // file, data and key.
    if (saved) CallScript(s, kzl_Script__safe_ini_end);
    return Return(result, saved);
}

// A stored number is turned into text on reading, so 2.5 comes back as "2.50".
TaggedValue& kzl_Script_safe_ini_read_string(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_safe_ini_read_string");
    return Read<fn::string>(s, result, argc, args);
}

// Text stored by the string writer is converted on reading, so "12" comes back as 12.
TaggedValue& kzl_Script_safe_ini_read_real(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_safe_ini_read_real");
    return Read<fn::real>(s, result, argc, args);
}

TaggedValue& kzl_Script_safe_ini_write_string(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_safe_ini_write_string");
    return Write<fn::string>(s, result, argc, args);
}

TaggedValue& kzl_Script_safe_ini_write_real(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_safe_ini_write_real");
    return Write<fn::real>(s, result, argc, args);
}

// Uses the same undefined test as the reads, so it answers 1 exactly when a read would not fall
// back to its default.
TaggedValue& kzl_Script_safe_ini_key_exists(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_safe_ini_key_exists");
    if (!Loaded(s)) return Return(result, 0);
    const Value stored = fn::ds_map_find_value(s, Data(s), Id(s, Argument(argc, args, 0), Argument(argc, args, 1)));
    return Return(result, fn::is_undefined(s, stored) ? 0 : 1);
}

// The part of each stored key before its first separator is its section (a key with no part before a separator
// belongs to no section).
TaggedValue& kzl_Script_safe_ini_section_exists(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_safe_ini_section_exists");
    if (!Loaded(s)) return Return(result, 0);
    const Value section = Argument(argc, args, 0);
    const Value it = CallScript(s, kzl_Script_iter, Data(s), 1);
    while (CallScript(s, kzl_Script_iter, it)) {
        const Value key = CallScript(s, kzl_Script_iterkey, it);
        // Whole section names are compared, so "aud" does not match an entry of "audio".
        if (CallScript(s, kzl_Script__safe_ini_get_section, key) == section) return Return(result, 1);
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_safe_ini_key_delete(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_safe_ini_key_delete");
    // The order matters: Writable looks into the record, which exists only while an ini is open.
    if (!Loaded(s) || !Writable(s)) return Return(result, 0);
    const Value id = Id(s, Argument(argc, args, 0), Argument(argc, args, 1));
    // Deleting a key that is not there does nothing and shows no message.
    if (!fn::is_undefined(s, fn::ds_map_find_value(s, Data(s), id))) fn::ds_map_delete(s, Data(s), id);
    return Return(result, 0);
}

// The keys of the section are gathered during the walk and deleted after it.
TaggedValue& kzl_Script_safe_ini_section_delete(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_safe_ini_section_delete");
    if (!Loaded(s) || !Writable(s)) return Return(result, 0);
    const Value section = Argument(argc, args, 0);
    const Value data = Data(s);
    // The iterator finds the next entry from its current key, so that key must still be in the map
    // when it advances. Deleting inside the walk would break this.
    const Value doomed = fn::ds_list_create(s);
    const Value it = CallScript(s, kzl_Script_iter, data, 1);
    while (CallScript(s, kzl_Script_iter, it)) {
        const Value key = CallScript(s, kzl_Script_iterkey, it);
        if (CallScript(s, kzl_Script__safe_ini_get_section, key) == section) fn::ds_list_add(s, doomed, key);
    }
    for (Value position = 0; position < fn::ds_list_size(s, doomed); position += 1) {
        fn::ds_map_delete(s, data, fn::ds_list_find_value(s, doomed, position));
    }
    // A list lives until it is destroyed, so each call has to release its own.
    fn::ds_list_destroy(s, doomed);
    return Return(result, 0);
}

// Destroying the record map destroys the data map with it.
TaggedValue& kzl_Script__safe_ini_end(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script__safe_ini_end");
    if (!fn::is_undefined(s, s.Global(var::_safe_ini))) fn::ds_map_destroy(s, s.Global(var::_safe_ini));
    // The handle now names a destroyed map. Left in place, it would pass the loaded check as an
    // open ini.
    s.Global(var::_safe_ini) = Value();
    return Return(result, 0);
}

TaggedValue& kzl_Script__safe_ini_is_loaded(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script__safe_ini_is_loaded");
    EnsureInitialised(s);
    if (fn::is_undefined(s, s.Global(var::_safe_ini))) {
        // The message is not fatal: the run goes on, and the calling script answers 0.
        fn::show_error(s, "Safe INI file not loaded", false);
        return Return(result, 0);
    }
    return Return(result, 1);
}

// Both parts go through the string conversion, so numbers may serve as names: 1 and 2.5 give
// "1_2.50". The separator is not looked for here; only writing refuses it.
TaggedValue& kzl_Script__safe_ini_id(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script__safe_ini_id");
    EnsureInitialised(s);
    return Return(result, fn::string(s, Argument(argc, args, 0)) + s.Global(var::_safe_ini_sep) +
                              fn::string(s, Argument(argc, args, 1)));
}

// For "audio_volume" this is "audio". It works on any combined key and needs no open ini.
TaggedValue& kzl_Script__safe_ini_get_section(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script__safe_ini_get_section");
    return Return(result, IdPart(s, argc, args, 0));
}

// The counterpart of _safe_ini_get_section: for "audio_volume" it answers "volume".
TaggedValue& kzl_Script__safe_ini_get_key(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script__safe_ini_get_key");
    return Return(result, IdPart(s, argc, args, 1));
}
