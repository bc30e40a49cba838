// For tests of game scripts that draw at random: from Install (once the built-ins are registered) while a
// ScriptedDraws lives, choose, random, irandom and irandom_range answer from what the test queues, and the
// arguments of every choose call are kept in call order. Unqueued draws answer choose's first argument, random 99.99
// (so Chance of anything below 100 fails), irandom 0 and irandom_range its low bound.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "core/tagged_value.h"
#include "game/testing/replaced_builtins.h"

namespace game_testing {

struct DrawScript {
    std::deque<int> picks;        // the argument index each choose call answers
    std::deque<double> randoms;   // what each random call answers
    std::deque<double> irandoms;  // what each irandom call answers
    std::deque<double> ranges;    // what each irandom_range call answers
    std::vector<std::vector<double>> chooseCalls;
    int randomCalls = 0;
};

inline DrawScript& Draws() {
    static DrawScript script;
    return script;
}

class ScriptedDraws {
public:
    void Install() {
        Draws() = DrawScript{};
        m_replaced.Replace("choose", Choose);
        m_replaced.Replace("random", Random);
        m_replaced.Replace("irandom", IRandom);
        m_replaced.Replace("irandom_range", IRandomRange);
    }

private:
    static void Choose(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
        std::vector<double>& call = Draws().chooseCalls.emplace_back();
        for (int i = 0; i < argc; ++i) call.push_back(Value_GetReal(&args[i]));
        int pick = 0;
        if (!Draws().picks.empty()) {
            pick = Draws().picks.front();
            Draws().picks.pop_front();
        }
        EXPECT_LT(pick, argc) << "choose has no argument " << pick;
        Value_InitReal(&result, pick < argc ? call[static_cast<size_t>(pick)] : 0);
    }
    static void Random(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
        ++Draws().randomCalls;
        Value_InitReal(&result, Next(Draws().randoms, 99.99));
    }
    static void IRandom(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
        Value_InitReal(&result, Next(Draws().irandoms, 0));
    }
    static void IRandomRange(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
        Value_InitReal(&result, Next(Draws().ranges, argc > 0 ? Value_GetReal(&args[0]) : 0));
    }
    static double Next(std::deque<double>& queue, double otherwise) {
        if (queue.empty()) return otherwise;
        const double next = queue.front();
        queue.pop_front();
        return next;
    }

    ReplacedBuiltins m_replaced;
};

}  // namespace game_testing
