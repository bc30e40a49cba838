// The script face of user vertex formats and vertex buffers.
#pragma once

#include <span>

#include "core/builtin_group.h"

// vertex_format_begin to vertex_format_delete (eleven entries with the aliases).
std::span<const BuiltinSpec> VertexFormatBuiltins();
// vertex_create_buffer to vertex_create_buffer_from_buffer_ext (23 entries), with the checked writers.
std::span<const BuiltinSpec> VertexBufferBuiltins();
// buffer_create_from_vertex_buffer, its _ext form and buffer_copy_from_vertex_buffer: the buffer group's entries
// that need vertex buffers.
std::span<const BuiltinSpec> BufferVertexBuiltins();

// Release mode swaps the element writers for ones that only append (checked false) and back. Both keep the O(1)
// check of the handle and of the building state, so a bad handle is still an error and never a stray write.
void VertexBuilder_SelectRoutines(bool checked);
