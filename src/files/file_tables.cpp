/*
 * Closes the three kinds of open file, at shut-down before the asynchronous requests are cleared.
 */
#include "files/file_tables.h"

#include "files/async_request.h"

void FileTables_Reset() {
    BinaryFiles_CloseAll();
    TextFiles_CloseAll();
    LegacyFile_Close();
}

void FileText_CloseAll() {
    FileTables_Reset();
    AsyncRequests_Clear();
}
