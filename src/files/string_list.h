// The grant lists of the file sandbox: paths the player chose in a file dialog, and folders the game or the
// platform opened for writing. Entries are never removed.
#pragma once

#include <string>
#include <vector>

struct StringListEntry {
    std::string text;  // a full path ("/" separators)
    bool isFolder;
};

struct StringList {
    std::vector<StringListEntry> entries;  // oldest first
};

// Adds an entry holding the full path of text.
void StringList_Push(StringList* list, const char* text, bool isFolder);
// True when some entry matches the full path: a folder entry when the path lies inside the folder (an exact,
// case-sensitive prefix that ends at a separator), a file entry when the path equals it without regard to case.
bool StringList_Matches(const StringList* list, const std::string& path);
// True when some folder entry matches the full path.
bool StringList_Contains(const StringList* list, const std::string& path);

// True when path lies inside root: it begins with root's bytes and that prefix ends at a separator (so
// "/game2/a.txt" is not inside "/game").
bool Path_IsInside(const std::string& path, const std::string& root);
