// Inputs that earlier fuzzing rounds found faults with, rebuilt from what was found: fuzz_seeds writes them beside
// each target's seeds ("held-out-N"), so that every run replays them first and a reader that breaks on one again
// is reported at once. Each is the smallest file that reaches the fault, made with the format's own library where
// the project has one.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "input/io_recording.h"
#include "input/io_state.h"
#include "seeds.h"

namespace seeds {

namespace {

void PutLittle(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutBig(Bytes& out, uint32_t value) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// zlib's stream (raw deflate when windowBits is negative) of count zero bytes.
Bytes Deflated(size_t count, int windowBits) {
    const Bytes zeros(count, 0);
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, count));
    stream.next_in = const_cast<uint8_t*>(zeros.data());
    stream.avail_in = static_cast<uInt>(count);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// An archive of one entry that declares far more bytes than it holds: its size must not be allocated up front.
Bytes ZipDeclaring(uint32_t declared) {
    const std::string name = "big.bin";
    const Bytes data = Deflated(65536, -15);
    Bytes zip;
    const auto entryFields = [&](Bytes& out) {
        PutLittle(out, 20, 2);  // version needed
        PutLittle(out, 0, 2);   // flags
        PutLittle(out, 8, 2);   // deflated
        PutLittle(out, 0, 4);   // time and date
        PutLittle(out, 0, 4);   // CRC
        PutLittle(out, static_cast<uint32_t>(data.size()), 4);
        PutLittle(out, declared, 4);
        PutLittle(out, static_cast<uint32_t>(name.size()), 2);
        PutLittle(out, 0, 2);  // extra field
    };
    PutLittle(zip, 0x04034B50u, 4);
    entryFields(zip);
    zip.insert(zip.end(), name.begin(), name.end());
    Append(zip, data);
    const auto directory = static_cast<uint32_t>(zip.size());
    PutLittle(zip, 0x02014B50u, 4);
    PutLittle(zip, 20, 2);  // made by
    entryFields(zip);
    PutLittle(zip, 0, 2);   // comment
    PutLittle(zip, 0, 2);   // disk
    PutLittle(zip, 0, 2);   // internal attributes
    PutLittle(zip, 0, 4);   // external attributes
    PutLittle(zip, 0, 4);   // the local header's offset
    zip.insert(zip.end(), name.begin(), name.end());
    const auto directorySize = static_cast<uint32_t>(zip.size()) - directory;
    PutLittle(zip, 0x06054B50u, 4);
    PutLittle(zip, 0, 4);  // disks
    PutLittle(zip, 1, 2);
    PutLittle(zip, 1, 2);
    PutLittle(zip, directorySize, 4);
    PutLittle(zip, directory, 4);
    PutLittle(zip, 0, 2);
    return zip;
}

void PngChunk(Bytes& png, const char* type, const Bytes& data) {
    PutBig(png, static_cast<uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    Append(typed, data);
    Append(png, typed);
    PutBig(png, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// An RGBA PNG of the given sides whose first rows are zeros: its size must be refused before its pixels are.
Bytes PngOfSides(uint32_t width, uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig(header, width);
    PutBig(header, height);
    Append(header, {8, 6, 0, 0, 0});
    PngChunk(png, "IHDR", header);
    PngChunk(png, "IDAT", Deflated(16 * (size_t{width} * 4 + 1), 15));
    PngChunk(png, "IEND", {});
    return png;
}

// A progressive JPEG whose header claims 493 x 65319, cut a few hundred bytes in: its size must be checked right
// after the header, and a decode whose data ran out must fail.
Seeds JpegsClaimingTallSides() {
    Bytes jpeg = JpegOf(24, 16, true);
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xC2) continue;
        jpeg[i + 5] = 65319 >> 8;
        jpeg[i + 6] = 65319 & 0xFF;
        jpeg[i + 7] = 493 >> 8;
        jpeg[i + 8] = 493 & 0xFF;
        break;
    }
    return {jpeg, Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(jpeg.size(), 300)))};
}

Seeds ImageInputs() {
    Seeds out = JpegsClaimingTallSides();
    out.push_back(PngOfSides(16384, 16383));
    return out;
}

Bytes Prefixed(const Bytes& head, const Bytes& rest) {
    Bytes out = head;
    Append(out, rest);
    return out;
}

// The checksum of an Ogg page: CRC-32 of polynomial 0x04C11DB7, not reflected, from 0, over the page with its
// checksum field zeroed.
void SetOggPageChecksum(Bytes& ogg, size_t page, size_t end) {
    constexpr size_t kChecksumField = 22;
    std::memset(ogg.data() + page + kChecksumField, 0, 4);
    uint32_t crc = 0;
    for (size_t i = page; i < end; ++i) {
        crc ^= static_cast<uint32_t>(ogg[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (size_t b = 0; b < 4; ++b) ogg[page + kChecksumField + b] = static_cast<uint8_t>(crc >> (8 * b));
}

// The DejaVu font with its horizontal header's metrics zeroed or turned negative: glyph cells of no size must be
// refused, never divided by or written past.
Seeds FontsOfNoCellSize() {
    const Bytes font = FileBytes(kSeedFontFile);
    Seeds out;
    if (font.size() < 12) return out;
    const size_t tables = static_cast<size_t>(font[4]) << 8 | font[5];
    for (size_t t = 0; t < tables && 12 + 16 * t + 16 <= font.size(); ++t) {
        const uint8_t* entry = font.data() + 12 + 16 * t;
        if (std::memcmp(entry, "hhea", 4) != 0) continue;
        const size_t at = static_cast<size_t>(entry[8]) << 24 | static_cast<size_t>(entry[9]) << 16 |
                          static_cast<size_t>(entry[10]) << 8 | entry[11];
        if (at + 12 > font.size()) break;
        for (const uint16_t ascender : {uint16_t{0}, uint16_t{0xFC18}}) {  // 0 and -1000
            Bytes changed = font;
            changed[at + 4] = static_cast<uint8_t>(ascender >> 8);
            changed[at + 5] = static_cast<uint8_t>(ascender);
            std::memset(changed.data() + at + 6, 0, 6);  // descender, line gap and the widest advance
            out.push_back(changed);
        }
    }
    return out;
}

// A button count no table can hold, with a rectangle whose edges pass 32 bits: the loop stops once no entry is
// free, and the rectangle is refused.
Seeds ButtonsBeyondTheTable() {
    return {Of("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=2000000000\n"
               "[IO_BUTTON_0]\nX=2147483647\nY=-2147483648\nW=2147483647\nH=-2147483648\nKEY=A\n")};
}

// A grid's text cut inside its header words and just after its width: a reading that runs out must fail, never
// read on as zeros.
Seeds GridTextsCutShort() {
    const std::string text = GridText(1000, 3);
    Seeds out;
    for (const size_t at : {size_t{4}, size_t{8}, size_t{12}, size_t{16}, size_t{20}}) {
        if (at < text.size()) out.push_back(Prefixed({2}, Of(text.substr(0, at))));
    }
    return out;
}

// The first recorded frame with its typed text filling the whole field and no zero to end it: the frame is
// damaged, so playback stops there instead of reading on past the field.
Seeds FramesWithUnendedText() {
    Bytes file = RecordingSeeds().at(0);
    const size_t text = sizeof(int32_t);  // after the last character
    if (file.size() < static_cast<size_t>(kRecordFrameSize)) return {};
    for (int32_t k = 0; k < kKeyboardStringCapacity; ++k) {
        const size_t at = text + 4 * static_cast<size_t>(k);
        file[at] = 'A';
        std::memset(file.data() + at + 1, 0, 3);
    }
    return {file};
}

}  // namespace

// Ogg files whose headers fail to read: cut short, or a first page that begins the stream with a packet that is
// not Vorbis (its checksum made good, so that the library reads the page). The integer Vorbis library then leaks
// its own list of the stream's serial numbers, which the runtime cannot free (lsan_suppressions.txt).
Seeds OggFilesFailingInTheirHeaders() {
    const Bytes ogg = FileBytes(kSeedOggFile);
    std::vector<size_t> pages;
    for (size_t i = 0; i + 4 <= ogg.size(); ++i) {
        if (std::memcmp(ogg.data() + i, "OggS", 4) == 0) pages.push_back(i);
    }
    if (pages.size() < 3) return {};
    const auto cut = [&](size_t at) { return Bytes(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(at)); };
    Bytes notVorbis = ogg;
    const size_t firstPacket = pages[0] + 27 + ogg[pages[0] + 26];  // after the header and its segment table
    notVorbis[firstPacket + 1] = 'x';                                // "\x01vorbis" becomes "\x01xorbis"
    SetOggPageChecksum(notVorbis, pages[0], pages[1]);
    return {cut(pages[1]), cut(pages[2]), cut(pages[2] + 100), notVorbis};
}

Seeds HeldOutInputs(const std::string& target) {
    const std::map<std::string, Seeds (*)()> inputs = {
        {"zip_fuzz", [] { return Seeds{ZipDeclaring(0x40000000u)}; }},
        {"image_decode_fuzz", ImageInputs},
        {"splash_image_fuzz", ImageInputs},
        {"sprite_file_fuzz",
         [] {
             Seeds out;
             for (const Bytes& image : ImageInputs()) out.push_back(Prefixed({0, 0x01}, image));
             return out;
         }},
        {"sound_data_fuzz",
         [] {
             Seeds out;
             for (const Bytes& ogg : OggFilesFailingInTheirHeaders()) {
                 out.push_back(Prefixed({1}, ogg));
                 out.push_back(Prefixed({3}, ogg));
             }
             return out;
         }},
        {"audio_group_file_fuzz", AudioGroupFileHeldOut},
        {"truetype_fuzz", FontsOfNoCellSize},
        {"virtual_buttons_fuzz", ButtonsBeyondTheTable},
        {"ds_text_fuzz", GridTextsCutShort},
        {"game_data_fuzz", GameDataHeldOut},
        {"io_recording_fuzz", FramesWithUnendedText},
        {"saved_state_fuzz", SavedStateHeldOut},
        {"game_save_fuzz", GameSaveHeldOut},
        {"shader_fuzz", ShaderHeldOut},
    };
    const auto found = inputs.find(target);
    return found != inputs.end() ? found->second() : Seeds{};
}

}  // namespace seeds
