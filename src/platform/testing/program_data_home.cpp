// Linked into the programs whose main is a library's (the fuzz targets, the benchmarks): their private user data
// folder, made before main runs and removed after it returns.
#include "platform/testing/private_data_home.h"

namespace {

const platform_testing::PrivateDataHome programDataHome;

}  // namespace
