// The atlas of a skeleton: texture pages and the named regions on them that region and mesh attachments show.
//
// Atlas text: pages one after another, each separated from the next by a blank line. A page starts with its
// image name on a line of its own, then unindented "key: value" lines ("size: w, h"); each region follows as an
// unindented name line and indented "key: value" lines: "xy: x, y" and "size: w, h" (both required), and
// "rotate: true" or "rotate: 90" for a region stored turned a quarter counter-clockwise on its page ("false" and
// "0" for one stored upright). A region's size is its image's size upright: a turned region covers its height
// across the page and its width down it. Lines may end in "\r\n". Unknown keys are skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace skeleton {

struct AtlasPage {
    std::string name;
    int32_t width = 0, height = 0;
    int32_t texture = -1;  // texture slot id, -1 without one
};

struct AtlasRegion {
    std::string name;
    int32_t page = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    // The corners of what it covers on its page: (u, v) the top left, (u2, v2) the bottom right.
    float u = 0.0f, v = 0.0f, u2 = 0.0f, v2 = 0.0f;
    int32_t texture = -1;  // its page's texture
    bool rotated = false;  // stored turned a quarter counter-clockwise

    // The page coordinates of the point (iu, iv) of the upright image, each 0..1 from its top left.
    void ImageToPage(float iu, float iv, float& pu, float& pv) const;
};

class Atlas {
public:
    // Called once per page after reading, to give it a texture (and possibly its true size).
    using PageLoader = std::function<void(AtlasPage& page)>;
    // Called once per page when the atlas is released.
    using PageReleaser = std::function<void(AtlasPage& page)>;

    Atlas() = default;
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;
    ~Atlas();

    // Reads the atlas text; false with the reason in error (the atlas is then empty).
    bool Read(const char* text, size_t length, const PageLoader& loader, std::string& error);
    // One page holding one region, for attachments made at run time.
    void AddPage(AtlasPage page, AtlasRegion region);
    void SetReleaser(PageReleaser releaser) { releaser_ = std::move(releaser); }

    const AtlasRegion* FindRegion(const std::string& name) const;
    const std::vector<AtlasPage>& Pages() const { return pages_; }
    const std::vector<AtlasRegion>& Regions() const { return regions_; }

private:
    void ComputeUVs();

    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    PageReleaser releaser_;
};

}  // namespace skeleton
