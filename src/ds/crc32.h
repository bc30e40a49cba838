// CRC-32 over the reflected polynomial 0xEDB88320, returned WITHOUT the final inversion: the map key hash, the map
// text reader and the reliable datagram layer all depend on this exact value.
#pragma once

#include <cstddef>
#include <cstdint>

// The table is fixed at compile time; this only records that start-up has run.
void Crc32_InitTable();
bool Crc32_TableReady();

uint32_t Crc32_Compute(const void* bytes, size_t length);
// Over the bytes of a zero-terminated text; a missing text gives the value of no bytes (0xFFFFFFFF).
uint32_t Crc32_ComputeString(const char* text);
