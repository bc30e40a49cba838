// builtin_fonts: renders the runner's own fonts at build time into a C++ source file.
//   builtin_fonts PROPORTIONAL_TTF MONOSPACED_BOLD_TTF OUTPUT_CPP
// The debug font image: each character of the debug font table drawn into its rectangle of the 256 x 128 image
// (characters 127 to 136, which no font draws, as hollow boxes). The default font of newer data files: characters
// 32 to 126 and the substitute U+25AF of the monospaced font at size 11, as glyph records and a PNG page.
#include <png.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "font_writer.h"
#include "graphics/debug_font.h"

namespace {

std::vector<uint8_t> DebugFontImage(const std::string& fontPath) {
    std::vector<uint8_t> image(kDebugFontImageWidth * kDebugFontImageHeight, 0);
    datafile::GlyphPainter painter(fontPath, 11);
    for (int32_t i = 0; i < kDebugFontGlyphCount; ++i) {
        const DebugFontGlyph& g = kDebugFontGlyphs[i];
        const uint32_t c = static_cast<uint32_t>(kDebugFontFirst + i);
        if (c == ' ') continue;
        if (c < 127 && painter.Paint(c, image, kDebugFontImageWidth, g.u, g.v, g.width, g.height, painter.Ascender())) {
            continue;
        }
        for (int32_t y = g.v + 2; y < g.v + g.height - 2; ++y) {
            for (int32_t x = g.u + 1; x < g.u + g.width - 1; ++x) {
                const bool edge = y == g.v + 2 || y == g.v + g.height - 3 || x == g.u + 1 || x == g.u + g.width - 2;
                if (edge) image[static_cast<size_t>(y) * kDebugFontImageWidth + x] = 255;
            }
        }
    }
    return image;
}

std::vector<uint8_t> Png(int32_t width, int32_t height, const std::vector<uint8_t>& alpha) {
    std::vector<uint8_t> rgba;
    for (uint8_t a : alpha) rgba.insert(rgba.end(), {0xFF, 0xFF, 0xFF, a});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    png.resize(size);
    return png;
}

void WriteBytes(std::ofstream& out, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) out << static_cast<int>(bytes[i]) << (i % 24 == 23 ? ",\n" : ",");
    out << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROPORTIONAL_TTF MONOSPACED_BOLD_TTF OUTPUT_CPP\n", argv[0]);
        return 2;
    }
    try {
        const std::vector<uint8_t> debugImage = DebugFontImage(argv[1]);
        // Character 127 has no glyph; the substitute for missing characters takes its place among the 96.
        std::vector<uint32_t> characters;
        for (uint32_t c = 32; c < 127; ++c) characters.push_back(c);
        characters.push_back(0x25AF);
        const datafile::RenderedFont mono = datafile::RenderTrueTypeFont(argv[2], 11.0f, characters);
        if (mono.glyphs.size() != 96) throw std::runtime_error("the monospaced font lacks some of its 96 characters");
        const std::vector<uint8_t> png = Png(mono.width, mono.height, mono.alpha);
        if (png.empty()) throw std::runtime_error("cannot encode the font page");
        std::ofstream out(argv[3], std::ios::trunc);
        out << "// Made by builtin_fonts at build time.\n#include \"graphics/debug_font.h\"\n"
               "#include \"text/builtin_font_data.h\"\n\n";
        out << "const uint8_t kDebugFontAlpha[kDebugFontImageWidth * kDebugFontImageHeight] = {\n";
        WriteBytes(out, debugImage);
        out << "};\n\nconst FontGlyph kBuiltinFontGlyphs[] = {\n";
        for (const datafile::FontGlyphInfo& g : mono.glyphs) {
            out << "    {" << g.character << ", " << g.x << ", " << g.y << ", " << g.width << ", " << g.height << ", "
                << g.advance << ", " << g.offset << ", 0},\n";
        }
        out << "};\nconst int32_t kBuiltinFontGlyphCount = " << mono.glyphs.size() << ";\n\n";
        out << "const uint8_t kBuiltinFontPng[] = {\n";
        WriteBytes(out, png);
        out << "};\nconst uint32_t kBuiltinFontPngSize = " << png.size() << ";\n";
        if (!out) {
            std::fprintf(stderr, "builtin_fonts: cannot write %s\n", argv[3]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "builtin_fonts: %s\n", error.what());
        return 1;
    }
    return 0;
}
