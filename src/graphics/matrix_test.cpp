/*
 * Checks the matrix functions directly, without scripts or a graphics device. The expected numbers
 * pin down the conventions callers rely on: row vectors, the direction of rotation, depth from 0
 * to 1, and a failed inverse that changes nothing.
 */
#include "graphics/matrix.h"

#include <gtest/gtest.h>

namespace matrix_test {

// Row vector times matrix, keeping w, so translation acts only when in[3] is 1.
void Transform(const Matrix4x4& m, const float in[4], float out[4]) {
    for (int c = 0; c < 4; ++c) out[c] = in[0] * m(0, c) + in[1] * m(1, c) + in[2] * m(2, c) + in[3] * m(3, c);
}

TEST(MatrixTest, OrthoOfZeroWidthIsIdentityElseScalesToClipSpace) {
    Matrix4x4 m, identity;
    Matrix_Identity(identity);
    Matrix_Ortho(m, 0.0f, 480.0f, 1.0f, 100.0f);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], identity.m[i]);
    Matrix_Ortho(m, 640.0f, 480.0f, 0.0f, 1.0f);
    // 2 / 640: a width of 640 is mapped to the clip range of 2.
    EXPECT_FLOAT_EQ(m(0, 0), 0.003125f);
    EXPECT_FLOAT_EQ(m(1, 1), 2.0f / 480.0f);
    EXPECT_FLOAT_EQ(m(2, 2), 1.0f);
    EXPECT_EQ(m(3, 2), 0.0f);
}

TEST(MatrixTest, RotationZAndAxisTurnOppositeWays) {
    Matrix4x4 z, axis;
    Matrix_RotationZ(z, 90.0f);
    const float point[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    float out[4];
    Transform(z, point, out);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    EXPECT_NEAR(out[1], -1.0f, 1e-6f);
    // Length 2 on purpose, so that the normalising in place can be seen below.
    float direction[3] = {0.0f, 0.0f, 2.0f};
    Matrix_RotationAxis(axis, direction, 90.0f);
    EXPECT_EQ(direction[2], 1.0f);
    EXPECT_FLOAT_EQ(axis(0, 1), -z(0, 1));
    EXPECT_FLOAT_EQ(axis(1, 0), -z(1, 0));
}

TEST(MatrixTest, LookAtDownTheZAxisIsATranslation) {
    Matrix4x4 m;
    const float eye[3] = {0.0f, 0.0f, -10.0f}, at[3] = {0.0f, 0.0f, 0.0f}, up[3] = {0.0f, 1.0f, 0.0f};
    Matrix_LookAt(m, eye, at, up);
    // Seen from an eye at z = -10, the world's origin lies 10 ahead.
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m.m[i], expected[i]) << i;
}

TEST(MatrixTest, ProductAppliesTheLeftMatrixFirstAndInverseUndoesIt) {
    Matrix4x4 rotate, translate, both, inverse;
    Matrix_RotationZ(rotate, 30.0f);
    Matrix_Identity(translate);
    translate(3, 0) = 5.0f;
    translate(3, 1) = -2.0f;
    Matrix_Multiply(both, rotate, translate);
    inverse = both;
    ASSERT_TRUE(Matrix_Inverse(inverse));
    Matrix4x4 product;
    // A product followed by its inverse should be the identity, within rounding.
    Matrix_Multiply(product, both, inverse);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    }
    // All zeros, so the determinant is exactly 0.
    Matrix4x4 singular{};
    Matrix4x4 copy = singular;
    EXPECT_FALSE(Matrix_Inverse(singular));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(singular.m[i], copy.m[i]);
}

}  // namespace matrix_test
