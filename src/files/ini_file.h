// Ini files: read whole when opened, edited in memory, written back whole (into the save area) when closed after a
// change. A file is a line per section ("[name]") and a line per key ('key="value"'), each ending in CR LF.
//
// Sections, and the keys within each section, are kept newest first: the parser puts every entry it reads at the
// head, and so does a write. Lookups take the first match, so the later of two equal names in a file wins, and a
// file read and written back comes out with its sections and keys in reverse order.
#pragma once

#include <cstdint>
#include <forward_list>
#include <optional>
#include <string>

struct IniKey {
    std::string name;
    std::string value;
};

struct IniSection {
    std::string name;
    std::forward_list<IniKey> keys;  // newest first
};

class IniFile {
public:
    // An empty ini file without a name (fill it with FromText).
    IniFile() = default;
    // Reads the named file by the two-place lookup and parses it; a missing file gives an empty ini file.
    explicit IniFile(const char* fileName);
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // On an ini file without a name: parses a copy of text.
    void FromText(const char* text);

    const IniSection* GetSection(const char* name) const;
    const IniKey* GetKey(const char* section, const char* key) const;
    // The key's value, else defaultText.
    const char* ReadString(const char* section, const char* key, const char* defaultText) const;
    // The C library's atoi of the key's value, else defaultValue.
    int32_t ReadInt(const char* section, const char* key, int32_t defaultValue) const;

    // True when the file can hold this section, key and value unchanged: no line break anywhere, and a value
    // without both kinds of quotation mark (a value holding '"' is written between single quotation marks).
    static bool CanStore(const char* section, const char* key, const char* value);
    // Stores the value (a null value stores the empty text), making the section and key when missing. The
    // section "SYSTEM_COMMAND" stores nothing; its key "INI_FILE_FLUSH" with the value "NOW" writes the file at
    // once. False for a null section or key, or what CanStore refuses (then nothing changes).
    bool WriteString(const char* section, const char* key, const char* value);
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* name);

    // The text of the whole file; when changed and named, also writes it into the save area. Clears the change.
    std::string Serialize();

private:
    IniSection* FindSection(const char* name);
    IniKey* FindKey(const char* section, const char* key);

    void Parse();
    void SkipSpace();
    bool ParseSection(std::string* name);
    std::optional<IniKey> ParseKey();

    std::optional<std::string> m_fileName;
    std::forward_list<IniSection> m_sections;  // newest first
    bool m_dirty = false;

    // Parser state; the text is held only while parsing.
    std::string m_data;
    size_t m_position = 0;
    int32_t m_line = 0;
};

// Direct entries of the compiled game code for its configuration file: as ini_open, ini_read_real and
// ini_write_real.
void Ini_Open(const char* name);
double Ini_ReadReal(const char* section, const char* key, double defaultValue);
void Ini_WriteReal(const char* section, const char* key, double value);
// The body of ini_open_from_string.
void Ini_OpenFromString(const char* text);
