/*
 * Turns atlas text into pages and regions and answers lookups by region name. Read walks the text
 * once, line by line, with a few flags telling whether the next line names a page, describes it or
 * describes a region. Page loaders run only after the whole text has been accepted, and the
 * texture coordinates come last because they depend on the page sizes and textures that the
 * loaders may set. Regions refer to their page by index, so growth of the page list does not
 * disturb them.
 */
#include "sprites/skeleton/atlas.h"

#include <charconv>
#include <string_view>

namespace skeleton {
namespace {

constexpr size_t kMaxAtlasText = 4u << 20;
constexpr size_t kMaxAtlasEntries = 65536;
// Bounds each number read, so the sum of a position and a size is at most 131072 and fits an
// int32_t.
constexpr int32_t kMaxPageSide = 65536;

// The result is a view into the same text. "\r" goes only from the end, so a blank line ending in
// "\r\n" becomes empty and still separates pages.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// "a, b" as two whole numbers in 0..kMaxPageSide.
bool ReadPair(std::string_view value, int32_t& a, int32_t& b) {
    const size_t comma = value.find(',');
    if (comma == std::string_view::npos) return false;
    const std::string_view first = Trim(value.substr(0, comma)), second = Trim(value.substr(comma + 1));
    auto read = [](std::string_view s, int32_t& out) {
        // from_chars reports empty and overflowing input through ec, and stops at the first
        // character that is no digit. For "1, 2, 3" the second part is "2, 3"; reading stops at
        // its comma, so the pair is refused.
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() && out >= 0 && out <= kMaxPageSide;
    };
    return read(first, a) && read(second, b);
}

}  // namespace

Atlas::~Atlas() {
    // Calling an empty std::function would throw, here out of a destructor.
    if (!releaser_) return;
    for (AtlasPage& page : pages_) releaser_(page);
}

bool Atlas::Read(const char* text, size_t length, const PageLoader& loader, std::string& error) {
    pages_.clear();
    regions_.clear();
    if (length > kMaxAtlasText) {
        error = "atlas text too long";
        return false;
    }
    std::string_view rest(text, length);
    bool startOfPage = true;
    bool inRegion = false;
    bool regionHasXY = false, regionHasSize = false;
    int32_t lineNumber = 0;
    // Leaves the atlas empty and returns false, so a caller can return its result directly. Blank
    // lines count in the line number too.
    auto fail = [&](const char* why) {
        error = "atlas line " + std::to_string(lineNumber) + ": " + why;
        pages_.clear();
        regions_.clear();
        return false;
    };
    auto closeRegion = [&]() { return !inRegion || (regionHasXY && regionHasSize); };
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view raw = rest.substr(0, end);
        // A last line without "\n" uses up all that is left, which ends the loop.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        ++lineNumber;
        const std::string_view line = Trim(raw);
        if (line.empty()) {
            if (!closeRegion()) return fail("a region needs xy and size");
            startOfPage = true;
            inRegion = false;
            continue;
        }
        if (pages_.size() + regions_.size() >= kMaxAtlasEntries) return fail("too many pages and regions");
        // Taken from the raw line, as the trimmed one has lost its indentation.
        const bool indented = raw.front() == ' ' || raw.front() == '\t';
        const size_t colon = line.find(':');
        // Tested before the colon matters, so a page name may contain one.
        if (startOfPage) {
            pages_.push_back(AtlasPage{std::string(line), 0, 0, -1});
            startOfPage = false;
            continue;
        }
        if (colon == std::string_view::npos) {
            if (indented) return fail("expected key: value");
            if (!closeRegion()) return fail("a region needs xy and size");
            // startOfPage begins as true, so a page exists by now and the index is at least 0.
            regions_.push_back(AtlasRegion{std::string(line), static_cast<int32_t>(pages_.size()) - 1});
            inRegion = true;
            regionHasXY = regionHasSize = false;
            continue;
        }
        const std::string_view key = Trim(line.substr(0, colon)), value = Trim(line.substr(colon + 1));
        if (!inRegion) {
            if (key == "size" && !ReadPair(value, pages_.back().width, pages_.back().height)) {
                return fail("bad page size");
            }
            continue;
        }
        // Looked up again for each line, because adding a region can move the earlier ones in
        // memory.
        AtlasRegion& region = regions_.back();
        if (key == "xy") {
            if (!ReadPair(value, region.x, region.y)) return fail("bad xy");
            regionHasXY = true;
        } else if (key == "size") {
            if (!ReadPair(value, region.width, region.height)) return fail("bad size");
            regionHasSize = true;
        } else if (key == "rotate") {
            if (value == "true" || value == "90") {
                region.rotated = true;
            } else if (value == "false" || value == "0") {
                region.rotated = false;
            } else {
                return fail("a region turns by true, false, 0 or 90");
            }
        }
    }
    // The text may end without a blank line, so the last region is checked here.
    if (!closeRegion()) return fail("a region needs xy and size");
    for (AtlasPage& page : pages_) {
        if (loader) loader(page);
    }
    ComputeUVs();
    return true;
}

// Whatever page index the region came with is replaced by that of the page added.
void Atlas::AddPage(AtlasPage page, AtlasRegion region) {
    region.page = static_cast<int32_t>(pages_.size());
    pages_.push_back(std::move(page));
    regions_.push_back(std::move(region));
    ComputeUVs();
}

void Atlas::ComputeUVs() {
    for (AtlasRegion& region : regions_) {
        const AtlasPage& page = pages_[static_cast<size_t>(region.page)];
        // A page without a known size divides by 1, which avoids a division by zero and leaves the
        // coordinates in pixels.
        const float w = page.width > 0 ? static_cast<float>(page.width) : 1.0f;
        const float h = page.height > 0 ? static_cast<float>(page.height) : 1.0f;
        region.u = static_cast<float>(region.x) / w;
        region.v = static_cast<float>(region.y) / h;
        // A turned region of 20 by 40 at x 10, y 20 on a 100 by 200 page covers 40 across and 20
        // down: u 0.1, u2 0.5, v 0.1, v2 0.2.
        const int32_t across = region.rotated ? region.height : region.width;
        const int32_t down = region.rotated ? region.width : region.height;
        region.u2 = static_cast<float>(region.x + across) / w;
        region.v2 = static_cast<float>(region.y + down) / h;
        region.texture = page.texture;
    }
}

void AtlasRegion::ImageToPage(float iu, float iv, float& pu, float& pv) const {
    if (rotated) {
        // Turned counter-clockwise, the image's top edge runs up the left side of what it covers on the page.
        pu = u + iv * (u2 - u);
        // The image's top left (0, 0) lands at (u, v2), its top right (1, 0) at (u, v) and its
        // bottom left (0, 1) at (u2, v2).
        pv = v2 - iu * (v2 - v);
    } else {
        pu = u + iu * (u2 - u);
        pv = v + iv * (v2 - v);
    }
}

// Searches in order, so the first of several regions with one name wins. The pointer leads into
// the region list and must not be kept across AddPage or Read.
const AtlasRegion* Atlas::FindRegion(const std::string& name) const {
    for (const AtlasRegion& region : regions_) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

}  // namespace skeleton
