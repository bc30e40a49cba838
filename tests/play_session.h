// A session of idle play: a new player, an animal and a first level chosen at the main menu, then the game's own
// auto-play takes the animal through level after level while the session presses only what a player waiting at the
// screens between levels would (Escape to go on; the pause menu to leave a level). At every level's end it logs one
// line (level, biome, animal, frames, outcome, points and the live counts) and checks that the console holds no
// error, that no unit was made without its species' look (besides the reports the species records make by their own
// rule; the game runs on LookReports_Link) and that nothing grew beyond the counts at the first level's end.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "look_reports.h"
#include "session_counts.h"
#include "shell/testing/replay_script.h"

class ReplayDriver;

// Levels are numbered from 1 to 50 as the game shows them.
struct SessionLeg {
    int32_t animal = 0;
    int32_t level = 1;
    int32_t levels = 1;  // how many levels to finish from the first one, the last level being 50

    bool operator==(const SessionLeg&) const = default;
};

struct SessionPlan {
    std::vector<SessionLeg> legs;
    // Frames a level may spend in the game room. A level still playing then has never ended, which is a fault,
    // unless the plan samples levels: a sampled level is left there and that is its outcome.
    int64_t levelFrames = 60000;
    bool sampled = false;
    // A level lost this many times in a row is a fault, and the session goes on with the next one.
    int32_t lossesInARow = 3;
    int64_t memoryMarginMegabytes = 64;
};

// One line of the session's table.
struct SessionLevel {
    int32_t level = 0;
    std::string biome;
    int32_t animal = 0;
    int64_t frames = 0;
    std::string outcome;  // complete, lost, cut (a sampled level left) or unended (a level that never ended)
    int64_t points = 0;   // the player's total points after the level
    SessionCounts counts;
};

class PlaySession {
public:
    PlaySession(SessionPlan plan, ReplayDriver& driver, std::ostream& log);

    // The driver's input script: the new player "Ann" made from the title screen, then frames enough for the plan.
    std::string Script() const;
    // The driver's afterFrame.
    void AfterFrame(int64_t frame);

    bool Finished() const { return m_finished; }
    const std::vector<SessionLevel>& Levels() const { return m_levels; }
    const std::vector<std::string>& Faults() const { return m_faults; }

private:
    enum class Leaving { kNo, kEnded, kWrongLevel };

    void Schedule(int64_t after, const ReplayLine& line);
    void DeliverDue(int64_t frame);
    void AtMainMenu(int64_t frame);
    void LevelStarted();
    void InGameRoom(int64_t frame);
    void LevelEnded(int64_t frame, const std::string& outcome);
    void LeaveLevel();
    // The next level to play once this one is done: lost, the same one until it has been lost too often.
    void Advance(bool lost);
    void Fault(const std::string& what);
    // The checks at a level's end, in the room that follows it.
    void CheckLevelEnd(SessionLevel& level);

    SessionPlan m_plan;
    ReplayDriver& m_driver;
    std::ostream& m_log;

    // Input lines waiting for their frame, and the frame at which the session ends (-1 while none is set).
    std::vector<std::pair<int64_t, ReplayLine>> m_schedule;
    int64_t m_stopAt = -1;

    size_t m_leg = 0;
    int32_t m_legDone = 0;
    int32_t m_target = 0;  // the level (from 0) the session wants played next
    int32_t m_losses = 0;

    int32_t m_room = -1;
    int64_t m_frame = 0;
    int64_t m_gameFrames = 0;
    Leaving m_leaving = Leaving::kNo;
    bool m_playAsked = false;
    std::optional<SessionLevel> m_playing;
    // A level left through the pause menu is checked at the main menu.
    std::optional<SessionLevel> m_unchecked;

    size_t m_consoleSeen = 0;
    std::optional<LookReports> m_lookReports;  // from the first frame
    std::vector<std::pair<int32_t, SessionCounts>> m_baselines;  // the first level end's counts, per room

    std::vector<SessionLevel> m_levels;
    std::vector<std::string> m_faults;
    bool m_finished = false;
};

// The biome's name for a level from 0.
std::string Session_BiomeName(int32_t level);

// "K:L" or "K:L:N" legs, comma-separated (animal from 0 to 12, level from 1 to 50, N levels from 1); none when the
// text is not such a list.
std::optional<std::vector<SessionLeg>> Session_ParseLegs(std::string_view text);
