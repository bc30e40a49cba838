#include "text/text_lines.h"

#include "core/utf8.h"
#include "text/font.h"

namespace {

constexpr uint32_t kLF = 10, kCR = 13, kSpace = 32;
constexpr int32_t kNoWrapping = 10000000;

class Splitter {
public:
    Splitter(TextLines& out, CFontZK* font, int32_t width)
        : m_out(out), m_chars(out.characters), m_font(font), m_width(width) {}

    void Run() {
        const auto n = static_cast<uint32_t>(m_chars.size() - 1);
        uint32_t start = 0, i = 0;
        uint32_t saved = m_chars[0];
        while (start < n) {
            if (m_width == kNoWrapping) {
                const uint32_t from = i;
                while (m_chars[i] != kCR && m_chars[i] != kLF && i < n) ++i;
                if (i > from) saved = m_chars[i];
                if ((saved == kLF && m_chars[i] == kCR) || (saved == kCR && m_chars[i] == kLF)) {
                    start = i = i + 1;  // the second half of a CR LF or LF CR pair
                    continue;
                }
                saved = m_chars[i];
                Append(start, i);
            } else if (!WrapOne(start, i, n)) {
                return;
            }
            start = i = i + 1;
        }
    }

private:
    void Append(uint32_t start, uint32_t end) {
        m_chars[end] = 0;
        m_out.starts.push_back(start);
    }

    // One wrapped line from start; false when not even one character fits and splitting ends.
    bool WrapOne(uint32_t start, uint32_t& i, uint32_t n) {
        while (m_chars[i] == kSpace) ++i;  // leading spaces stay in the line but are not measured
        int32_t width = 0;
        while (width < m_width && m_chars[i] != kLF && i < n) width += m_font->GlyphAdvance(m_chars[i++]);
        if (width > m_width) --i;
        if (m_chars[i] == kLF) {
            Append(start, i);
            return true;
        }
        if (i == start) return false;
        uint32_t at = i;
        if (i != n && m_chars[i] != kSpace) {
            while (at > start && m_chars[at] != kSpace) --at;
        }
        if (at > start) {
            i = at;
            while (i > start && m_chars[i - 1] == kSpace) --i;
            if (i > start) Append(start, i);
            return true;
        }
        // A single word longer than the line: the whole word makes one overlong line.
        while (i < n && m_chars[i] != kSpace) ++i;
        if (i != start) Append(start, i);
        return true;
    }

    TextLines& m_out;
    std::vector<uint32_t>& m_chars;
    CFontZK* m_font;
    int32_t m_width;
};

}  // namespace

void Text_SplitLines(const char* text, int32_t maxWidth, CFontZK* font, TextLines& out) {
    out.characters.clear();
    out.starts.clear();
    if (text == nullptr) return;
    while (*text != '\0') out.characters.push_back(Utf8_Decode(&text));
    out.characters.push_back(0);
    Splitter(out, font, maxWidth < 0 ? kNoWrapping : maxWidth).Run();
}
