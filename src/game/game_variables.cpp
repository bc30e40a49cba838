#include "game/game_variables.h"

#include <array>
#include <vector>

#include "core/variable_names.h"

namespace builtin_var {

VariableRecord current_time{"current_time", -1};

}  // namespace builtin_var

namespace {

constexpr std::array<const char*, var::kSlotCount> kSlotNames = {
    "MsgLog", "LogOnFile", "RoomHeartBeat", "CfgStatStartTime", "CfgLogFile", "HeartBeat",
};

}  // namespace

VariableRecord** GameVariables() {
    static std::vector<VariableRecord> slots = [] {
        std::vector<VariableRecord> records;
        for (int32_t i = 0; i < var::kSlotCount; ++i)
            records.push_back({kSlotNames[static_cast<size_t>(i)], kVariableIdBase + i});
        return records;
    }();
    static std::vector<VariableRecord*> table = [] {
        std::vector<VariableRecord*> records;
        for (VariableRecord& record : slots) records.push_back(&record);
        records.push_back(&builtin_var::current_time);
        records.push_back(nullptr);
        return records;
    }();
    return table.data();
}
