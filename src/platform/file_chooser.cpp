/*
 * Turns a filter string, a folder and an entered name into a listing and a verdict, then binds
 * both to a form. Names go through Resolve, which makes them absolute against the folder shown;
 * Show lists a folder and Accept decides what a name means. The form's callbacks change the
 * chooser first and then call Refresh, which copies its state into the controls. The chooser
 * therefore holds the truth, and the list's rows match Entries() by index.
 */
#include "platform/file_chooser.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/file_system.h"

namespace {
enum Control { kFolderLabel = 1100, kList, kNameLabel, kNameEdit, kMessageLabel, kFilterButton };

// Gives at least one part, even for empty text, and keeps empty parts: "a||b" becomes "a", "" and
// "b". Filters relies on this to have an entry at index 0.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = std::min(text.find(separator, start), text.size());
        parts.push_back(text.substr(start, end - start));
        if (end == text.size()) return parts;
        start = end + 1;
    }
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolderEntry(const std::string& entry) { return !entry.empty() && entry.back() == '/'; }

void Refresh(DialogForm& form, const FileChooser& chooser) {
    form.Find(kFolderLabel)->text = chooser.Folder();
    DialogControl* list = form.Find(kList);
    list->rows = chooser.Entries();
    // The old selection and scroll position were indexes into the previous listing.
    list->selected = -1;
    list->firstShown = 0;
    // This label also carries refusals, so a refresh replaces an earlier message with the filter's
    // text.
    form.Find(kMessageLabel)->text = chooser.FilterText();
}
}  // namespace

FileChooser::FileChooser(Mode mode, const std::string& filter, const std::string& fileName, const std::string& folder)
    : m_mode(mode),
      m_filters(Filters(filter)),
      m_defaultExtension(mode == kSave ? DefaultExtension(filter) : std::string()),
      m_initialName(DialogText_Cut(fileName, kFileNameLimit)) {
    // Resolve reads m_folder, so it needs a value before the requested folder can be resolved
    // against it.
    m_folder = GetWorkingDirectoryUtf8();
    if (m_folder.empty()) m_folder = "/";
    if (!folder.empty() && Directory_Exists(Resolve(folder).c_str())) m_folder = Resolve(folder);
    Show(".");
}

std::vector<FileChooser::FilterEntry> FileChooser::Filters(const std::string& filter) {
    const std::vector<std::string> parts = Split(filter, '|');
    std::vector<FilterEntry> filters;
    // Parts come in pairs of description and patterns. "Text|*.txt; *.md|All" gives Text with
    // "*.txt" and "*.md", then All, which has no patterns and gets "*".
    for (size_t i = 0; i < parts.size(); i += 2) {
        FilterEntry entry{Trimmed(parts[i]), {}};
        if (i + 1 < parts.size()) {
            for (const std::string& pattern : Split(parts[i + 1], ';')) {
                if (!Trimmed(pattern).empty()) entry.patterns.push_back(Trimmed(pattern));
            }
        }
        if (entry.patterns.empty()) entry.patterns.push_back("*");
        filters.push_back(std::move(entry));
    }
    return filters;
}

std::vector<std::string> FileChooser::Patterns(const std::string& filter) { return Filters(filter).front().patterns; }

std::string FileChooser::DefaultExtension(const std::string& filter) {
    const std::string first = Patterns(filter).front();
    // The first full stop counts: "*.txt" gives "txt" and "*.tar.gz" gives "tar.gz", while "*" and
    // "*.*" give none.
    const size_t dot = first.find('.');
    if (dot == std::string::npos) return {};
    const std::string extension = first.substr(dot + 1);
    if (extension.find_first_of("*?") != std::string::npos) return {};
    return extension;
}

std::string FileChooser::FilterText() const {
    const FilterEntry& filter = m_filters[static_cast<size_t>(m_filterIndex)];
    std::string patterns;
    for (const std::string& pattern : filter.patterns) patterns += (patterns.empty() ? "" : ";") + pattern;
    return (filter.name.empty() ? std::string("Files") : filter.name) + " (" + patterns + ")";
}

void FileChooser::SelectFilter(int32_t index) {
    if (index < 0 || index >= FilterCount()) return;
    m_filterIndex = index;
    Show(m_folder);
}

std::string FileChooser::Resolve(const std::string& name) const {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.front() != '/') path = m_folder + "/" + path;
    path = Path_GetFull(path.c_str());
    // Folder entries arrive as "sub/"; without the slash, ParentOf finds the real parent. The size
    // check keeps the root as "/".
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

void FileChooser::Show(const std::string& path) {
    const std::string folder = Resolve(path);
    // A path that is no folder leaves the folder and its listing as they were.
    if (!Directory_Exists(folder.c_str())) return;
    m_folder = folder;
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::error_code error;
    // When the folder cannot be opened, the error argument makes this an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        // Folders skip the patterns, so a filter such as "*.txt" still leaves a way into them.
        if (entry.is_directory(error)) {
            folders.push_back(name + "/");
            continue;
        }
        for (const std::string& pattern : m_filters[static_cast<size_t>(m_filterIndex)].patterns) {
            // Zero means a match, and case is ignored: "*.txt" lets "A.TXT" through. The break
            // lists a file once even when several patterns match it.
            if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
                files.push_back(name);
                break;
            }
        }
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    m_entries.clear();
    // Added after the sorting so that it stays on top.
    if (m_folder != "/") m_entries.push_back("../");
    m_entries.insert(m_entries.end(), folders.begin(), folders.end());
    m_entries.insert(m_entries.end(), files.begin(), files.end());
}

FileChooser::Outcome FileChooser::Accept(const std::string& name, bool overwrite) {
    m_message.clear();
    if (Trimmed(name).empty()) return kRefused;
    std::string path = Resolve(name);
    // Tested before the extension is added, so that entering "sub" opens the folder sub and does
    // not become "sub.txt".
    if (Directory_Exists(path.c_str())) {
        Show(path);
        return kFolderShown;
    }
    // With the default extension "txt", "level" is saved as "level.txt", while "level.dat" keeps
    // its own.
    if (m_mode == kSave && !m_defaultExtension.empty() && Filename_Ext(Filename_Name(path.c_str()).c_str()).empty()) {
        path += "." + m_defaultExtension;
    }
    if (!Directory_Exists(ParentOf(path).c_str())) {
        m_message = "The folder " + ParentOf(path) + " does not exist.";
        return kRefused;
    }
    const bool exists = File_Exists(path.c_str());
    if (m_mode == kOpen && !exists) {
        m_message = "File not found: " + Filename_Name(path.c_str());
        return kRefused;
    }
    // Set before the overwrite question too, so Chosen() counts only once the outcome is kChosen.
    m_chosen = path;
    if (m_mode == kSave && exists && !overwrite) {
        m_message = Filename_Name(path.c_str()) + " already exists.\nDo you want to replace it?";
        return kAskOverwrite;
    }
    return kChosen;
}

DialogForm FileChooser_Form(FileChooser& chooser, const std::string& title,
                            bool (*ask)(const std::string& caption, const std::string& question)) {
    DialogForm form(title, Dialog_Units(0, 0, 280, 200), kDialogOk);
    form.Add(DialogControl::kLabel, kFolderLabel, Dialog_Units(7, 7, 266, 10));
    form.Add(DialogControl::kList, kList, Dialog_Units(7, 20, 266, 128));
    form.Add(DialogControl::kLabel, kNameLabel, Dialog_Units(7, 157, 40, 10), "File name:");
    DialogControl& edit = form.Add(DialogControl::kEdit, kNameEdit, Dialog_Units(50, 155, 223, 14));
    // The limit comes first because SetText cuts to the one in force.
    edit.edit.SetLimit(kFileFieldLimit);
    edit.edit.SetText(chooser.InitialName());
    form.Add(DialogControl::kLabel, kMessageLabel, Dialog_Units(7, 175, chooser.FilterCount() > 1 ? 100 : 150, 20));
    // With several filter entries a button steps through them.
    if (chooser.FilterCount() > 1) {
        form.Add(DialogControl::kButton, kFilterButton, Dialog_Units(110, 178, 50, 14), "Type");
    }
    form.Add(DialogControl::kButton, kDialogOk, Dialog_Units(166, 178, 50, 14), chooser.Saving() ? "Save" : "Open");
    form.Add(DialogControl::kButton, kDialogCancel, Dialog_Units(223, 178, 50, 14), "Cancel");
    form.Focus(kNameEdit);
    Refresh(form, chooser);

    form.onListRow = [&chooser](DialogForm& shown, int row, bool activated) {
        const std::string& entry = chooser.Entries()[static_cast<size_t>(row)];
        if (IsFolderEntry(entry)) {
            if (!activated) return;
            // Show rebuilds the list that entry refers into, so entry must not be read after this
            // call. Show itself has resolved the path before it clears the list.
            chooser.Show(entry);
            Refresh(shown, chooser);
            return;
        }
        // Accept takes its name from this field, so the file goes there before OK is pressed.
        shown.Find(kNameEdit)->edit.SetText(entry);
        if (activated) shown.Press(kDialogOk);
    };
    form.onButton = [&chooser, ask](DialogForm& shown, int button) {
        if (button == kFilterButton) {
            // Wraps around: with three filters the index runs 0, 1, 2 and back to 0.
            chooser.SelectFilter((chooser.FilterIndex() + 1) % chooser.FilterCount());
            Refresh(shown, chooser);
            return false;
        }
        if (button != kDialogOk) return true;
        EditField& name = shown.Find(kNameEdit)->edit;
        FileChooser::Outcome outcome = chooser.Accept(name.Text());
        if (outcome == FileChooser::kAskOverwrite && ask(shown.Caption(), chooser.Message())) {
            // The second call repeats the checks on the folder and file. After a No the outcome
            // stays kAskOverwrite, which matches neither branch below and returns false.
            outcome = chooser.Accept(name.Text(), true);
        }
        if (outcome == FileChooser::kFolderShown) {
            Refresh(shown, chooser);
            name.SetText({});
        } else if (outcome == FileChooser::kRefused) {
            shown.Find(kMessageLabel)->text = chooser.Message();
        }
        return outcome == FileChooser::kChosen;
    };
    return form;
}
