// The sweep of every registered built-in: each argument position of each built-in takes each value of a palette
// (hostile numbers and texts, undefined, arrays, and a live and a destroyed handle of every kind of resource) while
// the other arguments stay plausible, called from an instance of a small running game, with a frame (step and draw)
// after each built-in's calls so that what they stored is used. The calls are numbered in one fixed order, so that a
// run can start anywhere and a failing call is named by its number. The sweep program and the fuzz target drive it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/tagged_value.h"

class CInstance;
class RunnerHarness;

namespace builtin_sweep {

// A built-in the sweep never calls, and why.
struct LeftOut {
    const char* name;
    const char* reason;
};
// Those that end or restart the game, wait for a person or open a window (or another program), the prescribed costs
// the sweep would only measure, and, until their mending lands, the known faults mended elsewhere.
const std::vector<LeftOut>& LeftOutBuiltins();

// One call: the built-in (its index among the swept ones), the argument position that takes the palette's value
// (-1 for a built-in without arguments) and the value's index in the palette.
struct CallSite {
    int32_t builtin = 0;
    int32_t position = -1;
    int32_t value = 0;
};

// A variadic built-in is called with this many arguments.
constexpr int32_t kVariadicArguments = 6;

// The numbering of the calls, which a sweep and its report share: each built-in's calls in table order, each
// argument position's in palette order.
struct CallTable {
    std::vector<std::string> builtins;
    std::vector<int32_t> argumentCounts;
    std::vector<int64_t> firstCall;  // one more than builtins: the total last
    std::vector<std::string> values;

    int64_t CallCount() const { return firstCall.back(); }
    CallSite Site(int64_t call) const;
    // "name, argument 2 = nan" (or "name, no arguments").
    std::string Describe(const CallSite& site) const;
    // A text of lines, and the table read back from one.
    std::string Text() const;
    static CallTable FromText(const std::string& text);
};

class Sweep {
public:
    // Starts the small game and lists the built-ins to sweep; the save area is the caller's.
    Sweep();
    ~Sweep();
    Sweep(const Sweep&) = delete;
    Sweep& operator=(const Sweep&) = delete;

    int32_t TableSize() const;
    const CallTable& Calls() const { return m_calls; }
    int32_t BuiltinCount() const { return static_cast<int32_t>(m_builtins.size()); }
    int32_t PaletteSize() const { return static_cast<int32_t>(m_calls.values.size()); }

    // A batch is the calls of one built-in: fresh handles before, and after them the handles freed and one frame.
    void BeginBatch();
    // False when the call is one the sweep avoids (a prescribed cost), which is then not made.
    bool Call(const CallSite& site);
    void EndBatch();
    // How often a call's fatal error ended the game, which then started again.
    int32_t GameRestarts() const { return m_gameStarts; }

private:
    void StartGame();
    void MakeHandles();
    void FreeHandles();
    void PlausibleArguments(int32_t builtin, int32_t count, std::vector<TaggedValue>& args) const;
    bool Avoided(const CallSite& site) const;

    std::vector<int32_t> m_builtins;  // table indices
    CallTable m_calls;
    std::unique_ptr<RunnerHarness> m_game;
    int32_t m_gameStarts = 0;
    std::vector<std::string> m_fixedNames;
    std::vector<TaggedValue> m_fixedValues;  // the hostile values but the handles, made for each game
    std::vector<TaggedValue> m_handleValues;  // per batch: live and destroyed handles, in kind order
    std::vector<int32_t> m_live;              // per batch: the live handle of each kind (-1 when none)
    CInstance* m_self = nullptr;
    CInstance* m_other = nullptr;
};

}  // namespace builtin_sweep
