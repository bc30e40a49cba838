/*
 * Parses INI text into lists of sections and keys, changes them in memory and turns them back into
 * text, and gives game code built-ins that work on one current file. Parse walks the text with
 * SkipSpace, ParseSection and ParseKey, which share the position and line counter. Changes only
 * mark the file dirty; Serialize writes it to disk when it is closed, replaced by another or
 * flushed by command. Built-ins that fetch the file before reading their text arguments hold it
 * and check again that it is still current, since those arguments can run game code.
 */
#include "files/ini_file.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/builtin_function.h"
#include "core/memory_manager.h"
#include "core/resource_hold.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/utf8.h"
#include "files/file_builtins.h"
#include "files/load_save.h"

namespace {

// The comment signs count as blank, which lets SkipSpace pass comments and white space in one
// loop.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#' || c == ';'; }

bool HasLineBreak(const char* text) { return text != nullptr && std::strpbrk(text, "\r\n") != nullptr; }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The class

IniFile::IniFile(const char* fileName) {
    // Without a name nothing is read from disk here, and Serialize only returns text.
    if (fileName != nullptr) m_fileName = fileName;
    Parse();
}

// The text is set before Parse, which looks for a file only when there is none. Sections found are
// added to those already in the list.
void IniFile::FromText(const char* text) {
    m_data = text != nullptr ? text : "";
    Parse();
}

// Builds the lists from m_data, or from the named file when m_data is empty. Each section and key
// goes to the front, so of two with the same name the later one is found first: "[a]", "x=1",
// "x=2" on three lines reads x as 2. Text before the first section is passed over.
void IniFile::Parse() {
    if (m_data.empty() && m_fileName) {
        int32_t size = 0;
        uint8_t* bytes = LoadSave_ReadLookup(m_fileName->c_str(), &size);
        if (bytes != nullptr) {
            m_data.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
            MemoryManager::Free(bytes);
        }
    }
    // Steps over a UTF-8 byte order mark. Otherwise SkipSpace would stop at it, and a '[' inside a
    // comment right behind it would open a section.
    m_position = m_data.size() >= 3 && m_data.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    m_line = 0;
    std::string name;
    if (ParseSection(&name)) {
        m_sections.push_front({name, {}});
        // Stays valid while more sections are added, since list nodes do not move.
        IniSection* current = &m_sections.front();
        // Ends because each pass moves the position on: past a key, past a dropped key's '=', past
        // a section heading, or to the end of the text.
        while (m_position < m_data.size()) {
            if (std::optional<IniKey> key = ParseKey()) {
                current->keys.push_front(std::move(*key));
            } else if (m_position < m_data.size() && m_data[m_position] == '[') {
                if (!ParseSection(&name)) break;
                m_sections.push_front({name, {}});
                current = &m_sections.front();
            }
        }
    }
    // The text is no longer needed once the lists are built, so its memory is given back.
    m_data.clear();
    m_data.shrink_to_fit();
}

// Moves to the next character that is neither blank nor in a comment. It counts the line feeds it
// passes, which is how ParseKey learns that a value is not on its key's line.
void IniFile::SkipSpace() {
    while (m_position < m_data.size() && IsBlank(m_data[m_position])) {
        const char c = m_data[m_position];
        if (c == '#' || c == ';') {
            // A comment runs to its line end, which is then passed like any other blank.
            const size_t end = m_data.find_first_of("\r\n", m_position);
            m_position = end == std::string::npos ? m_data.size() : end;
        } else {
            // Only the line feed counts, so CR LF is one line.
            if (c == '\n') ++m_line;
            ++m_position;
        }
    }
}

// Takes the text between the next '[' and the first ']' after it as the name, blanks included: "[
// a ]" is named " a ". When either bracket is missing the position goes to the end, which also
// ends Parse.
bool IniFile::ParseSection(std::string* name) {
    SkipSpace();
    const size_t open = m_data.find('[', m_position);
    const size_t close = open == std::string::npos ? std::string::npos : m_data.find(']', open + 1);
    if (close == std::string::npos) {
        m_position = m_data.size();
        return false;
    }
    *name = m_data.substr(open + 1, close - open - 1);
    m_position = close + 1;
    return true;
}

// Reads one "name=value" entry. Nothing is answered at the end of the text, at a '[' (left in
// place for Parse), when no '=' follows, or when the value is not on the key's line.
std::optional<IniKey> IniFile::ParseKey() {
    SkipSpace();
    if (m_position >= m_data.size() || m_data[m_position] == '[') return std::nullopt;
    const size_t equals = m_data.find('=', m_position);
    if (equals == std::string::npos) {
        // Without another '=' there can be no further key, so the rest of the text is given up.
        m_position = m_data.size();
        return std::nullopt;
    }
    // Cuts blanks between the name and the '='; the comment signs are cut as well, so "a#=1" has
    // the name "a".
    size_t nameEnd = equals;
    while (nameEnd > m_position && IsBlank(m_data[nameEnd - 1])) --nameEnd;
    IniKey key{m_data.substr(m_position, nameEnd - m_position), std::string()};

    // For "a=" followed by "b=2" on the next line, SkipSpace passes the line feed, the counter
    // differs, and a is dropped; the position is already at b, which the next call reads. An "a="
    // that ends the text is kept with an empty value.
    const int32_t keyLine = m_line;
    m_position = equals + 1;
    SkipSpace();
    if (m_line != keyLine) return std::nullopt;  // the value does not start on the key's line

    const size_t size = m_data.size();
    // A quoted value runs to the same quotation mark or the line end, so it may hold '#', ';',
    // outer blanks and the other kind of mark.
    if (m_position < size && (m_data[m_position] == '"' || m_data[m_position] == '\'')) {
        const char quote = m_data[m_position++];
        const size_t start = m_position;
        while (m_position < size && m_data[m_position] != quote && m_data[m_position] != '\r' &&
               m_data[m_position] != '\n')
            ++m_position;
        key.value = m_data.substr(start, m_position - start);
        if (m_position < size && m_data[m_position] == quote) {
            // Whatever follows the closing mark on that line is ignored: from "x;y" in quotes and
            // then a comment, the value is x;y.
            const size_t end = m_data.find_first_of("\r\n", m_position);
            m_position = end == std::string::npos ? size : end;
        }
    } else {
        // An unquoted value ends at a line break or comment sign and loses its trailing spaces and
        // tabs: "a = 5 ; lives" gives "5". A zero byte ends it too, because strchr also finds the
        // terminator.
        const size_t start = m_position;
        while (m_position < size && std::strchr("\r\n#;", m_data[m_position]) == nullptr) ++m_position;
        size_t end = m_position;
        while (end > start && (m_data[end - 1] == ' ' || m_data[end - 1] == '\t')) --end;
        key.value = m_data.substr(start, end - start);
    }
    return key;
}

// Names must match exactly, letter case included. With duplicates the most recently added section
// is the one found.
IniSection* IniFile::FindSection(const char* name) {
    if (name == nullptr) return nullptr;
    for (IniSection& section : m_sections) {
        if (section.name == name) return &section;
    }
    return nullptr;
}

// Searches only the section FindSection answers; keys in an older section of the same name are not
// seen.
IniKey* IniFile::FindKey(const char* section, const char* key) {
    IniSection* found = FindSection(section);
    if (found == nullptr || key == nullptr) return nullptr;
    for (IniKey& entry : found->keys) {
        if (entry.name == key) return &entry;
    }
    return nullptr;
}

// The cast only shares the search with the changing methods; FindSection itself modifies nothing.
const IniSection* IniFile::GetSection(const char* name) const { return const_cast<IniFile*>(this)->FindSection(name); }

const IniKey* IniFile::GetKey(const char* section, const char* key) const {
    return const_cast<IniFile*>(this)->FindKey(section, key);
}

// The answer points into the stored value, so it holds only until that key is changed or deleted
// or the file is freed.
const char* IniFile::ReadString(const char* section, const char* key, const char* defaultText) const {
    const IniKey* found = GetKey(section, key);
    return found != nullptr ? found->value.c_str() : defaultText;
}

// The default is for a missing key only. A value that is not a number reads as 0, and "12abc" as
// 12.
int32_t IniFile::ReadInt(const char* section, const char* key, int32_t defaultValue) const {
    const IniKey* found = GetKey(section, key);
    return found != nullptr ? std::atoi(found->value.c_str()) : defaultValue;
}

// Serialize puts each entry on one line, in a quotation mark the value does not contain. A line
// break would split the entry, and a value with both marks leaves none to use; one with only
// double marks is fine. A null value passes and is stored as empty.
bool IniFile::CanStore(const char* section, const char* key, const char* value) {
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
    return value == nullptr || std::strchr(value, '"') == nullptr || std::strchr(value, '\'') == nullptr;
}

// Sets a key, making the section and key when missing. False when CanStore refuses the texts or
// the section or key is null.
bool IniFile::WriteString(const char* section, const char* key, const char* value) {
    if (!CanStore(section, key, value)) return false;
    m_dirty = true;
    // This section name is a command and is never stored by this method. Key "INI_FILE_FLUSH" with
    // value "NOW" writes the file at once; since m_dirty was just set, that happens even without
    // another change. Other keys do nothing and still answer true.
    if (section != nullptr && std::strcmp(section, "SYSTEM_COMMAND") == 0) {
        if (key != nullptr && value != nullptr && std::strcmp(key, "INI_FILE_FLUSH") == 0 &&
            std::strcmp(value, "NOW") == 0)
            Serialize();
        return true;
    }
    if (section == nullptr || key == nullptr) return false;
    IniKey* entry = FindKey(section, key);
    if (entry == nullptr) {
        IniSection* found = FindSection(section);
        if (found == nullptr) {
            m_sections.push_front({section, {}});
            found = &m_sections.front();
        }
        found->keys.push_front({key, std::string()});
        entry = &found->keys.front();
    }
    entry->value = value != nullptr ? value : "";
    return true;
}

// The list is singly linked and erases the element after a given one, so the walk stays one behind
// the key it tests. Only the first match goes; an older key of the same name becomes visible
// again.
bool IniFile::DeleteKey(const char* section, const char* key) {
    IniSection* found = FindSection(section);
    if (found == nullptr || key == nullptr) return false;
    for (auto before = found->keys.before_begin(); std::next(before) != found->keys.end(); ++before) {
        if (std::next(before)->name == key) {
            found->keys.erase_after(before);
            m_dirty = true;
            return true;
        }
    }
    return false;
}

bool IniFile::DeleteSection(const char* name) {
    // A null name must leave here, since a std::string cannot be compared with a null pointer.
    if (name == nullptr) return false;
    for (auto before = m_sections.before_begin(); std::next(before) != m_sections.end(); ++before) {
        if (std::next(before)->name == name) {
            m_sections.erase_after(before);
            m_dirty = true;
            return true;
        }
    }
    return false;
}

// Returns the whole content as text, most recently added sections and keys first, and writes it to
// disk only when something changed and the file has a name.
std::string IniFile::Serialize() {
    std::string text;
    for (const IniSection& section : m_sections) {
        text += "[" + section.name + "]\r\n";
        for (const IniKey& key : section.keys) {
            // Double marks unless the value contains one; a value that passed CanStore then has no
            // single mark.
            const char quote = key.value.find('"') == std::string::npos ? '"' : '\'';
            text += key.name + "=" + quote + key.value + quote + "\r\n";
        }
    }
    // The writer resolves the name into the save area and makes the folders there.
    if (m_dirty && m_fileName) LoadSave_WriteFile(m_fileName->c_str(), text.data(), static_cast<int32_t>(text.size()));
    m_dirty = false;
    return text;
}

// ---------------------------------------------------------------------------------------------------------------
// The current ini file of the game code

namespace {

// The one file that the built-ins work on, owned here; null while none is open.
std::unique_ptr<IniFile> g_current;

// Writes the current file when it changed and ends it; its text. The file is no longer current at once, and freed
// when no built-in holds it any more.
std::string CloseCurrent() {
    // Without an open file the text is empty, so ini_close then gives an empty string.
    if (!g_current) return std::string();
    std::string text = g_current->Serialize();
    Resource_RetireDeleted(g_current.release());
    return text;
}

// The current file as a built-in keeps it across reading its text arguments: a struct's toString may close it, or
// open another. That very file while it is still the current one, else null: a built-in then reads and writes
// nothing, as without a file.
HeldResource<IniFile> Hold(IniFile* ini) { return HeldResource<IniFile>(0, ini); }
IniFile* Live(const HeldResource<IniFile>& held) { return held.Live([](int32_t) { return g_current.get(); }); }

// Like the two functions below, reports the error and answers null when no file is open, so
// callers must test the result.
IniFile* CurrentForReading() {
    if (!g_current) Error_Report("Trying to read from undefined INI file", false);
    return g_current.get();
}

IniFile* CurrentForWriting() {
    if (!g_current) Error_Report("Trying to write to undefined INI file", false);
    return g_current.get();
}

IniFile* CurrentForChanging() {
    if (!g_current) Error_Report("Trying to change undefined INI file", false);
    return g_current.get();
}

void Write(IniFile* ini, const char* section, const char* key, const char* value) {
    // Tested here as well as in WriteString, which refuses without a message.
    if (!IniFile::CanStore(section, key, value)) {
        Error_Report("Trying to write a line break, or a value with both kinds of quotation mark, to an INI file",
                     false);
        return;
    }
    ini->WriteString(section, key, value);
}

// Six decimals: 0.1234567 becomes "0.123457" and 0.0000001 becomes "0.000000". The largest double
// takes 317 characters with its sign, so 512 is enough.
std::string FormatReal(double value) {
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

void ini_open_from_string(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Ini_OpenFromString(Value_GetStringText(&args[0]));
}

void ini_open(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { Ini_Open(QBGS(args, 0)); }

void ini_close(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_MakeString(&result, CloseCurrent().c_str());
}

void ini_read_string(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const HeldResource<IniFile> held = Hold(CurrentForReading());
    if (Live(held) == nullptr) return;
    const char* section = QBGS(args, 0);
    const char* name = QBGS(args, 1);
    // Asked again because reading the two texts may have closed the file.
    const IniFile* ini = Live(held);
    if (ini == nullptr) return;
    const IniKey* key = ini->GetKey(section, name);
    if (key != nullptr) {
        Value_MakeString(&result, key->value.c_str());
        return;
    }
    // The default is converted only when the key is missing, and after the last use of the file,
    // because the conversion can run game code too.
    char* text = String_Format(&args[2]);
    Value_MakeString(&result, text);
    MemoryManager::Free(text);
}

// Needs no hold: all arguments are read before Ini_ReadReal looks up the file, so it uses
// whichever file is current by then.
void ini_read_real(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* section = QBGS(args, 0);
    const char* key = QBGS(args, 1);
    Value_InitReal(&result, Ini_ReadReal(section, key, QBGR(args, 2)));
}

void ini_write_string(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const HeldResource<IniFile> held = Hold(CurrentForWriting());
    if (Live(held) == nullptr) return;
    const char* section = QBGS(args, 0);
    const char* key = QBGS(args, 1);
    const char* value = QBGS(args, 2);
    if (IniFile* ini = Live(held)) Write(ini, section, key, value);
}

// As in ini_read_real, the file is looked up only after the arguments are read.
void ini_write_real(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* section = QBGS(args, 0);
    const char* key = QBGS(args, 1);
    Ini_WriteReal(section, key, QBGR(args, 2));
}

// Leaves the result untouched when no file is open or the file was closed while the arguments were
// read.
void ini_key_exists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const HeldResource<IniFile> held = Hold(CurrentForReading());
    if (Live(held) == nullptr) return;
    const char* section = QBGS(args, 0);
    const char* key = QBGS(args, 1);
    if (const IniFile* ini = Live(held)) Value_InitReal(&result, ini->GetKey(section, key) != nullptr ? 1.0 : 0.0);
}

void ini_section_exists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const HeldResource<IniFile> held = Hold(CurrentForReading());
    if (Live(held) == nullptr) return;
    const char* section = QBGS(args, 0);
    if (const IniFile* ini = Live(held)) Value_InitReal(&result, ini->GetSection(section) != nullptr ? 1.0 : 0.0);
}

// Deleting a key that does not exist is not an error and does not mark the file as changed.
void ini_key_delete(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const HeldResource<IniFile> held = Hold(CurrentForChanging());
    if (Live(held) == nullptr) return;
    const char* section = QBGS(args, 0);
    const char* key = QBGS(args, 1);
    if (IniFile* ini = Live(held)) ini->DeleteKey(section, key);
}

void ini_section_delete(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const HeldResource<IniFile> held = Hold(CurrentForChanging());
    if (Live(held) == nullptr) return;
    const char* section = QBGS(args, 0);
    if (IniFile* ini = Live(held)) ini->DeleteSection(section);
}

// The number is the argument count, and each handler indexes args up to it without a check of its
// own, so the two must change together.
constexpr std::array kIniBuiltins{
    FileBuiltin{"ini_open_from_string", ini_open_from_string, 1},
    FileBuiltin{"ini_open", ini_open, 1},
    FileBuiltin{"ini_close", ini_close, 0},
    FileBuiltin{"ini_read_string", ini_read_string, 3},
    FileBuiltin{"ini_read_real", ini_read_real, 3},
    FileBuiltin{"ini_write_string", ini_write_string, 3},
    FileBuiltin{"ini_write_real", ini_write_real, 3},
    FileBuiltin{"ini_key_exists", ini_key_exists, 2},
    FileBuiltin{"ini_section_exists", ini_section_exists, 1},
    FileBuiltin{"ini_key_delete", ini_key_delete, 2},
    FileBuiltin{"ini_section_delete", ini_section_delete, 1},
};

}  // namespace

void Ini_Open(const char* name) {
    // An empty name is ignored, and the current file stays open.
    if (name == nullptr || *name == '\0') return;
    // Closed before the new file is read: opening the same name again then finds the changes just
    // written.
    CloseCurrent();
    g_current = std::make_unique<IniFile>(name);
}

void Ini_OpenFromString(const char* text) {
    CloseCurrent();
    // Made without a name, so this file never reaches the disk; its content is available as the
    // text ini_close returns.
    g_current = std::make_unique<IniFile>();
    g_current->FromText(text);
}

// The default is answered for a missing file or key. A value that is not a number reads as 0.
double Ini_ReadReal(const char* section, const char* key, double defaultValue) {
    IniFile* ini = CurrentForReading();
    if (ini == nullptr) return defaultValue;
    const IniKey* found = ini->GetKey(section, key);
    return found != nullptr ? std::atof(found->value.c_str()) : defaultValue;
}

void Ini_WriteReal(const char* section, const char* key, double value) {
    IniFile* ini = CurrentForWriting();
    // The temporary text lives until the end of the statement, which covers the whole call to
    // Write.
    if (ini != nullptr) Write(ini, section, key, FormatReal(value).c_str());
}

std::span<const FileBuiltin> IniBuiltins() { return kIniBuiltins; }
