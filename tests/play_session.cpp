/*
 * Plays a plan of level legs through the game by injecting keys, mouse moves and clicks into a
 * replay driver, and records how the levels end. A fixed script first takes a new player to the
 * main menu; from there AfterFrame watches the current room and hands over to the step for a menu,
 * a level's start or a level's end. Steps do not press anything directly but queue input at later
 * frames, which DeliverDue passes on. The leg, the target level and the loss count carry the plan
 * from one level to the next, and Advance moves them. Levels count from 0 in the game's variables
 * and the target, from 1 in legs and reports.
 */
#include "play_session.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/levels/level_table.h"
#include "game/shell/player_settings.h"
#include "game/species/level_biomes.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"
#include "shell/testing/replay_driver.h"
#include "world/run_state.h"

namespace {

// In the game's own numbering, from 0, like the target level compared with it.
constexpr int32_t kLastLevel = kLevelCount - 1;
// A screen's first frames pass before the session presses anything on it.
constexpr int64_t kSettleFrames = 30;
// The pause menu answers once the board has built the level.
constexpr int64_t kPauseAfterStart = 60;
// Per level over the frames it may play: its loading, its closing sequence and the screens after it.
constexpr int64_t kBetweenLevelsFrames = 5000;
constexpr int32_t kVkEscape = 27;
// The main menu's play button and the pause menu's button back to the main menu.
constexpr int32_t kPlayX = 631, kPlayY = 281;
constexpr int32_t kPauseMainMenuX = 301, kPauseMainMenuY = 486;
constexpr const char* kPlayerName = "Ann";

// The new player's road from the start screen to the main menu: a key that types nothing leaves the title, the main
// menu sends the guest to the player screen, and "Ann" is typed and confirmed.
constexpr const char* kNewPlayerScript = R"(0 wait room 225 max 600
+10 key down 39
+2 key up 39
+0 wait room 221 max 300
+0 wait room 227 max 300
+10 key down 16
+2 key down 65
+2 key up 65
+2 key up 16
+2 key down 78
+2 key up 78
+2 key down 78
+2 key up 78
+4 key down 13
+2 key up 13
+0 wait room 221 max 300
)";

kzl::Value Global(var::Slot slot) { return kzl::Value(kzl::Slot(GlobalObject, slot)); }

int32_t GlobalWhole(var::Slot slot) { return static_cast<int32_t>(std::lround(Global(slot).Real())); }

ReplayLine Input(ReplayAction action, int32_t first, int32_t second = 0) {
    ReplayLine line;
    line.action = action;
    line.first = first;
    line.second = second;
    return line;
}

ReplayLine Shot(const std::string& name) {
    ReplayLine line;
    line.action = ReplayAction::kShot;
    line.shotName = name;
    return line;
}

// Accepts the text only as one whole number within both bounds: from_chars must consume it to the
// end, so an empty field, "3x" and an overflowing number give nullopt.
std::optional<int32_t> Whole(std::string_view text, int32_t low, int32_t high) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

// Takes the level in the game's numbering, from 0; a level without a row gives "none", and an
// unlisted biome keeps its number in the name.
std::string Session_BiomeName(int32_t level) {
    const std::optional<LevelRow> row = FindLevelRow(level);
    if (!row) return "none";
    switch (row->biome) {
        case level_biome::kGreenForest: return "forest";
        case level_biome::kArctic: return "arctic";
        case level_biome::kFarm: return "farm";
        case level_biome::kCave: return "cave";
        case level_biome::kVolcano: return "volcano";
        case level_biome::kSwamp: return "swamp";
        case level_biome::kDesert: return "desert";
        default: return "biome" + std::to_string(row->biome);
    }
}

std::optional<std::vector<SessionLeg>> Session_ParseLegs(std::string_view text) {
    // Every piece between commas is a leg, so an empty piece (a stray comma) is refused like any other bad one.
    std::vector<SessionLeg> legs;
    // The bound is <= so that a trailing comma still yields its empty piece: in a text of 4
    // characters ending in a comma, start becomes 4 and the empty leg is refused. After a last
    // piece start is size + 1, which ends the loop. An empty text is refused the same way.
    for (size_t start = 0; start <= text.size();) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view leg = text.substr(start, comma - start);
        start = comma + 1;
        std::vector<std::string_view> fields;
        for (size_t colon; (colon = leg.find(':')) != std::string_view::npos; leg.remove_prefix(colon + 1)) {
            fields.push_back(leg.substr(0, colon));
        }
        fields.push_back(leg);
        if (fields.size() < 2 || fields.size() > 3) return std::nullopt;
        const auto animal = Whole(fields[0], 0, unit::kLastPlayableAnimal);
        const auto level = Whole(fields[1], 1, kLevelCount);
        // The third field is how many levels to play in a row and defaults to 1. It may exceed the
        // levels that are left, because Advance ends a leg at the last level.
        const auto levels = fields.size() == 3 ? Whole(fields[2], 1, 1'000'000) : std::optional<int32_t>(1);
        if (!animal || !level || !levels) return std::nullopt;
        legs.push_back({*animal, *level, *levels});
    }
    return legs;
}

PlaySession::PlaySession(SessionPlan plan, ReplayDriver& driver, std::ostream& log)
    : m_plan(std::move(plan)), m_driver(driver), m_log(log) {
    if (!m_plan.legs.empty()) m_target = m_plan.legs[0].level - 1;
}

// The end line is an upper bound for a run in which each level is lost as often as allowed and
// uses its full frames. With 2 levels, 3 losses in a row and 10000 frames a level it is 2 * 3 *
// 15000 = 90000 frames. A session that finishes its plan stops the driver itself.
std::string PlaySession::Script() const {
    int64_t levels = 0;
    for (const SessionLeg& leg : m_plan.legs) levels += leg.levels;
    const int64_t frames = levels * m_plan.lossesInARow * (m_plan.levelFrames + kBetweenLevelsFrames);
    return std::string(kNewPlayerScript) + "+" + std::to_string(frames) + " end\n";
}

void PlaySession::Fault(const std::string& what) {
    m_faults.push_back(what);
    m_log << "session: fault: " << what << '\n' << std::flush;
}

// The delay counts from m_frame, which AfterFrame sets before any step runs.
void PlaySession::Schedule(int64_t after, const ReplayLine& line) { m_schedule.emplace_back(m_frame + after, line); }

// Lines that are not yet due keep their order, so inputs queued for the same frame reach the
// driver in the order they were scheduled.
void PlaySession::DeliverDue(int64_t frame) {
    std::vector<std::pair<int64_t, ReplayLine>> later;
    for (const auto& [due, line] : m_schedule) {
        if (due <= frame) {
            m_driver.Inject(line);
        } else {
            later.emplace_back(due, line);
        }
    }
    m_schedule = std::move(later);
}

void PlaySession::AfterFrame(int64_t frame) {
    m_frame = frame;
    // Made at the first frame and not in the constructor, because it starts from a look read out
    // of the running game's variables.
    if (!m_lookReports) m_lookReports.emplace();
    DeliverDue(frame);
    // Once a stop is set, queued input is still delivered but room changes no longer start
    // anything.
    if (m_stopAt >= 0) {
        if (frame >= m_stopAt) {
            m_finished = true;
            m_driver.Stop();
        }
        return;
    }
    // Room changes are found by comparing with the previous frame's room. The frame that enters
    // the game room goes to LevelStarted, so the level's frame count begins with the frame after
    // it.
    const int32_t left = m_room;
    m_room = run::currentRoomIndex;
    if (m_room == left) {
        if (m_room == rooms::RoomGame) InGameRoom(frame);
        return;
    }
    // Queued before LevelEnded queues its Escape for the same frame, so the shot is handed over
    // first.
    if (m_room == rooms::RoomWon) Schedule(kSettleFrames, Shot("won"));
    if (m_room == rooms::RoomGame) {
        LevelStarted();
    } else if (left == rooms::RoomGame && m_playing &&
               (m_room == rooms::RoomNextLevel || m_room == rooms::RoomWon || m_room == rooms::RoomLost)) {
        LevelEnded(frame, m_room == rooms::RoomLost ? "lost" : "complete");
    } else if (m_room == rooms::RoomMainMenu) {
        AtMainMenu(frame);
    }
}

void PlaySession::AtMainMenu(int64_t frame) {
    // A level left through the pause menu is checked here, once the menu is reached, so its counts
    // are compared with others taken in this same room.
    if (m_unchecked) {
        CheckLevelEnd(*m_unchecked);
        m_unchecked.reset();
    }
    // On the first visit the player is still a guest whom the menu sends on to the player screen;
    // nothing may be pressed until the script has entered the name.
    if (!(Global(var::CfgPlayerName) == kPlayerName)) return;
    if (m_leg >= m_plan.legs.size()) {
        m_stopAt = frame + 1;
        return;
    }
    kzl::Scope s(nullptr, nullptr, "session");
    kzl::CallScript(s, kzl_Script_MainSetPlayerUnitType, 1, m_plan.legs[m_leg].animal);
    kzl::CallScript(s, kzl_Script_MainSetGameLevel, m_target);
    kzl::CallScript(s, kzl_Script_MainSetGameTrain, 0);
    Schedule(kSettleFrames, Input(ReplayAction::kMouseMove, kPlayX, kPlayY));
    Schedule(kSettleFrames + 2, Input(ReplayAction::kMouseDown, 1));
    Schedule(kSettleFrames + 4, Input(ReplayAction::kMouseUp, 1));
}

// Compares what the game loaded with the plan. They differ, for example, when the next leg wants
// another animal but the outcome screen simply went on to the following level. Such a level gets
// no record: InGameRoom leaves it, and the main menu then sets the right animal and level.
void PlaySession::LevelStarted() {
    m_gameFrames = 0;
    m_playing.reset();
    const int32_t level = GlobalWhole(var::CfgLevel);
    const int32_t animal = GlobalWhole(var::CfgDoruzuIndex);
    if (m_leg >= m_plan.legs.size() || level != m_target || animal != m_plan.legs[m_leg].animal) {
        m_leaving = Leaving::kWrongLevel;
        return;
    }
    m_leaving = Leaving::kNo;
    SessionLevel playing;
    playing.level = level + 1;
    playing.biome = Session_BiomeName(level);
    playing.animal = animal;
    m_playing = playing;
}

void PlaySession::InGameRoom(int64_t frame) {
    ++m_gameFrames;
    // Tested for equality so that the way out is queued once, not again on each later frame.
    if (m_leaving == Leaving::kWrongLevel && m_gameFrames == kPauseAfterStart) LeaveLevel();
    if (!m_playing || m_leaving != Leaving::kNo || m_gameFrames < m_plan.levelFrames) return;
    SessionLevel level = *m_playing;
    // With no level being played, the later change of room is not taken for an ending and the
    // bound is not reported twice.
    m_playing.reset();
    level.frames = m_gameFrames;
    level.outcome = m_plan.sampled ? "cut" : "unended";
    if (!m_plan.sampled) {
        Fault("level " + std::to_string(level.level) + " (" + level.biome + ", animal " + std::to_string(level.animal) +
              ") had not ended after " + std::to_string(m_gameFrames) + " frames, at frame " + std::to_string(frame));
    }
    m_unchecked = level;
    m_leaving = Leaving::kEnded;
    // Moves the plan on before the main menu reads it; a level that ran out of frames counts as
    // done, not as lost.
    Advance(false);
    // What the board looked like when the bound ran out, for whoever looks into a level that does not end: handed to
    // the driver now, so that it shoots the next frame, before the Escape that leaves the level opens the pause menu.
    if (!m_plan.sampled) m_driver.Inject(Shot("unended_" + std::to_string(level.level)));
    LeaveLevel();
}

// The steps are spaced so that the pause menu has ten frames to open after Escape is released, and
// the pointer is in place before the button goes down.
void PlaySession::LeaveLevel() {
    Schedule(1, Input(ReplayAction::kKeyDown, kVkEscape));
    Schedule(3, Input(ReplayAction::kKeyUp, kVkEscape));
    Schedule(13, Input(ReplayAction::kMouseMove, kPauseMainMenuX, kPauseMainMenuY));
    Schedule(15, Input(ReplayAction::kMouseDown, 1));
    Schedule(17, Input(ReplayAction::kMouseUp, 1));
}

// Needs m_playing to be set, which AfterFrame checks before the call.
void PlaySession::LevelEnded(int64_t frame, const std::string& outcome) {
    SessionLevel level = *m_playing;
    m_playing.reset();
    level.frames = m_gameFrames;
    level.outcome = outcome;
    CheckLevelEnd(level);
    const bool lost = outcome == "lost";
    // Tested before Advance, which resets the count. With 3 losses allowed and 2 already counted,
    // this loss is the third and is reported, and Advance then gives the level up.
    if (lost && m_losses + 1 >= m_plan.lossesInARow) {
        Fault("level " + std::to_string(level.level) + " (" + level.biome + ", animal " + std::to_string(level.animal) +
              ") lost " + std::to_string(m_losses + 1) + " times in a row, the last at frame " + std::to_string(frame));
    }
    Advance(lost);
    if (m_leg >= m_plan.legs.size()) {
        // Leaves time for the shot of the won screen, which is due at kSettleFrames, to be taken
        // before the driver stops.
        m_stopAt = frame + kSettleFrames + 2;
        return;
    }
    // Escape goes on from every outcome screen: to the next level, the same one again, or (after the last) the last.
    Schedule(kSettleFrames, Input(ReplayAction::kKeyDown, kVkEscape));
    Schedule(kSettleFrames + 2, Input(ReplayAction::kKeyUp, kVkEscape));
}

// A loss below the limit keeps the target, so the level is played again. Otherwise the target
// moves on: a leg starting at level 3 for 2 levels has targets 2 and 3, and the second ending
// opens the next leg. After the last leg m_leg equals the number of legs, which callers take as
// the end of the plan.
void PlaySession::Advance(bool lost) {
    if (lost && ++m_losses < m_plan.lossesInARow) return;
    m_losses = 0;
    ++m_target;
    if (++m_legDone < m_plan.legs[m_leg].levels && m_target <= kLastLevel) return;
    m_legDone = 0;
    if (++m_leg < m_plan.legs.size()) m_target = m_plan.legs[m_leg].level - 1;
}

void PlaySession::CheckLevelEnd(SessionLevel& level) {
    level.points = std::llround(Global(var::CfgTotPoints).Real());
    level.counts = Session_ReadCounts();
    const std::string where = "level " + std::to_string(level.level) + " (" + level.biome + ", animal " +
                              std::to_string(level.animal) + ", frame " + std::to_string(m_frame) + "): ";
    const std::string console = m_driver.ConsoleLog();
    // The console log is read whole each time, so m_consoleSeen marks where the last check ended
    // and an error line is reported for one level only.
    for (size_t start = m_consoleSeen; start < console.size();) {
        const size_t end = std::min(console.find('\n', start), console.size());
        const std::string_view line(console.data() + start, end - start);
        if (line.find("ERROR") != std::string_view::npos) Fault(where + "the console says: " + std::string(line));
        start = end + 1;
    }
    m_consoleSeen = console.size();
    for (const int64_t look : m_lookReports->Unexpected()) {
        Fault(where + "a unit was made without its species' look (preset sprite " + std::to_string(look) + ")");
    }
    // The first level checked in a room sets that room's baseline, and later ones are compared
    // with it. It is not moved afterwards, so slow growth over many levels adds up until it shows.
    SessionCounts* baseline = nullptr;
    for (auto& [room, counts] : m_baselines) {
        if (room == m_room) baseline = &counts;
    }
    if (baseline == nullptr) {
        m_baselines.emplace_back(m_room, level.counts);
    } else {
        for (const std::string& grown :
             Session_GrownCounts(*baseline, level.counts, m_plan.memoryMarginMegabytes)) {
            Fault(where + grown);
        }
    }
    m_log << "session: level " << level.level << " biome " << level.biome << " animal " << level.animal << " frames "
          << level.frames << " outcome " << level.outcome << " points " << level.points << " "
          << Session_FormatCounts(level.counts) << '\n'
          << std::flush;
    m_levels.push_back(level);
}
