// The open and save file choosers apart from their window: the folder shown, its entries (folders first, then the
// files that the chosen entry of the filter lets through; the first entry to begin with) and what an entered name
// means. A name may be a path,
// relative to the folder shown or absolute, with "/" or "\"; a folder entered is shown instead of being chosen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog_form.h"

class FileChooser {
public:
    enum Mode { kOpen, kSave };
    enum Outcome { kFolderShown, kChosen, kRefused, kAskOverwrite };
    // One entry of a filter "description|patterns|description|patterns...", the patterns split at ";".
    struct FilterEntry {
        std::string name;
        std::vector<std::string> patterns;
    };

    // The file name is cut to its buffer (259 bytes); the folder shown is the given one when it exists, else the
    // current folder.
    FileChooser(Mode mode, const std::string& filter, const std::string& fileName, const std::string& folder);

    bool Saving() const { return m_mode == kSave; }
    const std::string& Folder() const { return m_folder; }
    // The folder's entries: "../" first (but at the root), then its folders with a trailing "/", then its files.
    const std::vector<std::string>& Entries() const { return m_entries; }
    const std::string& InitialName() const { return m_initialName; }
    // The description of the filter entry applied, with its patterns.
    std::string FilterText() const;
    int32_t FilterCount() const { return static_cast<int32_t>(m_filters.size()); }
    int32_t FilterIndex() const { return m_filterIndex; }
    // Applies another entry of the filter (out of range: none changes) and lists the folder through it.
    void SelectFilter(int32_t index);
    // Shows another folder (a path taken against the one shown).
    void Show(const std::string& path);

    // What the entered name means. Open: an existing file is chosen; save: a file in an existing folder, the
    // default extension added when the name has none, an existing file only after kAskOverwrite is confirmed
    // (Accept again with overwrite set). Refused: Message() says why.
    Outcome Accept(const std::string& name, bool overwrite = false);
    const std::string& Chosen() const { return m_chosen; }
    const std::string& Message() const { return m_message; }

    // Every entry of the filter, at least one: an entry without patterns lets everything through ("*").
    static std::vector<FilterEntry> Filters(const std::string& filter);
    // The first entry's patterns and the save dialog's default extension: the first pattern's text after its full
    // stop, none when that is empty or a wildcard.
    static std::vector<std::string> Patterns(const std::string& filter);
    static std::string DefaultExtension(const std::string& filter);

private:
    std::string Resolve(const std::string& name) const;

    Mode m_mode;
    std::vector<FilterEntry> m_filters;
    int32_t m_filterIndex = 0;
    std::string m_defaultExtension;
    std::string m_initialName;
    std::string m_folder;
    std::vector<std::string> m_entries;
    std::string m_chosen;
    std::string m_message;
};

// The chooser's window form: the folder, the listing, the file-name field, a line for messages, and the Open or
// Save and Cancel buttons. The chooser answers the buttons and the list; the overwrite question goes to ask.
// The chooser must outlive the form.
DialogForm FileChooser_Form(FileChooser& chooser, const std::string& title,
                            bool (*ask)(const std::string& caption, const std::string& question));
