/*
 * Computes a table-driven CRC-32, eight bytes per step and then byte by byte for the rest. Both
 * public functions start the register at 0xFFFFFFFF and return what Update leaves in it, so equal
 * bytes give equal results through either one.
 */
#include "ds/crc32.h"

#include <array>
#include <cstring>

namespace {

// Eight tables for eight bytes at a time: table k gives the register change of a byte followed by k zero bytes.
constexpr std::array<std::array<uint32_t, 256>, 8> BuildTables() {
    std::array<std::array<uint32_t, 256>, 8> tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t reg = i;
        for (int bit = 0; bit < 8; ++bit) {
            reg = (reg & 1) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
        }
        tables[0][i] = reg;
    }
    for (uint32_t i = 0; i < 256; ++i) {
        for (int k = 1; k < 8; ++k) {
            // Extends table k - 1 by one more zero byte, so the tables must be filled in ascending
            // k.
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
        }
    }
    return tables;
}

constexpr std::array<std::array<uint32_t, 256>, 8> kTables = BuildTables();
bool g_tableReady = false;

uint32_t Update(uint32_t reg, const uint8_t* p, size_t length) {
    for (; length >= 8; p += 8, length -= 8) {
        uint32_t low;
        uint32_t high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + 4, 4);
        // The register overlaps the first four bytes. Taking low & 0xFF as the first byte assumes
        // little-endian order; that byte has seven after it, hence table 7.
        low ^= reg;
        reg = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
              kTables[4][low >> 24] ^ kTables[3][high & 0xFF] ^ kTables[2][(high >> 8) & 0xFF] ^
              kTables[1][(high >> 16) & 0xFF] ^ kTables[0][high >> 24];
    }
    // Handles the last 0 to 7 bytes: a length of 20 takes two steps above and four here.
    for (; length > 0; ++p, --length) {
        reg = (reg >> 8) ^ kTables[0][(reg ^ *p) & 0xFF];
    }
    return reg;
}

}  // namespace

void Crc32_InitTable() { g_tableReady = true; }

bool Crc32_TableReady() { return g_tableReady; }

uint32_t Crc32_Compute(const void* bytes, size_t length) {
    return Update(0xFFFFFFFFu, static_cast<const uint8_t*>(bytes), length);
}

uint32_t Crc32_ComputeString(const char* text) {
    if (text == nullptr) return 0xFFFFFFFFu;
    return Update(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}
