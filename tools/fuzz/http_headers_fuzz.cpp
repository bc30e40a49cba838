// HTTP response headers parsed into a request's header map.
#include "ds/ds_entry_points.h"
#include "files/async_request.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    auto* record = new HTTP_REQ_CONTEXT("http://fuzz/", 0, nullptr, nullptr, nullptr, true);
    HttpRequest_ParseHeaders(record, fuzz::Text(bytes, size).c_str());
    HttpRequest_Unlink(record);
    DataStructures_FreeAll();
    return 0;
}
