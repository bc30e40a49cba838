/*
 * Tests paths against recorded grants: StringList_Push stores full paths, and both queries scan
 * them in order until one matches. The queries compare the path as given, so callers must pass a
 * full path themselves.
 */
#include "files/string_list.h"

#include "core/utf8.h"
#include "platform/file_system.h"

bool Path_IsInside(const std::string& path, const std::string& root) {
    // An empty root is refused first, since every path begins with it.
    if (root.empty() || path.compare(0, root.size(), root) != 0) return false;
    // With root "/save", "/save" passes by its size and "/save/a" by the separator at index 5.
    return path.size() == root.size() || root.back() == '/' || path[root.size()] == '/';
}

void StringList_Push(StringList* list, const char* text, bool isFolder) {
    if (text == nullptr || *text == '\0') return;
    list->entries.push_back({Path_GetFull(text), isFolder});
}

bool StringList_Matches(const StringList* list, const std::string& path) {
    for (const StringListEntry& entry : list->entries) {
        if (entry.isFolder ? Path_IsInside(path, entry.text)
                           : Utf8_CompareNoCase(path.c_str(), entry.text.c_str()) == 0)
            return true;
    }
    return false;
}

bool StringList_Contains(const StringList* list, const std::string& path) {
    for (const StringListEntry& entry : list->entries) {
        if (entry.isFolder && Path_IsInside(path, entry.text)) return true;
    }
    return false;
}
