// The sweep of every registered built-in: each argument position of each built-in takes each value of a palette
// (hostile numbers and texts, undefined, arrays, and a live and a destroyed handle of every kind of resource) while
// the other arguments stay plausible (a live handle of the kind each position takes), and then every position takes
// the same value at once; called from an instance of a small running game (builtin_sweep_game.h), with a frame (step
// and draw) after each built-in's calls so that what they stored is used. After the calls come the sequences
// (builtin_sweep_sequences.h): each template, in each place (between frames, inside the step, draw, Draw GUI,
// collision, asynchronous, animation update, animation event and Destroy events), with each of a few values. Calls and sequences are numbered in one fixed order, so that a
// run can start anywhere and a failure is named by its number. The sweep program and the fuzz target drive it.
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

// The position of a call whose every argument takes the palette's value.
constexpr int32_t kEveryPosition = -2;

// One call: the built-in (its index among the swept ones), the argument position that takes the palette's value
// (-1 for a built-in without arguments, kEveryPosition for all of them) and the value's index in the palette.
struct CallSite {
    int32_t builtin = 0;
    int32_t position = -1;
    int32_t value = 0;
};

// A variadic built-in is called with this many arguments.
constexpr int32_t kVariadicArguments = 6;

// One sequence: the template, the place and the value, by their indices.
struct SequenceSite {
    int32_t sequence = 0;
    int32_t place = 0;
    int32_t value = 0;
};

// The numbering of the calls, which a sweep and its report share: each built-in's calls in table order, each
// argument position's in palette order, then every position at once in palette order. The sequences follow the
// calls: each template's in every place, each place's with every value.
struct CallTable {
    std::vector<std::string> builtins;
    std::vector<int32_t> argumentCounts;
    std::vector<int64_t> firstCall;  // one more than builtins: the total last
    std::vector<std::string> values;
    std::vector<std::string> sequences;
    std::vector<std::string> sequenceValues;

    int64_t CallCount() const { return firstCall.back(); }
    int64_t SequenceCount() const;
    // The calls and then the sequences.
    int64_t Count() const { return CallCount() + SequenceCount(); }
    CallSite Site(int64_t call) const;
    // The site of a number from CallCount() on.
    SequenceSite Sequence(int64_t number) const;
    // "name, argument 2 = nan" (or "name, no arguments", or "name, every argument = nan").
    std::string Describe(const CallSite& site) const;
    // "template, in the draw event, with nan"; any number, call or sequence.
    std::string Describe(const SequenceSite& site) const;
    std::string Describe(int64_t number) const;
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
    // A sequence, in a batch of its own: false when one of its parts found no event to run in (the part is then
    // not made).
    bool RunSequence(const SequenceSite& site);
    // How often a call's fatal error ended the game, which then started again.
    int32_t GameRestarts() const { return m_gameStarts; }
    // How often the last sequence's handler ran.
    int32_t HandlerRuns() const { return m_handlerRuns; }

private:
    // Starts the game afresh, of the newer format (layered) or of the older one.
    void StartGame(bool layered);
    void MakePhysicsWorld();
    // Goes to the room (of the game's rooms) unless the game is there.
    void EnterRoom(int32_t room);
    void RestoreGameShape();
    bool WitnessShown() const;
    void SequenceFrame(const char* sequence);
    void BeginBatchIn(int32_t room);
    void MakeHandles();
    void FreeHandles();
    void PlausibleArguments(int32_t builtin, int32_t count, std::vector<TaggedValue>& args) const;
    const TaggedValue& PaletteValue(int32_t value) const;
    bool Avoided(const CallSite& site) const;
    bool AvoidedAt(std::string_view name, int32_t position, const TaggedValue& value) const;
    void SetLive(size_t kind, double handle);
    void MakeCall(const CallSite& site, const TaggedValue& value);
    void ToStringRan(bool remake);
    void DestroyLive(bool remake);
    std::vector<std::string> MadeStates() const;
    void RemakeLive();
    void AfterToString(const CallSite& site);

    std::vector<int32_t> m_builtins;  // table indices
    CallTable m_calls;
    std::unique_ptr<RunnerHarness> m_game;
    int32_t m_gameStarts = 0;
    int32_t m_handlerRuns = 0;
    std::vector<std::string> m_fixedNames;
    std::vector<TaggedValue> m_fixedValues;  // the hostile values but the handles, made for each game
    std::vector<TaggedValue> m_handleValues;  // per batch: live and destroyed handles, in kind order
    std::vector<int32_t> m_live;              // per batch: the live handle of each kind (-1 when none)
    // Per built-in: the kind each argument position takes (an index of the handle kinds, kNoKind for none,
    // kFirstResourceKind for the game's first object, room or script).
    std::vector<std::vector<int32_t>> m_argumentKinds;
    int32_t m_selfId = -1;  // the instances of the batch, by id: a call may destroy them
    int32_t m_otherId = -1;
    int32_t m_witnessId = -1;
    // A struct argument's toString ran in the call (once), and made the resources anew, whose states these are
    // (the kinds' order, then the ini file).
    bool m_toStringRan = false;
    bool m_toStringRemade = false;
    std::vector<std::string> m_madeStates;
};

}  // namespace builtin_sweep
