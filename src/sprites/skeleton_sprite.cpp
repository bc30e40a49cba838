/*
 * Turns skeleton records or files into an atlas with page textures plus skeleton data, and draws
 * posed skeletons from them. The loaders gather the two texts and a page loader and pass them to
 * Build, which reads the atlas first because the skeleton data is read against it. The drawing
 * methods pick a record (the instance's own, a temporary one or a copy), pose it, check that the
 * pose's events left the data in place, and then pass the skeleton to Draw or its bounds to
 * DrawOutlines. Draw and the slot search share file-level scratch buffers, so their contents last
 * only for the slot being handled.
 */
#include "sprites/skeleton_sprite.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "core/debug_console.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "core/value_conversion.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"
#include "files/load_save.h"
#include "graphics/batcher.h"
#include "graphics/draw_primitives.h"
#include "graphics/draw_state.h"
#include "graphics/image_decode.h"
#include "graphics/render_state.h"
#include "graphics/shader_resource.h"
#include "graphics/texture_slots.h"
#include "sprites/skeleton/black_tint.h"
#include "sprites/skeleton/clipper.h"
#include "sprites/skeleton/slot_geometry.h"
#include "sprites/skeleton/text_scramble.h"
#include "sprites/skeleton_instance.h"

namespace {

// One page image embedded in the data file.
struct EmbeddedTexture {
    int32_t width, height;
    // Borrowed from the body given to the chunk loaders and not freed here, so that body must stay
    // readable while the pages are loaded.
    const uint8_t* data;
    uint32_t length;
};

// Gives each page, in order, a texture made from the embedded image at the read position; pages past the last
// image keep using the last.
skeleton::Atlas::PageLoader EmbeddedPageLoader(std::vector<EmbeddedTexture> textures) {
    // The read position lives in the closure, hence mutable: the loader has to be called once per
    // page, in page order. With two images and three pages, the pages get images 0, 1 and 1.
    return [textures = std::move(textures), position = size_t{0}](skeleton::AtlasPage& page) mutable {
        if (textures.empty()) return;
        const EmbeddedTexture& t = textures[position];
        page.width = t.width;
        page.height = t.height;
        // The embedded bytes go over as they stand with a size of 0 by 0; the width and height
        // from the record reach only the page. Pages sharing the last image each make their own
        // call, so each has its own handle to free.
        page.texture = GR_Texture_CreateFromPixels(0, 0, t.data, t.length);
        if (position + 1 < textures.size()) ++position;
    };
}

// The atlas frees the page textures it made when it goes with the sprite.
void ReleasePageTexture(skeleton::AtlasPage& page) {
    // A negative handle stands for a page without a texture.
    if (page.texture >= 0) GR_Texture_Free(page.texture);
}

// Gives each page a texture made from the page image of its name in the folder; a page whose image cannot be read
// or decoded has none.
skeleton::Atlas::PageLoader FilePageLoader(std::string folder) {
    return [folder = std::move(folder)](skeleton::AtlasPage& page) {
        int32_t size = 0;
        uint8_t* data = LoadSave_ReadLookup((folder + page.name).c_str(), &size);
        if (data == nullptr) return;
        int32_t w = 0, h = 0;
        // The size is tested before the cast, as a negative one would turn into a huge unsigned
        // length.
        uint8_t* pixels = size > 0 ? PNG_DecodeFromMemory(data, static_cast<uint32_t>(size), w, h, false) : nullptr;
        if (pixels != nullptr && w > 0 && h > 0) {
            page.width = w;
            page.height = h;
            // Four bytes per pixel: a 64 by 32 page passes 8192 bytes.
            page.texture = GR_Texture_CreateFromPixels(w, h, pixels, static_cast<uint32_t>(w) * h * 4);
        }
        // Both buffers belong to this function once returned, so they are freed on the failing
        // paths as well as after the texture is made.
        if (pixels != nullptr) MemoryManager::Free(pixels);
        MemoryManager::Free(data);
    };
}

// The whole file as text, found in the save area or the game folder; none when it is in neither.
std::optional<std::string> ReadSkeletonTextFile(const std::string& path) {
    int32_t size = 0;
    uint8_t* data = LoadSave_ReadLookup(path.c_str(), &size);
    if (data == nullptr) return std::nullopt;
    // Built with an explicit length, so zero bytes inside the file do not cut the text short. An
    // empty file gives an empty string, which callers can tell from a file that was not found.
    std::string text(reinterpret_cast<const char*>(data), static_cast<size_t>(std::max(size, 0)));
    MemoryManager::Free(data);
    return text;
}

// The handle is looked up again for each text, so a list that does not exist simply drops it.
void AppendText(int32_t list, const std::string& text) {
    CDS_List* target = DsList_FromIndex(list);
    if (target == nullptr) return;
    TaggedValue value;
    Value_MakeString(&value, text.c_str());
    target->Add(&value);
    DsValue_Release(&value);
}

template <typename Items>
void AppendNames(int32_t list, const Items& items) {
    for (const auto& item : items) {
        // Chosen at compile time, so one template serves containers that hold pointers to named
        // items and containers that hold the items themselves.
        if constexpr (requires { item->name; }) {
            AppendText(list, item->name);
        } else {
            AppendText(list, item.name);
        }
    }
}

// The world vertices of the slot drawn or tested, kept from one draw to the next.
skeleton::WorldVertexBuffer worldVertices;
// The clipper of every draw, kept so that its arrays keep their room: a draw makes no heap allocation.
skeleton::Clipper clipper;
// What the applied user shader last received as its black tint.
skeleton::BlackTintCache blackTint;

// Takes the applied user shader into the black-tint cache when it is not the one seen last. Shaders are told apart
// by their serial, as a later pass of the game loads a table of its own whose indices start again.
void SeeAppliedShader() {
    const ShaderResource* applied = Shader_Applied();
    const int32_t id = applied != nullptr ? applied->serial : -1;
    // The uniform is looked up by name only when the shader changes; draws under the same shader
    // stop here. With no shader applied the id is -1.
    if (id == blackTint.Shader()) return;
    const ShaderProgram* program = Shader_AppliedProgram();
    blackTint.TakeShader(id, program != nullptr ? ShaderProgram_FindUniform(*program, "zk_SpineTintBlackColour") : -1);
}

// Red, green and blue of the colour (0xBBGGRR) as 0..1.
void ColourChannels(uint32_t colour, float& r, float& g, float& b) {
    // For 0x0080FF the channels are 255, 128 and 0, giving 1.0, about 0.502 and 0.0.
    r = static_cast<float>(colour & 0xFF) / 255.0f;
    g = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    b = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
}

// The low byte of v x 255 truncated; a value that is not a number or lies beyond 64 bits keeps none.
uint32_t ChannelByte(float v) { return static_cast<uint32_t>(Real_TruncateLow32(v * 255.0f)) & 0xFF; }

// Source and destination blend factors of a slot's blend mode (not premultiplied).
void SetSlotBlend(skeleton::BlendMode mode) {
    // There is no default case: a mode outside these four leaves the current blend factors in
    // force.
    switch (mode) {
        case skeleton::BlendMode::Additive: GR_SetBlendModeExt(5, 2); break;
        case skeleton::BlendMode::Multiply: GR_SetBlendModeExt(9, 6); break;
        case skeleton::BlendMode::Screen: GR_SetBlendModeExt(2, 4); break;
        case skeleton::BlendMode::Normal: GR_SetBlendModeExt(5, 6); break;
    }
}

// Keeps the four blend states while the slots set theirs, and puts them back.
class SavedBlendStates {
public:
    // Reads the states in the order of kStates, so that values_[i] belongs to kStates[i] when the
    // destructor writes them back.
    SavedBlendStates() {
        for (size_t i = 0; i < 4; ++i) values_[i] = StateManager_GetRenderState(kStates[i]);
    }
    ~SavedBlendStates() {
        for (size_t i = 0; i < 4; ++i) StateManager_SetRenderState(kStates[i], values_[i]);
    }
    // A copy would write the states back a second time, at the end of its own life.
    SavedBlendStates(const SavedBlendStates&) = delete;
    SavedBlendStates& operator=(const SavedBlendStates&) = delete;

private:
    static constexpr int kStates[4] = {kRS_SourceBlend, kRS_DestBlend, kRS_SourceAlphaBlend, kRS_DestAlphaBlend};
    uint32_t values_[4];
};

// Triangles per batch request, so that one request never passes the batcher's vertex limit.
constexpr size_t kTrianglesPerRequest = 4096;

// Expands the indexed geometry into separate vertices, three per triangle, all with the one colour
// of the slot and the current draw depth.
void EmitTriangles(TextureObject* texture, const skeleton::SlotGeometry& g, uint32_t colour) {
    const float depth = GR_DrawDepth;
    // Steps by whole triangles, so none is split between two requests. With 5000 triangles there
    // are 15000 indices: the first request takes 12288 and the second the remaining 2712.
    for (size_t start = 0; start < g.indexCount; start += kTrianglesPerRequest * 3) {
        const size_t n = std::min(g.indexCount - start, kTrianglesPerRequest * 3);
        auto* v = static_cast<Vertex_UVColourPos*>(
            GR_Batch_Alloc(kPrimTriangleList, texture, kFormatUVColourPos, static_cast<int32_t>(n)));
        for (size_t i = 0; i < n; ++i) {
            // Positions and uvs are flat arrays of pairs, so vertex k sits at k * 2 and k * 2 + 1.
            const size_t k = g.indices[start + i];
            v[i] = Vertex_UVColourPos{g.uvs[k * 2], g.uvs[k * 2 + 1], colour, g.positions[k * 2],
                                      g.positions[k * 2 + 1], depth};
        }
    }
}

}  // namespace

CSkeletonSprite::~CSkeletonSprite() { Release(); }

// The data was read against this atlas, so the two are given up in one step.
void CSkeletonSprite::Release() { CSkeletonInstance_ReleaseData(std::move(data_), std::move(atlas_)); }

// Both failing paths leave atlas_ null, so IsLoaded answers false afterwards, and the reason stays
// in error_.
bool CSkeletonSprite::Build(const char* json, size_t jsonLength, const char* atlasText, size_t atlasLength,
                            const skeleton::Atlas::PageLoader& loader, bool report) {
    atlas_ = std::make_unique<skeleton::Atlas>();
    if (!atlas_->Read(atlasText, atlasLength, loader, error_)) {
        atlas_.reset();
        if (report) DebugConsole().Output("Error: %s\n", error_.c_str());
        return false;
    }
    // Set before the skeleton data is read, so that dropping the atlas after a failure there also
    // frees the page textures.
    atlas_->SetReleaser(ReleasePageTexture);
    if (report && !atlas_->Regions().empty()) {
        const skeleton::AtlasRegion& region = atlas_->Regions().front();
        DebugConsole().Output("First region name: %s, x: %d, y: %d\n", region.name.c_str(), region.x, region.y);
    }
    if (report && !atlas_->Pages().empty()) {
        const skeleton::AtlasPage& page = atlas_->Pages().front();
        DebugConsole().Output("First page name: %s, size: %d, %d\n", page.name.c_str(), page.width, page.height);
    }
    data_ = skeleton::ReadSkeletonData(json, jsonLength, *atlas_, error_);
    if (data_ == nullptr) atlas_.reset();
    if (report && data_ == nullptr) DebugConsole().Output("Error: %s\n", error_.c_str());
    if (report && data_ != nullptr) {
        DebugConsole().Output("Default skin name: %s\n",
                              data_->defaultSkin != nullptr ? data_->defaultSkin->name.c_str() : "");
    }
    return data_ != nullptr;
}

bool CSkeletonSprite::CreateFromChunkSingle(const uint8_t* body, uint64_t available, uint32_t jsonLength,
                                            uint32_t atlasLength, uint32_t textureLength, int32_t width,
                                            int32_t height) {
    // Summed in 64 bits: in 32 bits, lengths of 0xFFFFFFFF and 1 would wrap to 0 and pass the
    // range test below.
    const uint64_t texts = static_cast<uint64_t>(jsonLength) + atlasLength;
    if (texts + textureLength > available) {
        error_ = "the skeleton record runs past the end of the file";
        return false;
    }
    // The record is laid out as skeleton text, atlas text, image. With text lengths of 1000 and
    // 200 the image starts at byte 1200.
    std::vector<EmbeddedTexture> textures{{width, height, body + texts, textureLength}};
    std::string json(reinterpret_cast<const char*>(body), jsonLength);
    std::string atlas(reinterpret_cast<const char*>(body + jsonLength), atlasLength);
    // The unscrambling works in place, so it is done on copies and the bytes of the file image
    // stay unchanged.
    SkeletonText_Unscramble(reinterpret_cast<uint8_t*>(json.data()), json.size());
    SkeletonText_Unscramble(reinterpret_cast<uint8_t*>(atlas.data()), atlas.size());
    return Build(json.data(), json.size(), atlas.data(), atlas.size(), EmbeddedPageLoader(std::move(textures)), false);
}

bool CSkeletonSprite::CreateFromChunkMulti(const uint8_t* body, uint64_t available, uint32_t jsonLength,
                                           uint32_t atlasLength, uint32_t textureCount) {
    uint64_t at = static_cast<uint64_t>(jsonLength) + atlasLength;
    if (at > available) {
        error_ = "the skeleton record runs past the end of the file";
        return false;
    }
    std::vector<EmbeddedTexture> textures;
    for (uint32_t i = 0; i < textureCount; ++i) {
        // Throughout the loop at never exceeds available, so this subtraction cannot wrap. Each
        // entry needs its 12 bytes of fields before they may be read.
        if (available - at < 12) {
            error_ = "the skeleton record runs past the end of the file";
            return false;
        }
        uint32_t fields[3];
        // Copied out rather than read through a pointer, as an entry follows texts and images of
        // any length and may not be aligned.
        std::memcpy(fields, body + at, sizeof fields);
        at += 12;
        // Compares the image length with what is left instead of adding it to the position. With
        // 100 bytes left, a length of 101 fails the load.
        if (available - at < fields[2]) {
            error_ = "the skeleton record runs past the end of the file";
            return false;
        }
        textures.push_back({static_cast<int32_t>(fields[0]), static_cast<int32_t>(fields[1]), body + at, fields[2]});
        at += fields[2];
    }
    std::string json(reinterpret_cast<const char*>(body), jsonLength);
    std::string atlas(reinterpret_cast<const char*>(body + jsonLength), atlasLength);
    SkeletonText_Unscramble(reinterpret_cast<uint8_t*>(json.data()), json.size());
    SkeletonText_Unscramble(reinterpret_cast<uint8_t*>(atlas.data()), atlas.size());
    return Build(json.data(), json.size(), atlas.data(), atlas.size(), EmbeddedPageLoader(std::move(textures)), false);
}

// Splits the path into folder and name, reads both texts and builds with reporting on. A null path
// counts as an empty one.
bool CSkeletonSprite::CreateFromFile(const char* path) {
    const std::string whole = path != nullptr ? path : "";
    const size_t slash = whole.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "" : whole.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? whole : whole.substr(slash + 1);
    // The extension is cut from the file name alone, so a dot in a folder name does no harm:
    // "v1.0/hero.v2.json" gives "v1.0/hero.v2". A name without a dot is kept whole, since substr
    // then runs to its end.
    const std::string base = folder + file.substr(0, file.rfind('.'));
    // The old skeleton goes before anything is read, so a failed load leaves the sprite empty
    // rather than showing its former skeleton.
    Release();
    const std::optional<std::string> atlasText = ReadSkeletonTextFile(base + ".atlas");
    const std::optional<std::string> json = ReadSkeletonTextFile(base + ".json");
    if (!atlasText || !json) {
        // When both files are missing, the message names the atlas.
        error_ = "cannot read " + base + (atlasText ? ".json" : ".atlas");
        return false;
    }
    return Build(json->data(), json->size(), atlasText->data(), atlasText->size(), FilePageLoader(folder), true);
}

int32_t CSkeletonSprite::PageCount() const {
    return atlas_ != nullptr ? static_cast<int32_t>(atlas_->Pages().size()) : 0;
}

int32_t CSkeletonSprite::PageTexture(int32_t n) const {
    if (atlas_ == nullptr || atlas_->Pages().empty()) return -1;
    // A page number out of range falls back to the first page: with two pages, both -1 and 5 give
    // page 0. The result is -1 when there is no page, or when the page itself has no texture.
    if (n < 0 || n >= PageCount()) n = 0;
    return atlas_->Pages()[static_cast<size_t>(n)].texture;
}

void CSkeletonSprite::Draw(const skeleton::Skeleton& s, uint32_t colour, float alpha) {
    float dr, dg, db;
    ColourChannels(colour, dr, dg, db);
    // Filled only when slot blend modes are on. Its destructor puts the states back when Draw
    // ends, and its presence is what lets the slots change them below.
    std::optional<SavedBlendStates> saved;
    if (skeletonBlendModes) saved.emplace();
    // Has to come before the slots are visited, because the tints below are sent to the uniform
    // found here.
    SeeAppliedShader();
    // Every slot showing an attachment gives the shader its black tint, also one that draws nothing (a bounding
    // box, a point, a region without a page texture), before its own triangles go to the batch.
    auto sendBlackTint = [&](const skeleton::Slot& slot) {
        // The slot's dark colour is scaled by the draw colour, while the fourth value is the
        // draw's alpha alone.
        const float tint[4] = {slot.dark.r * dr, slot.dark.g * dg, slot.dark.b * db, alpha};
        // Sent only when the cache asks for it, because each upload breaks up the batch.
        if (blackTint.Update(tint)) ShaderM_SetUniformF(blackTint.Uniform(), 4, tint);  // flushes the batch
    };
    skeleton::ForEachSlotGeometry(s, clipper, worldVertices, [&](const skeleton::SlotGeometry& g) {
        const skeleton::Attachment* a = g.attachment;
        TextureObject* texture = a->region != nullptr ? GR_Texture_GetObject(a->region->texture) : nullptr;
        // A region without a texture object draws no triangles and leaves the blend factors alone.
        if (texture == nullptr) return;
        if (saved) SetSlotBlend(g.slot->data->blend);
        const skeleton::Colour& k = s.colour;
        const skeleton::Colour& sc = g.slot->colour;
        const skeleton::Colour& ac = a->colour;
        // Skeleton, slot, attachment and draw colours are multiplied per channel and packed as
        // 0xAABBGGRR. A red product of 0.5 gives 127.5, truncated to 0x7F in the low byte; a
        // product of 2.0 gives 510, of which the low byte 254 remains.
        const uint32_t vertexColour =
            ChannelByte(k.r * sc.r * ac.r * dr) | (ChannelByte(k.g * sc.g * ac.g * dg) << 8) |
            (ChannelByte(k.b * sc.b * ac.b * db) << 16) | (ChannelByte(k.a * sc.a * ac.a * alpha) << 24);
        EmitTriangles(texture, g, vertexColour);
    }, sendBlackTint);
}

// Reads bounds that posing the record works out, so the callers here pose it first.
void CSkeletonSprite::DrawOutlines(const CSkeletonInstance& record) {
    const skeleton::Bounds& b = record.Bounds();
    GR_Draw_Line(b.minX, b.minY, b.minX, b.maxY);
    GR_Draw_Line(b.minX, b.maxY, b.maxX, b.maxY);
    GR_Draw_Line(b.maxX, b.maxY, b.maxX, b.minY);
    GR_Draw_Line(b.maxX, b.minY, b.minX, b.minY);
    for (const skeleton::Bounds::Polygon& polygon : b.Polygons()) {
        const std::vector<float>& p = polygon.points;
        const size_t n = p.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            // The modulo joins the last point to the first: three points give the edges 0-1, 1-2
            // and 2-0.
            const size_t j = (i + 1) % n;
            GR_Draw_Line(p[i * 2], p[i * 2 + 1], p[j * 2], p[j * 2 + 1]);
        }
    }
}

void CSkeletonSprite::DrawFrame(float frame, float x, float y, float xscale, float yscale, float angle,
                                uint32_t colour, float alpha) {
    // The instance comes from a global rather than a parameter. If it has a record, that record is
    // posed with the instance and drawn; otherwise the sprite's own data is drawn through
    // DrawAnimated.
    CInstance* instance = SkeletonEventInstance;
    if (CSkeletonInstance* record = CInstance_GetSkeleton(instance)) {
        // The record may be another sprite's: the pose's events may take it away or delete or replace this sprite,
        // and either draws nothing.
        const SkeletonDataWatch watch(data_.get());
        // The order matters: the record is asked for its skeleton only after Pose has succeeded
        // and the data is known to be still there.
        if (!record->Pose(frame, x, y, xscale, yscale, angle, instance, nullptr) || watch.Released() ||
            !record->HasSkeleton()) {
            return;
        }
        Draw(record->Skeleton(), colour, alpha);
        if (record->collisionDraw) DrawOutlines(*record);
        return;
    }
    // Empty names select the first animation and the default skin.
    DrawAnimated({}, {}, frame, x, y, xscale, yscale, angle, colour, alpha, nullptr);
}

// When the instance has a record, the animation and skin are set on that record itself, so they
// remain changed after the draw. Without one, a temporary record lives for this call.
void CSkeletonSprite::DrawAnimated(const std::string& animation, const std::string& skin, float frame, float x,
                                   float y, float xscale, float yscale, float angle, uint32_t colour, float alpha,
                                   CInstance* instance) {
    if (data_ == nullptr) return;
    const SkeletonDataWatch watch(data_.get());
    std::unique_ptr<CSkeletonInstance> temporary;
    CSkeletonInstance* record = CInstance_GetSkeleton(instance);
    if (record == nullptr) {
        temporary = std::make_unique<CSkeletonInstance>(data_.get());
        record = temporary.get();
    }
    // An empty name means the first animation of the data. In both cases the record is left alone
    // if it already plays the wanted one.
    if (!animation.empty()) {
        if (animation != record->AnimationName(0)) record->SetAnimation(animation);
    } else if (!data_->animations.empty() && record->AnimationName(0) != data_->animations[0].name) {
        record->SetAnimation(data_->animations[0].name);
    }
    const bool defaultSkin = skin.empty() && data_->defaultSkin != nullptr;
    // An empty name asks for the default skin: if that is "default" and the record wears "red",
    // SetSkin is called with the empty name. If the data has no default skin, an empty name leaves
    // the record's skin as it is.
    if (skin.empty() ? (defaultSkin && record->SkinName() != data_->defaultSkin->name) : skin != record->SkinName()) {
        record->SetSkin(skin);
    }
    record->Pose(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
    // The pose's animation events may delete or replace this sprite, or take the instance's record away: then
    // nothing is drawn, and this is not touched again.
    if (watch.Released() || (temporary == nullptr && instance->skeleton != record)) return;
    Draw(record->Skeleton(), colour, alpha);
}

// Poses by time instead of by frame, on a record of its own, so no instance's animation or skin
// changes.
void CSkeletonSprite::DrawTimed(const std::string& animation, const std::string& skin, float time, float x, float y,
                                float xscale, float yscale, float angle, uint32_t colour, float alpha) {
    if (data_ == nullptr) return;
    const SkeletonDataWatch watch(data_.get());
    CSkeletonInstance record(data_.get());
    if (!animation.empty()) record.SetAnimation(animation);
    record.SetSkin(skin);
    record.PoseAtTime(time, x, y, xscale, yscale, angle);
    // Draw reads the posed skeleton, so it must not run once the events have released the data.
    if (watch.Released()) return;
    Draw(record.Skeleton(), colour, alpha);
}

void CSkeletonSprite::DrawInstanceCopy(const CSkeletonInstance& source, const std::string& animation,
                                       const std::string& skin, float frame, float x, float y, float xscale,
                                       float yscale, float angle, uint32_t colour, float alpha) {
    if (!source.HasSkeleton()) return;
    // The copy's poses may raise animation events whose handlers delete or replace this sprite: the source and the
    // copy stay readable, but nothing is drawn.
    const SkeletonDataWatch watch(data_.get());
    // Animation, skin and pose are changed on the copy; the source is only read.
    std::unique_ptr<CSkeletonInstance> record = CSkeletonInstance::Copy(source);
    if (!animation.empty()) record->SetAnimation(animation);
    record->SetSkin(skin);
    record->Pose(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
    if (watch.Released()) return;
    const skeleton::Skeleton& from = source.Skeleton();
    // Carries over the attachments the source shows, after the skin and the pose so that neither
    // replaces them. A slot that is empty in the source is passed over and keeps whatever the
    // copy's pose gave it.
    for (size_t i = 0; i < from.slots.size(); ++i) {
        if (from.slots[i].attachment != nullptr) {
            record->SetSlotAttachment(from.slots[i].data->name, from.slots[i].attachment->name, true);
        }
    }
    Draw(record->Skeleton(), colour, alpha);
}

// Draws the bounds alone, without the skeleton's triangles. No skin is set on the temporary
// record, and the sprite is passed on to the pose.
void CSkeletonSprite::DrawCollision(const std::string& animation, float frame, float x, float y, float xscale,
                                    float yscale, float angle, const CSprite* sprite) {
    if (data_ == nullptr) return;
    const SkeletonDataWatch watch(data_.get());
    CSkeletonInstance record(data_.get());
    if (!animation.empty()) record.SetAnimation(animation);
    record.Pose(frame, x, y, xscale, yscale, angle, nullptr, sprite);
    if (watch.Released()) return;
    DrawOutlines(record);
}

// This and the three methods after it add to what the list already holds, and leave it untouched
// when no data is loaded.
void CSkeletonSprite::AnimationsToList(int32_t list) const {
    if (data_ != nullptr) AppendNames(list, data_->animations);
}
void CSkeletonSprite::BonesToList(int32_t list) const {
    if (data_ != nullptr) AppendNames(list, data_->bones);
}
void CSkeletonSprite::SkinsToList(int32_t list) const {
    if (data_ != nullptr) AppendNames(list, data_->skins);
}
void CSkeletonSprite::SlotsToList(int32_t list) const {
    if (data_ != nullptr) AppendNames(list, data_->slots);
}

void CSkeletonSprite::SlotMapsToList(int32_t list) const {
    // The list is checked before the loop, so no maps are created that would have nowhere to go.
    if (data_ == nullptr || DsList_FromIndex(list) == nullptr) return;
    for (const skeleton::SlotData& slot : data_->slots) {
        const int32_t map = DsMap_CreateFromKeyValues(
            3, "name", 0.0, slot.name.c_str(), "bone", 0.0, data_->bones[static_cast<size_t>(slot.bone)].name.c_str(),
            "attachment", 0.0, slot.attachment.empty() ? "(none)" : slot.attachment.c_str());
        TaggedValue value;
        // The list receives the map's handle as a number. The maps are not destroyed here, so they
        // outlast the call.
        Value_InitReal(&value, map);
        DsList_FromIndex(list)->Add(&value);
    }
}

void SkeletonSprite_FindSlots(CSkeletonInstance& record, CInstance* instance, float frame, float px, float py,
                              int32_t list) {
    CDS_List* target = DsList_FromIndex(list);
    if (target == nullptr || !record.HasSkeleton()) return;
    // Cleared before the pose, so a pose that fails leaves an empty list rather than old results.
    // If the record has no skeleton, the return above leaves the list as it was.
    target->Clear();
    // The pose's events may destroy the list, and make another that takes its handle: the slots then go to none.
    const HeldResource<CDS_List> held(list, target);
    if (!record.Pose(frame, instance->x, instance->y, instance->imageXscale, instance->imageYscale,
                     instance->imageAngle, instance, nullptr) ||
        dsLists.Live(held) == nullptr) {
        return;
    }
    const skeleton::Skeleton& s = record.Skeleton();
    // The sign tells on which side of the line from (x0, y0) to (x1, y1) the point lies, with 0 on
    // the line itself. For the edge (0, 0) to (10, 0) and the point (5, 5) the result is -50.
    auto side = [](float x0, float y0, float x1, float y1, float x, float y) {
        return (y1 - y0) * (x - x0) - (x1 - x0) * (y - y0);
    };
    // Every edge of the polygon (n points, closing on the first) on the side sign gives.
    auto inside = [&](const float* p, size_t n, float sign) {
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            // The sign must match the winding of the points: for corners (0, 0), (10, 0), (10,
            // 10), (0, 10) the point (5, 5) gives -50 at each edge, so it is inside with sign -1
            // and outside with 1. A point exactly on an edge does not count as inside.
            if (side(p[i * 2], p[i * 2 + 1], p[j * 2], p[j * 2 + 1], px, py) * sign <= 0.0f) return false;
        }
        return true;
    };
    // Goes backwards through the draw order, so slots drawn last are listed first. The test
    // decrements after comparing, which lets the unsigned index reach 0 without wrapping.
    for (size_t i = s.drawOrder.size(); i-- > 0;) {
        const skeleton::Slot& slot = s.slots[static_cast<size_t>(s.drawOrder[i])];
        const skeleton::Attachment* a = slot.attachment;
        // Slots that show nothing, or whose bone is inactive, cannot be hit.
        if (a == nullptr || !s.bones[static_cast<size_t>(slot.bone)].active) continue;
        const skeleton::Bone& bone = s.bones[static_cast<size_t>(slot.bone)];
        bool hit = false;
        if (a->kind == skeleton::AttachmentKind::Region) {
            float corners[8];
            skeleton::Skeleton::RegionWorldVertices(bone, *a, corners);
            hit = inside(corners, 4, -1.0f);
        } else if (a->kind == skeleton::AttachmentKind::BoundingBox || a->kind == skeleton::AttachmentKind::Mesh) {
            // Borrows the buffer the draws use. The next slot overwrites it, so the test on these
            // vertices is finished within this pass.
            float* world = worldVertices.Reserve(a->WorldVerticesLength());
            s.VertexWorldVertices(slot, *a, world);
            if (a->kind == skeleton::AttachmentKind::BoundingBox) {
                // The length counts floats, two per point. Bounding boxes are tested for the
                // opposite winding to regions and mesh triangles.
                hit = inside(world, a->WorldVerticesLength() / 2, 1.0f);
            } else {
                // Stops at the first triangle that contains the point, so a mesh with overlapping
                // triangles is still listed once.
                for (size_t t = 0; !hit && t + 2 < a->triangles.size(); t += 3) {
                    const float tri[6] = {world[a->triangles[t] * 2u], world[a->triangles[t] * 2u + 1],
                                          world[a->triangles[t + 1] * 2u], world[a->triangles[t + 1] * 2u + 1],
                                          world[a->triangles[t + 2] * 2u], world[a->triangles[t + 2] * 2u + 1]};
                    hit = inside(tri, 3, -1.0f);
                }
            }
        }
        // Other attachment kinds leave hit false and are not listed.
        if (hit) AppendText(list, slot.data->name);
    }
}
