#include "game/testing/stand_in_calls.h"

#include "core/game_code.h"
#include "game/levels/levels_stand_ins.h"

namespace game_testing {

namespace {

StandInCalls*& Active() {
    static StandInCalls* active = nullptr;
    return active;
}

}  // namespace

StandInCalls::StandInCalls() { Active() = this; }

StandInCalls::~StandInCalls() { Active() = nullptr; }

const StandInCalls::Calls& StandInCalls::Of(CompiledScript standIn) const {
    static const Calls kNone;
    const auto found = m_calls.find(standIn);
    return found != m_calls.end() ? found->second : kNone;
}

std::vector<double> StandInCalls::FirstArguments(CompiledScript standIn) const {
    std::vector<double> firsts;
    // A call without arguments counts as 0, which keeps one entry per call: calls (5, 2), () and
    // (7) give 5, 0, 7.
    for (const std::vector<double>& call : Of(standIn)) firsts.push_back(call.empty() ? 0 : call[0]);
    return firsts;
}

void StandInCalls::Keep(CompiledScript standIn, int argc, TaggedValue** args) {
    if (Active() == nullptr) return;
    std::vector<double>& call = Active()->m_calls[standIn].emplace_back();
    for (int i = 0; i < argc; ++i) call.push_back(kzl::Value(args[i]).Real());
}

}  // namespace game_testing

using game_testing::StandInCalls;

// The doubles: each writes its call down and answers as its stand-in does (0).

TaggedValue& kzl_Script_RoomChunkRead(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomChunkRead");
    StandInCalls::Keep(kzl_Script_RoomChunkRead, argc, args);
    return kzl::Return(result, 0);
}
