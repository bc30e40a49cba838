// Script matrices (arrays of 16 reals, row-major, translation in items 12 to 14): reading and replacing the view,
// projection and world matrices, building and multiplying matrices, transforming a point, a stack of matrices for
// scripts, and culling spheres against the view frustum.
#pragma once

#include <span>

#include "core/builtin_group.h"

// matrix_get to matrix_transform_vertex, then frustum_build and frustum_test_sphere.
std::span<const BuiltinSpec> MatrixBuiltins();
// matrix_stack_push to matrix_stack_is_empty (new-format data files only).
std::span<const BuiltinSpec> MatrixStackBuiltins();
// Empties the stack and makes its base the identity.
void MatrixStack_Clear();
