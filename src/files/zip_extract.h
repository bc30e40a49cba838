// Extracting zip archives (libzip) into the save area.
#pragma once

#include <cstdint>

// Writes every entry of non-zero size of the archive to destination + "/" + the entry's name (folders made as
// needed). Entries whose names are absolute or step up with "..", or that would land outside the destination, are
// refused. The archive's entry count, or 0 when it does not open.
int32_t Zip_ExtractAll(const char* archivePath, const char* destination);
