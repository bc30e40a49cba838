// The typeface of the runtime's own dialogs: DejaVu Sans through FreeType. It measures and wraps text without a
// window; once a renderer is attached it also draws, keeping one small texture per character drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>

struct FT_LibraryRec_;
struct FT_FaceRec_;

class DialogFont {
public:
    // The font at a pixel size; null when FreeType or the font file is missing.
    static std::unique_ptr<DialogFont> Open(int pixelSize);
    ~DialogFont();
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;

    int LineHeight() const { return m_lineHeight; }
    int Width(std::string_view text);
    // One paragraph (no line feeds) broken at blanks into lines no wider than width; a word wider than that has a
    // line of its own. An empty paragraph gives no line.
    std::vector<std::string> Wrap(std::string_view paragraph, int width);

    // Drawing goes through this renderer from now on (none: measuring only).
    void AttachRenderer(SDL_Renderer* renderer);
    // Draws one line with its top at y.
    void Draw(std::string_view text, int x, int y, SDL_Color colour);

private:
    struct Glyph {
        int advance = 0;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> coverage;
        SDL_Texture* texture = nullptr;
    };

    DialogFont(FT_LibraryRec_* library, FT_FaceRec_* face);
    Glyph& GlyphOf(uint32_t code);
    void ReleaseTextures();

    FT_LibraryRec_* m_library;
    FT_FaceRec_* m_face;
    int m_lineHeight = 0;
    int m_ascent = 0;
    SDL_Renderer* m_renderer = nullptr;
    std::unordered_map<uint32_t, Glyph> m_glyphs;
};
