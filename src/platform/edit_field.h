// The text of one edit control in the runtime's own dialogs: UTF-8 with a caret between characters, typing,
// deletion and caret moves. The field holds no more than its limit: typing that does not fit is refused whole
// characters at a time, the way an edit control with a text limit refuses it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dialog_text.h"

class EditField {
public:
    explicit EditField(DialogTextLimit limit = kEntryLimit, bool masked = false) : m_limit(limit), m_masked(masked) {}
    // Wipes a password's text when the field goes.
    ~EditField();
    EditField(const EditField&) = delete;
    EditField& operator=(const EditField&) = delete;
    EditField(EditField&& other) noexcept;
    EditField& operator=(EditField&& other) noexcept;

    const std::string& Text() const { return m_text; }
    // The byte offset of the caret.
    size_t Caret() const { return m_caret; }
    // What the field shows: the text, or one bullet per character when masked.
    std::string Shown() const;
    // What the field shows before the caret.
    std::string ShownBeforeCaret() const;

    // Replaces the text (cut to the limit) and puts the caret at its end.
    void SetText(std::string_view text);
    // A new limit; the text is cut to it.
    void SetLimit(DialogTextLimit limit);
    DialogTextLimit Limit() const { return m_limit; }

    // Inserts typed text at the caret, as much of it as fits; false when some of it was refused.
    bool Insert(std::string_view typed);
    void Backspace();
    void Delete();
    void MoveLeft();
    void MoveRight();
    void MoveHome() { m_caret = 0; }
    void MoveEnd() { m_caret = m_text.size(); }

private:
    size_t PreviousCharacter() const;
    void Wipe();

    std::string m_text;
    size_t m_caret = 0;
    DialogTextLimit m_limit;
    bool m_masked;
};
