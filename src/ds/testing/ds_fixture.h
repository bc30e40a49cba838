// For tests of the data structures: every structure freed before and after each test, and the runtime errors the
// test raises collected in `errors` rather than shown.
#pragma once

#include <gtest/gtest.h>

#include "core/testing/raised_errors.h"
#include "ds/ds_entry_points.h"

namespace ds_testing {

class DataStructureTest : public testing::Test {
protected:
    void SetUp() override { DataStructures_FreeAll(); }
    void TearDown() override { DataStructures_FreeAll(); }

    RaisedErrors errors;
};

}  // namespace ds_testing
