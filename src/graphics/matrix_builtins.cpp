/*
 * Gives scripts their matrix functions. A matrix argument is an array whose first row is copied
 * into a float Matrix4x4, the work is done there, and the result goes back as a new array of 16
 * reals. Two pieces of state outlive a call: the script matrix stack and the six frustum planes.
 * The stack functions touch only that stack, so a script must hand its top to matrix_set before
 * drawing is affected. The planes are a snapshot: frustum_build has to run again after the view or
 * projection changes, or frustum_test_sphere goes on using the old ones.
 */
#include "graphics/matrix_builtins.h"

#include <cmath>
#include <cstdint>

#include "core/array_results.h"
#include "core/builtin_function.h"
#include "core/runtime_error.h"
#include "core/value_array.h"
#include "core/value_conversion.h"
#include "graphics/batcher.h"
#include "graphics/matrix.h"
#include "graphics/view.h"

namespace {

// The highest index, not a count: entry 0 is the base, so 51 entries allow 50 pushes.
constexpr int32_t kStackTopMost = 50;

struct MatrixStack {
    Matrix4x4 entries[kStackTopMost + 1];
    // Index of the current entry, from 0 to kStackTopMost. There is always a current entry, so
    // reading the top needs no check for an empty stack.
    int32_t top;
};
// The base starts as the identity, so the stack is usable before the first MatrixStack_Clear.
MatrixStack stack = {{{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}}, 0};

// Left, right, top, bottom, near, far; before the first build every plane passes everything at distance 0.
float frustum[6][4] = {{-99999, -99999, -99999, 0}, {-99999, -99999, -99999, 0}, {-99999, -99999, -99999, 0},
                       {-99999, -99999, -99999, 0}, {-99999, -99999, -99999, 0}, {-99999, -99999, -99999, 0}};

// The first row of an array argument; null when the value is no array or has no rows.
const ValueArrayRow* FirstRow(const TaggedValue& value) {
    if ((value.kind & VALUE_KIND_MASK) != VALUE_ARRAY || value.arr == nullptr || value.arr->rowCount < 1 ||
        value.arr->rows == nullptr) {
        return nullptr;
    }
    // Points into the script's own array, so it is valid only as long as that array is.
    return &value.arr->rows[0];
}
bool IsArray(const TaggedValue& value) { return (value.kind & VALUE_KIND_MASK) == VALUE_ARRAY; }

// The first row's items as floats; items past the row's end (when it is shorter) read as 0.
void ReadMatrix(const ValueArrayRow& row, Matrix4x4& out) {
    for (int32_t i = 0; i < 16; ++i) {
        out.m[i] = i < row.length ? static_cast<float>(Value_GetReal(&row.cells[i])) : 0.0f;
    }
}
// A matrix argument: an array whose first row has exactly 16 items.
bool MatrixArgument(const TaggedValue& value, Matrix4x4& out) {
    const ValueArrayRow* row = FirstRow(value);
    // The length is checked before anything is written, so out keeps its old contents on failure;
    // matrix_stack_set depends on this.
    if (row == nullptr || row->length != 16) return false;
    ReadMatrix(*row, out);
    return true;
}

void ReturnMatrix(TaggedValue& result, const Matrix4x4& matrix) {
    double values[16];
    for (int32_t i = 0; i < 16; ++i) values[i] = matrix.m[i];
    ReturnRealArray(result, values);
}

// Matrix kinds are compared as unsigned numbers, so negative kinds fail too.
bool MatrixKind(TaggedValue* args, int32_t& kind) {
    kind = QBGI32(args, 0);
    // For example, -1 becomes 4294967295 and is refused by the same comparison as 3.
    if (static_cast<uint32_t>(kind) <= kMatrixWorld) return true;
    Error_Report("Illegal matrix type", true);
    return false;
}

void F_MatrixGet(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t kind;
    if (!MatrixKind(args, kind)) return;
    Matrix4x4 matrix;
    GR_GetMatrix(kind, matrix);
    ReturnMatrix(result, matrix);
}

void F_MatrixSet(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    int32_t kind;
    if (!MatrixKind(args, kind)) return;
    Matrix4x4 matrix;
    // The count is tested first so that args[1] is not read when it was not passed.
    if (argc != 2 || !MatrixArgument(args[1], matrix)) {
        Error_Report("Illegal matrix", true);
        return;
    }
    GR_SetMatrix(kind, matrix);
    // Only a new world matrix marks the view bounds dirty here; a new view or projection goes
    // through GR_SetMatrix alone.
    if (kind == kMatrixWorld) GR_MarkViewBoundsDirty();
}

void F_MatrixBuildIdentity(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Matrix4x4 identity;
    Matrix_Identity(identity);
    ReturnMatrix(result, identity);
}

// Sine and cosine in double precision, kept as floats.
void SinCos(float angle, float& s, float& c) {
    // The angle itself is a float, so the cosine of 90 degrees comes out as a tiny number rather
    // than exactly 0.
    s = static_cast<float>(std::sin(static_cast<double>(angle)));
    c = static_cast<float>(std::cos(static_cast<double>(angle)));
}

// Arguments 0 to 2 are the translation, 3 to 5 the x, y and z angles in degrees, 6 to 8 the
// scales.
void F_MatrixBuild(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (argc != 9) {
        Error_Report("Illegal argument count or type", true);
        return;
    }
    float sx, cx, sy, cy, sz, cz;
    // Negated angles make a positive z angle turn (1, 0, 0) towards negative y.
    SinCos(-(QBGF(args, 3) * kDegreesToRadians), sx, cx);
    SinCos(-(QBGF(args, 4) * kDegreesToRadians), sy, cy);
    SinCos(-(QBGF(args, 5) * kDegreesToRadians), sz, cz);
    const float xs = QBGF(args, 6), ys = QBGF(args, 7), zs = QBGF(args, 8);
    // The product written out: a point is turned about y, then x, then z, then scaled, then moved.
    // The scales multiply whole columns, so they act along the axes after the rotation: with a z
    // angle of 90 and scales 2, 3, 4 the point (1, 0, 0) becomes about (0, -3, 0).
    const Matrix4x4 m = {{
        (cz * cy - sz * sx * sy) * xs, (sz * cy + cz * sx * sy) * ys, -(sy * cx) * zs, 0.0f,
        -(sz * cx) * xs, cz * cx * ys, sx * zs, 0.0f,
        (sz * sx * cy + cz * sy) * xs, (sz * sy - cz * sx * cy) * ys, cy * cx * zs, 0.0f,
        QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), 1.0f,
    }};
    ReturnMatrix(result, m);
}

void F_MatrixBuildLookAt(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    float v[9];
    for (int i = 0; i < 9; ++i) v[i] = QBGF(args, i);
    Matrix4x4 m;
    // The nine numbers are three points in a row: eye, target and up.
    Matrix_LookAt(m, v, v + 3, v + 6);
    ReturnMatrix(result, m);
}

void F_MatrixBuildOrtho(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Matrix4x4 m;
    // No check for zero is made here, because Matrix_Ortho itself gives the identity for a width
    // of 0.
    Matrix_Ortho(m, QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3));
    ReturnMatrix(result, m);
}

void F_MatrixBuildPerspective(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float width = QBGF(args, 0), height = QBGF(args, 1);
    // Only exact zeros are refused; negative sizes go through.
    if (width == 0.0f || height == 0.0f) {
        Error_Report("matrix_build_projection_perspective() - can't have width or height of zero", true);
        return;
    }
    Matrix4x4 m;
    Matrix_Perspective(m, width, height, QBGF(args, 2), QBGF(args, 3));
    ReturnMatrix(result, m);
}

void F_MatrixBuildPerspectiveFov(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float fov = QBGF(args, 0), aspect = QBGF(args, 1);
    if (fov == 0.0f || aspect == 0.0f) {
        Error_Report("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero", true);
        return;
    }
    Matrix4x4 m;
    // Unlike the Matrix_Rotation functions, this one takes radians, so degrees are converted here:
    // 60 becomes about 1.047.
    Matrix_PerspectiveFov(m, fov * kDegreesToRadians, aspect, QBGF(args, 2), QBGF(args, 3));
    ReturnMatrix(result, m);
}

void F_MatrixMultiply(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The count comes before the types and the types before the sizes, so each mistake gets its
    // own text and args[1] is read only when it exists.
    if (argc != 2) {
        Error_Raise("Illegal argument count expected 2 got %d", argc);
        return;
    }
    if (!IsArray(args[0]) || !IsArray(args[1])) {
        Error_Raise("Illegal argument type expected array");
        return;
    }
    Matrix4x4 a, b;
    if (!MatrixArgument(args[0], a) || !MatrixArgument(args[1], b)) {
        Error_Raise("Illegal matrix expected array with 16 elements");
        return;
    }
    Matrix4x4 product;
    Matrix_Multiply(product, a, b);
    ReturnMatrix(result, product);
}

void F_MatrixTransformVertex(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (!IsArray(args[0])) {
        Error_Report("Illegal argument type", true);
        return;
    }
    // More lenient than MatrixArgument: a short row is filled up with zeros, items after the 16th
    // are ignored, and an array without rows leaves the zero matrix, which sends every finite
    // point to (0, 0, 0).
    Matrix4x4 m = {};
    if (const ValueArrayRow* row = FirstRow(args[0])) ReadMatrix(*row, m);
    const float x = QBGF(args, 1), y = QBGF(args, 2), z = QBGF(args, 3);
    // The point is taken with w = 1. The fourth column is not used and nothing is divided by w, so
    // a projection matrix gives undivided clip coordinates.
    const double out[3] = {x * m.m[0] + y * m.m[4] + z * m.m[8] + m.m[12],
                           x * m.m[1] + y * m.m[5] + z * m.m[9] + m.m[13],
                           x * m.m[2] + y * m.m[6] + z * m.m[10] + m.m[14]};
    ReturnRealArray(result, out);
}

// A point's clip coordinates are its products with the columns of view x projection, so each clip
// limit becomes a plane made of columns: x >= -w gives column 3 + column 0 for the left. Inside is
// the positive side. The world matrix is left out, so spheres are tested in world space.
void F_FrustumBuild(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Matrix4x4 view, projection, m;
    GR_GetMatrix(kMatrixView, view);
    GR_GetMatrix(kMatrixProjection, projection);
    Matrix_Multiply(m, view, projection);
    auto column = [&m](int i, int row) { return m.m[row * 4 + i]; };
    for (int row = 0; row < 4; ++row) {
        const float c0 = column(0, row), c1 = column(1, row), c2 = column(2, row), c3 = column(3, row);
        frustum[0][row] = c3 + c0;
        frustum[1][row] = c3 - c0;
        frustum[2][row] = c3 - c1;
        frustum[3][row] = c3 + c1;
        // Depth runs from 0 to w, not from -w, so the near plane is column 2 alone.
        frustum[4][row] = c2;
        frustum[5][row] = c3 - c2;
    }
    // Scaling each normal to length 1 turns the plane equation into a true distance, which the
    // sphere test needs to add a radius to it.
    for (float* plane : frustum) {
        const double length = std::sqrt(static_cast<double>(plane[0]) * plane[0] +
                                         static_cast<double>(plane[1]) * plane[1] +
                                         static_cast<double>(plane[2]) * plane[2]);
        const float reciprocal = static_cast<float>(1.0 / length);
        for (int i = 0; i < 4; ++i) plane[i] *= reciprocal;
    }
    Value_InitReal(&result, 0);
}

void F_FrustumTestSphere(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const float x = QBGF(args, 0), y = QBGF(args, 1), z = QBGF(args, 2), radius = QBGF(args, 3);
    int inside = 1;
    for (const float* plane : frustum) {
        // The sphere is culled only when it lies wholly behind one plane. With left plane (1, 0,
        // 0, 1), x = -1.5 gives -0.5: outside with radius 0, inside with radius 1. A sphere just
        // off a corner can still count as inside.
        if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] + radius < 0.0f) {
            inside = 0;
            break;
        }
    }
    Value_InitReal(&result, inside);
}

// ---- The script matrix stack.

void F_MatrixStackPush(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // Tested before any write, since both kinds of push fill entry top + 1.
    if (stack.top == kStackTopMost) {
        Error_Report("matrix_stack_push() - stack is full", true);
        return;
    }
    if (argc == 0) {
        // Without an argument the current matrix is duplicated, so it can be changed and later
        // restored by a pop.
        stack.entries[stack.top + 1] = stack.entries[stack.top];
        ++stack.top;
        return;
    }
    if (!IsArray(args[0])) {
        Error_Report("matrix_stack_push() - argument must be matrix", false);
        return;
    }
    Matrix4x4 pushed;
    if (!MatrixArgument(args[0], pushed)) {
        Error_Report("matrix_stack_multiply() - matrix not valid", true);
        return;
    }
    // The new matrix applies first and the old top after it. The product goes straight into the
    // free entry, which differs from both inputs as Matrix_Multiply requires, and top moves only
    // once it is filled.
    Matrix_Multiply(stack.entries[stack.top + 1], pushed, stack.entries[stack.top]);
    ++stack.top;
}

void F_MatrixStackPop(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    if (stack.top > 0) {
        --stack.top;
    } else {
        // A pop at the base does not underflow; it discards whatever matrix_stack_set had put
        // there.
        Matrix_Identity(stack.entries[0]);
    }
}

void F_MatrixStackSet(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (argc != 1 || !IsArray(args[0])) {
        Error_Report("matrix_stack_set() - expects matrix", false);
        return;
    }
    // Replaces the top without multiplying it by the entry below.
    if (!MatrixArgument(args[0], stack.entries[stack.top])) Error_Report("matrix_stack_set() - Illegal matrix", true);
}

void F_MatrixStackClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { MatrixStack_Clear(); }

void F_MatrixStackTop(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    ReturnMatrix(result, stack.entries[stack.top]);
}

void F_MatrixStackIsEmpty(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // Only the depth counts: a base replaced by matrix_stack_set is still empty.
    Value_InitReal(&result, stack.top == 0 ? 1 : 0);
}

constexpr BuiltinSpec kMatrixBuiltins[] = {
    {"matrix_get", F_MatrixGet, 1},
    {"matrix_set", F_MatrixSet, 2},
    {"matrix_build_identity", F_MatrixBuildIdentity, 0},
    {"matrix_build", F_MatrixBuild, 9},
    {"matrix_build_lookat", F_MatrixBuildLookAt, 9},
    {"matrix_build_projection_ortho", F_MatrixBuildOrtho, 4},
    {"matrix_build_projection_perspective", F_MatrixBuildPerspective, 4},
    {"matrix_build_projection_perspective_fov", F_MatrixBuildPerspectiveFov, 4},
    {"matrix_multiply", F_MatrixMultiply, 2},
    {"matrix_transform_vertex", F_MatrixTransformVertex, 4},
    {"frustum_build", F_FrustumBuild, 0},
    {"frustum_test_sphere", F_FrustumTestSphere, 4},
};

// matrix_stack_push is listed with 0 although it also takes a matrix, which is why it looks at
// argc itself.
constexpr BuiltinSpec kMatrixStackBuiltins[] = {
    {"matrix_stack_push", F_MatrixStackPush, 0},
    {"matrix_stack_pop", F_MatrixStackPop, 0},
    {"matrix_stack_set", F_MatrixStackSet, 1},
    {"matrix_stack_clear", F_MatrixStackClear, 0},
    {"matrix_stack_top", F_MatrixStackTop, 0},
    {"matrix_stack_is_empty", F_MatrixStackIsEmpty, 0},
};

}  // namespace

std::span<const BuiltinSpec> MatrixBuiltins() { return kMatrixBuiltins; }
std::span<const BuiltinSpec> MatrixStackBuiltins() { return kMatrixStackBuiltins; }

void MatrixStack_Clear() {
    // Entries above the base keep their old contents, which is harmless because a push overwrites
    // an entry before it becomes the top.
    stack.top = 0;
    Matrix_Identity(stack.entries[0]);
}
