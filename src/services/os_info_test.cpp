/*
 * Compares the whole map, read back as texts, with the expected one, so a missing, additional or
 * changed key fails; the numeric zeros therefore appear as "0".
 */
#include "services/os_info.h"

#include <gtest/gtest.h>

#include "ds/ds_entry_points.h"
#include "services/testing/map_texts.h"

namespace os_info_test {

TEST(OSInfo, TheMapHoldsTheAdapterKeys) {
    const int32_t map = Platform_GetOSInfo();
    const services_testing::TextMap expected = {
        {"video_adapter_description", "OpenGL"},     {"video_adapter_vendorid", "0"},
        {"video_adapter_deviceid", "0"},             {"video_adapter_subsysid", "0"},
        {"video_adapter_revision", "0"},             {"video_adapter_dedicatedvideomemory", "0"},
        {"video_adapter_dedicatedsystemmemory", "0"}, {"video_adapter_sharedsystemmemory", "0"},
        {"video_d3d11_device", "0"},                 {"video_d3d11_context", "0"},
    };
    EXPECT_EQ(services_testing::ReadMap(map), expected);
    // The map belongs to the caller, so the test destroys it.
    DsMap_DestroyC(map);
}

}  // namespace os_info_test
