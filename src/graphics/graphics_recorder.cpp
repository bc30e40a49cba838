/*
 * Collects primitives as plain triangle, line and point lists and draws them from vertex buffers.
 * Add only grows the lists in memory; the first Draw that finds a filled list without a node
 * uploads it whole, and later draws reuse that node. Recolour edits the kept vertices and releases
 * the nodes, so the next Draw uploads again. Add leaves existing nodes alone, so vertices added
 * after a draw need a ReleaseBuffers call before they can show.
 */
#include "graphics/graphics_recorder.h"

#include "graphics/gl/gl_shaders.h"
#include "graphics/render_state.h"
#include "graphics/view.h"

namespace {

void Append(std::vector<Vertex_PosNormalColourUV>& list, const Vertex_PosNormalColourUV& v) { list.push_back(v); }

void ReleaseNode(RecordedList& list) {
    if (list.node == nullptr) return;
    gl::VertexBuffer_Release(list.node->buffer);
    delete list.node;
    list.node = nullptr;
}

void DrawList(RecordedList& list, int32_t type, TextureObject* texture) {
    if (list.vertices.empty()) return;
    const int32_t count = static_cast<int32_t>(list.vertices.size());
    if (list.node == nullptr) {
        auto* node = new VertexBufferNode{};
        // On failure list.node stays null: this draw is skipped and the next one tries again.
        if (!GR_VertexBuffer_Create(node, kFormatPosNormalColourUV, count, 0) || node->buffer == 0) {
            delete node;
            return;
        }
        GR_VertexBuffer_Update(node, list.vertices.data(),
                               static_cast<uint32_t>(list.vertices.size() * sizeof(Vertex_PosNormalColourUV)));
        list.node = node;
    }
    GR_D3D_DrawBuffer(type, count, 0, kFormatPosNormalColourUV, texture, list.node);
}

}  // namespace

RecordedBatch::~RecordedBatch() { ReleaseBuffers(); }

void RecordedBatch::Add(int32_t type, int32_t count, const Vertex_PosNormalColourUV* v) {
    switch (type) {
        case kPrimLineList: lines.vertices.insert(lines.vertices.end(), v, v + count); break;
        case kPrimLineStrip:
            // A strip of n vertices gives n - 1 separate lines; a single vertex gives none.
            for (int32_t i = 0; i + 1 < count; ++i) {
                Append(lines.vertices, v[i]);
                Append(lines.vertices, v[i + 1]);
            }
            break;
        case kPrimTriangleList: triangles.vertices.insert(triangles.vertices.end(), v, v + count); break;
        case kPrimTriangleStrip:
            // Odd triangles are turned round so that all keep the strip's facing.
            for (int32_t i = 0; i + 2 < count; ++i) {
                // For vertices 0 to 4 the triangles are 0 1 2, then 3 2 1, then 2 3 4.
                const bool odd = i % 2 != 0;
                Append(triangles.vertices, v[odd ? i + 2 : i]);
                Append(triangles.vertices, v[i + 1]);
                Append(triangles.vertices, v[odd ? i : i + 2]);
            }
            break;
        case kPrimTriangleFan:
            // Every triangle shares vertex 0: five vertices give 0 1 2, 0 2 3 and 0 3 4.
            for (int32_t i = 1; i + 1 < count; ++i) {
                Append(triangles.vertices, v[0]);
                Append(triangles.vertices, v[i]);
                Append(triangles.vertices, v[i + 1]);
            }
            break;
        // Takes the point list and also any type without a case above.
        default: points.vertices.insert(points.vertices.end(), v, v + count); break;
    }
}

void RecordedBatch::Recolour(uint32_t colour) {
    if ((recordedColour & 1u) != 0) return;
    // Clearing bit 0 keeps the batch open to further recolouring: 0xFFFFFFFF is stored as
    // 0xFFFFFFFE, which passes the test above next time.
    const uint32_t replacement = colour & ~1u;
    for (RecordedList* list : {&triangles, &lines, &points}) {
        for (Vertex_PosNormalColourUV& v : list->vertices) {
            if (v.colour == recordedColour) v.colour = replacement;
        }
    }
    ReleaseBuffers();
    recordedColour = replacement;
}

void RecordedBatch::Draw(float x, float y, float z) {
    Matrix4x4 saved, moved, translation;
    GR_GetMatrix(kMatrixWorld, saved);
    Matrix_Identity(translation);
    translation.m[12] = x, translation.m[13] = y, translation.m[14] = z;
    Matrix_Multiply(moved, translation, saved);
    GR_SetMatrix(kMatrixWorld, moved);
    // The view bounds are marked again after each change of the world matrix, here and once the
    // saved one is back.
    GR_MarkViewBoundsDirty();
    // The caller's repeat setting is kept and put back after the lists are drawn.
    const bool repeat = GR_GetTextureRepeat();
    GR_SetTextureRepeat(true);
    DrawList(triangles, kPrimTriangleList, texture);
    DrawList(lines, kPrimLineList, texture);
    DrawList(points, kPrimPointList, texture);
    GR_SetTextureRepeat(repeat);
    GR_SetMatrix(kMatrixWorld, saved);
    GR_MarkViewBoundsDirty();
}

void RecordedBatch::ReleaseBuffers() {
    ReleaseNode(triangles);
    ReleaseNode(lines);
    ReleaseNode(points);
}
