// Typed values of the saved room, layer and camera records, written and read through a buffer's typed access.
// Every read answers false when the buffer has no such value left, so that a damaged save fails cleanly.
#pragma once

#include <cstdint>
#include <string>

class IBuffer;

void Saved_WriteS32(IBuffer* buffer, int32_t n);
void Saved_WriteU32(IBuffer* buffer, uint32_t n);
void Saved_WriteF32(IBuffer* buffer, float f);
void Saved_WriteF64(IBuffer* buffer, double d);
void Saved_WriteBool(IBuffer* buffer, bool b);
void Saved_WriteText(IBuffer* buffer, const std::string& text);

bool Saved_ReadS32(IBuffer* buffer, int32_t& out);
bool Saved_ReadU32(IBuffer* buffer, uint32_t& out);
bool Saved_ReadF32(IBuffer* buffer, float& out);
bool Saved_ReadF64(IBuffer* buffer, double& out);
bool Saved_ReadBool(IBuffer* buffer, bool& out);
bool Saved_ReadText(IBuffer* buffer, std::string& out);
// A count read as s32: false when it is negative or its records, each at least minBytes long, cannot fit in the
// bytes left.
bool Saved_ReadCount(IBuffer* buffer, int32_t minBytes, int32_t& out);
