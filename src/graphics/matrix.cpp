/*
 * Builds and combines the 4x4 matrices for views, projections and rotations. Points are row
 * vectors multiplied from the left, so translation sits in row 3 and the projections put the
 * divisor in column 3. Views look along +z and depth runs from 0 at the near plane to 1 at the far
 * plane. Builders overwrite their whole output, while the inverse works in place. Angles are in
 * degrees for rotations but in radians for the field of view.
 */
#include "graphics/matrix.h"

#include <cmath>

namespace {

// Works in place and needs a vector of non-zero length, since it divides by that length.
void Normalise(float v[3]) {
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

// The output must be a different array from both inputs, because they are still read after its
// first element is written.
void Cross(float out[3], const float a[3], const float b[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Zero(Matrix4x4& out) {
    for (float& e : out.m) e = 0.0f;
}

// Sine and cosine of an angle in degrees: converted in single precision, evaluated in double.
void SinCosDegrees(float degrees, float& s, float& c) {
    float radians = degrees * kDegreesToRadians;
    s = static_cast<float>(std::sin(static_cast<double>(radians)));
    c = static_cast<float>(std::cos(static_cast<double>(radians)));
}

}  // namespace

void Matrix_Identity(Matrix4x4& out) {
    Zero(out);
    out(0, 0) = out(1, 1) = out(2, 2) = out(3, 3) = 1.0f;
}

// With row vectors the product applies a first and b second. The output must be neither a nor b,
// since its elements are written while the inputs are still being read.
void Matrix_Multiply(Matrix4x4& out, const Matrix4x4& a, const Matrix4x4& b) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out(r, c) = a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c) + a(r, 3) * b(3, c);
        }
    }
}

// The camera's axes become the columns of the rotation part, and row 3 moves the eye to the
// origin. With the eye at (0, 0, -5), the target at the origin and up (0, 1, 0), the axes are the
// world's own and out(3, 2) is 5, so the target lies 5 ahead. The eye must differ from the target,
// and up must not be parallel to the line between them.
void Matrix_LookAt(Matrix4x4& out, const float eye[3], const float at[3], const float up[3]) {
    float z[3] = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
    Normalise(z);
    float upUnit[3] = {up[0], up[1], up[2]};
    Normalise(upUnit);
    float x[3];
    Cross(x, upUnit, z);
    Normalise(x);
    float y[3];
    // Recomputed from the other two axes, so the up vector given need not be at a right angle to
    // the view direction.
    Cross(y, z, x);
    Normalise(y);
    out(0, 0) = x[0], out(0, 1) = y[0], out(0, 2) = z[0], out(0, 3) = 0.0f;
    out(1, 0) = x[1], out(1, 1) = y[1], out(1, 2) = z[1], out(1, 3) = 0.0f;
    out(2, 0) = x[2], out(2, 1) = y[2], out(2, 2) = z[2], out(2, 3) = 0.0f;
    out(3, 0) = -Dot(x, eye), out(3, 1) = -Dot(y, eye), out(3, 2) = -Dot(z, eye), out(3, 3) = 1.0f;
}

// Depth comes out as (z - zNear) / (zFar - zNear). An extent that would cause a division by zero
// yields the identity instead, as it does in both perspective builders.
void Matrix_Ortho(Matrix4x4& out, float width, float height, float zNear, float zFar) {
    if (width == 0.0f || height == 0.0f || zNear == zFar) {
        Matrix_Identity(out);
        return;
    }
    Zero(out);
    out(0, 0) = 2.0f / width;
    out(1, 1) = 2.0f / height;
    out(2, 2) = 1.0f / (zFar - zNear);
    out(3, 2) = zNear / (zNear - zFar);
    out(3, 3) = 1.0f;
}

// Width and height are those of the view volume at the near plane. Column 3 copies z into w, and
// after the division by w the depth is 0 at zNear and 1 at zFar.
void Matrix_Perspective(Matrix4x4& out, float width, float height, float zNear, float zFar) {
    if (width == 0.0f || height == 0.0f || zNear == zFar) {
        Matrix_Identity(out);
        return;
    }
    Zero(out);
    out(0, 0) = 2.0f * zNear / width;
    out(1, 1) = 2.0f * zNear / height;
    out(2, 2) = zFar / (zFar - zNear);
    out(2, 3) = 1.0f;
    out(3, 2) = -zNear * zFar / (zFar - zNear);
}

// The angle spans the view vertically and aspect is width over height. For a right angle,
// tan(half) is 1 and so f is 1; with an aspect of 2 the x scale is then 0.5, which shows twice as
// much across as down.
void Matrix_PerspectiveFov(Matrix4x4& out, float fieldOfView, float aspect, float zNear, float zFar) {
    if (fieldOfView == 0.0f || aspect == 0.0f || zNear == zFar) {
        Matrix_Identity(out);
        return;
    }
    Zero(out);
    float half = fieldOfView / 2.0f;
    float f = 1.0f / static_cast<float>(std::tan(static_cast<double>(half)));
    out(1, 1) = f;
    out(0, 0) = f / aspect;
    out(2, 2) = zFar / (zFar - zNear);
    out(2, 3) = 1.0f;
    out(3, 2) = -zNear * zFar / (zFar - zNear);
}

// At 90 degrees a point on +y goes to -z, because row 1 is the image of the y axis.
void Matrix_RotationX(Matrix4x4& out, float degrees) {
    float s, c;
    SinCosDegrees(degrees, s, c);
    Matrix_Identity(out);
    out(1, 1) = c;
    out(1, 2) = -s;
    out(2, 1) = s;
    out(2, 2) = c;
}

// At 90 degrees a point on +x goes to +z.
void Matrix_RotationY(Matrix4x4& out, float degrees) {
    float s, c;
    SinCosDegrees(degrees, s, c);
    Matrix_Identity(out);
    out(0, 0) = c;
    out(0, 2) = s;
    out(2, 0) = -s;
    out(2, 2) = c;
}

// At 90 degrees a point on +x goes to -y.
void Matrix_RotationZ(Matrix4x4& out, float degrees) {
    float s, c;
    SinCosDegrees(degrees, s, c);
    Matrix_Identity(out);
    out(0, 0) = c;
    out(0, 1) = -s;
    out(1, 0) = s;
    out(1, 1) = c;
}

// Turns in the opposite sense to the three single-axis builders: about (0, 0, 1), 90 degrees sends
// +x to +y, where Matrix_RotationZ sends it to -y. To exchange one for the other, negate the
// angle.
void Matrix_RotationAxis(Matrix4x4& out, float axis[3], float degrees) {
    // Normalises the caller's own array, so the axis passed in is changed on return. The formula
    // below holds for a unit axis.
    Normalise(axis);
    float s, c;
    SinCosDegrees(degrees, s, c);
    float t = 1.0f - c;
    float x = axis[0], y = axis[1], z = axis[2];
    Zero(out);
    out(0, 0) = t * x * x + c;
    out(0, 1) = t * x * y + s * z;
    out(0, 2) = t * x * z - s * y;
    out(1, 0) = t * x * y - s * z;
    out(1, 1) = t * y * y + c;
    out(1, 2) = t * y * z + s * x;
    out(2, 0) = t * x * z + s * y;
    out(2, 1) = t * y * z - s * x;
    out(2, 2) = t * z * z + c;
    out(3, 3) = 1.0f;
}

// Inverts in place by dividing the transposed cofactors by the determinant. The formula works the
// same whether the 16 elements are stored by rows or by columns.
bool Matrix_Inverse(Matrix4x4& matrix) {
    const float* a = matrix.m;
    // A separate buffer is needed because a points into the matrix itself, and every cofactor must
    // be taken from the original elements.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses four finished cofactors to expand the determinant. For a diagonal of 2, 2, 2, 1,
    // inv[0] is 4 and the determinant 2 * 4 = 8, so the first element becomes 4 / 8 = 0.5.
    float determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // On failure the matrix is left unchanged. The test is for exactly zero, so a nearly singular
    // matrix is still inverted and gives very large elements.
    if (determinant == 0.0f) return false;
    for (int i = 0; i < 16; ++i) matrix.m[i] = inv[i] / determinant;
    return true;
}
