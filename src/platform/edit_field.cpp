/*
 * Keeps a UTF-8 string and a byte offset into it, and edits both so that the caret stays on a
 * character boundary. Insertions and replacements pass through DialogText_Cut, which holds the
 * text to the limit in bytes and UTF-16 units. Deletion is built on the caret moves, and masking
 * changes only what is shown.
 */
#include "platform/edit_field.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {
constexpr std::string_view kBullet = "\xE2\x80\xA2";

// Bytes after a character's first have the form 10xxxxxx, so counting the others counts
// characters.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string Bullets(std::string_view text) {
    std::string bullets;
    for (char c : text) {
        if (!IsContinuation(c)) bullets += kBullet;
    }
    return bullets;
}
}  // namespace

EditField::~EditField() { Wipe(); }

EditField::EditField(EditField&& other) noexcept
    : m_text(std::move(other.m_text)), m_caret(other.m_caret), m_limit(other.m_limit), m_masked(other.m_masked) {
    other.m_caret = 0;
}

EditField& EditField::operator=(EditField&& other) noexcept {
    if (this != &other) {
        Wipe();
        m_text = std::move(other.m_text);
        m_caret = std::exchange(other.m_caret, 0);
        m_limit = other.m_limit;
        m_masked = other.m_masked;
    }
    return *this;
}

// The caret is left as it was, so callers that go on using the field set it afterwards.
void EditField::Wipe() {
    if (m_masked) std::fill(m_text.begin(), m_text.end(), '\0');
    m_text.clear();
}

std::string EditField::Shown() const { return m_masked ? Bullets(m_text) : m_text; }

std::string EditField::ShownBeforeCaret() const {
    const std::string_view before(m_text.data(), m_caret);
    return m_masked ? Bullets(before) : std::string(before);
}

void EditField::SetText(std::string_view text) {
    Wipe();
    m_text = DialogText_Cut(text, m_limit);
    m_caret = m_text.size();
}

void EditField::SetLimit(DialogTextLimit limit) {
    m_limit = limit;
    const std::string kept = DialogText_Cut(m_text, m_limit);
    if (kept.size() == m_text.size()) return;
    std::fill(m_text.begin() + static_cast<std::ptrdiff_t>(kept.size()), m_text.end(), '\0');
    m_text.resize(kept.size());
    m_caret = std::min(m_caret, m_text.size());
}

bool EditField::Insert(std::string_view typed) {
    // The inner min keeps the unsigned subtraction from wrapping below zero.
    const size_t roomBytes = m_limit.bytes - std::min(m_limit.bytes, m_text.size());
    const size_t usedUnits = DialogText_Units(m_text);
    const size_t roomUnits = m_limit.units - std::min(m_limit.units, usedUnits);
    const std::string fits = DialogText_Cut(typed, {roomBytes, roomUnits});
    m_text.insert(m_caret, fits);
    m_caret += fits.size();
    return fits.size() == typed.size();
}

size_t EditField::PreviousCharacter() const {
    size_t at = m_caret;
    // For a caret at 2 behind a two-byte character, index 1 is a continuation byte and index 0
    // ends the search.
    while (at > 0 && IsContinuation(m_text[--at])) {
    }
    return at;
}

void EditField::Backspace() {
    if (m_caret == 0) return;
    const size_t start = PreviousCharacter();
    m_text.erase(start, m_caret - start);
    m_caret = start;
}

void EditField::Delete() {
    // Without this return, Backspace would remove the character before a caret at the end.
    if (m_caret >= m_text.size()) return;
    MoveRight();
    Backspace();
}

void EditField::MoveLeft() { m_caret = PreviousCharacter(); }

void EditField::MoveRight() {
    if (m_caret < m_text.size()) {
        m_caret = std::min(m_text.size(), m_caret + DialogText_CharBytes(static_cast<unsigned char>(m_text[m_caret])));
    }
}
