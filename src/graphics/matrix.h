// 4 x 4 transformation matrices: row-major, row vectors multiplied on the left (v' = v x M), translation in
// elements 12 to 14, left-handed. A x B applies A first, then B.
#pragma once

struct Matrix4x4 {
    float m[16];
    float& operator()(int row, int column) { return m[row * 4 + column]; }
    float operator()(int row, int column) const { return m[row * 4 + column]; }
};

// Degrees to radians, in single precision as everywhere in the graphics layer.
constexpr float kDegreesToRadians = 0.017453292f;

void Matrix_Identity(Matrix4x4& out);
// out = a x b; out must be a third matrix.
void Matrix_Multiply(Matrix4x4& out, const Matrix4x4& a, const Matrix4x4& b);
void Matrix_LookAt(Matrix4x4& out, const float eye[3], const float at[3], const float up[3]);
void Matrix_Ortho(Matrix4x4& out, float width, float height, float zNear, float zFar);
void Matrix_Perspective(Matrix4x4& out, float width, float height, float zNear, float zFar);
void Matrix_PerspectiveFov(Matrix4x4& out, float fieldOfView, float aspect, float zNear, float zFar);
void Matrix_RotationX(Matrix4x4& out, float degrees);
void Matrix_RotationY(Matrix4x4& out, float degrees);
void Matrix_RotationZ(Matrix4x4& out, float degrees);
// The axis is normalised in place.
void Matrix_RotationAxis(Matrix4x4& out, float axis[3], float degrees);
// Replaces the matrix by its inverse; false (matrix unchanged) when the determinant is exactly 0.
bool Matrix_Inverse(Matrix4x4& matrix);
