// The open-file tables of the file built-ins: binary files, text files and the older single-file interface.
#pragma once

// Closes every open file of the three kinds, writing back those open for writing (start-up registration).
void FileTables_Reset();
// Shut-down: as FileTables_Reset, then the asynchronous request list is emptied.
void FileText_CloseAll();

// Each kind's part of the above.
void BinaryFiles_CloseAll();
void TextFiles_CloseAll();
void LegacyFile_Close();
