// Tables of separated values: a text file read into a two-dimensional array of text cells (row = line, column =
// cell), printed to the debug console, and written back one line per row. No quoting, no escaping, no numbers.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_CsvExample(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
TaggedValue& kzl_Script_CsvLoad(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_CSVPrint(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_CsvSave(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
