// Virtual buttons read from the options file: each section takes the first free entry, a rectangle whose numbers
// or edges do not fit 32 bits is refused, and a count far past the table stops once no entry is free.
#include "input/virtual_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "input/io_state.h"

namespace virtual_keys_test {

using Options = std::map<std::pair<std::string, std::string>, std::string>;

VirtualButtonLookup Lookup(const Options& options) {
    return [&options](const std::string& section, const std::string& key) -> std::optional<std::string> {
        const auto found = options.find({section, key});
        if (found == options.end()) return std::nullopt;
        return found->second;
    };
}

class VirtualButtons : public testing::Test {
protected:
    void SetUp() override { IO_Init(); }
    void TearDown() override { IO_End(); }
    static int32_t InUse() {
        int32_t used = 0;
        for (const VirtualKey& e : VirtualKeys()->entries) used += (e.flags & kVirtualKeyInUse) != 0 ? 1 : 0;
        return used;
    }
};

TEST_F(VirtualButtons, RectanglesThatDoNotFitAreRefusedAndTheRestTakeFreeEntries) {
    const Options options = {
        {{"IO_VIRTUAL_BUTTONS", "NUM_BUTTONS"}, "5"},
        {{"IO_BUTTON_0", "X"}, "10"},          {{"IO_BUTTON_0", "Y"}, "20"},
        {{"IO_BUTTON_0", "W"}, "30"},          {{"IO_BUTTON_0", "H"}, "40"},
        {{"IO_BUTTON_0", "KEY"}, "A"},
        // The right edge lies past 32 bits.
        {{"IO_BUTTON_1", "X"}, "2147483000"},  {{"IO_BUTTON_1", "W"}, "1000"},
        // So does the bottom edge, below.
        {{"IO_BUTTON_2", "Y"}, "-2147483000"}, {{"IO_BUTTON_2", "H"}, "-1000"},
        // A number that is no 32-bit number at all.
        {{"IO_BUTTON_3", "U"}, "4294967296"},
        {{"IO_BUTTON_4", "X"}, "2147482647"},  {{"IO_BUTTON_4", "W"}, "1000"},
        {{"IO_BUTTON_4", "KEY"}, "B"},
    };
    IO_LoadVirtualButtons(Lookup(options));
    ASSERT_EQ(InUse(), 2);
    const VirtualKey& first = VirtualKeys()->entries[0];
    EXPECT_EQ(first.right, 40);
    EXPECT_EQ(first.bottom, 60);
    EXPECT_EQ(first.key, 'A');
    const VirtualKey& edge = VirtualKeys()->entries[1];
    EXPECT_EQ(edge.left, 2147482647);
    EXPECT_EQ(edge.right, 2147483647);
    EXPECT_EQ(edge.key, 'B');
}

TEST_F(VirtualButtons, ACountPastTheTableStopsWhenNoEntryIsFree) {
    const Options options = {{{"IO_VIRTUAL_BUTTONS", "NUM_BUTTONS"}, "2000000000"}};
    IO_LoadVirtualButtons(Lookup(options));
    EXPECT_EQ(InUse(), kVirtualKeyCount);
    // With every entry taken, another such section list ends at once.
    IO_LoadVirtualButtons(Lookup(options));
    EXPECT_EQ(InUse(), kVirtualKeyCount);
}

}  // namespace virtual_keys_test
