// The CD built-ins against the media interpreter's CD device: without a disc, and with a scripted disc of ten
// tracks whose replies the cases set.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "audio/media_commands.h"
#include "audio/testing/sound_calls.h"

namespace cd_builtins_test {

using audio_testing::SoundCall;
using audio_testing::SoundReal;

// A disc of ten tracks, with the extra replies given.
void InsertDisc(std::map<std::string, std::string> replies = {}) {
    // emplace leaves an existing key alone, so a case can override these two defaults through its
    // own replies.
    replies.emplace("status cdaudio media present", "true");
    replies.emplace("status cdaudio number of tracks", "10");
    Media_SetCdReplies(std::move(replies));
}

// The commands a call sent that are not the presence test's own.
std::vector<std::string> SentBesidesTests() {
    // Presence, track count and mode queries are dropped so that the expected lists do not depend
    // on how often a built-in repeats them. Format changes and position queries stay in.
    std::vector<std::string> sent;
    for (const std::string& command : Media_CommandLog()) {
        if (command != "open cdaudio" && command != "status cdaudio media present" &&
            command != "status cdaudio number of tracks" && command != "status cdaudio mode") {
            sent.push_back(command);
        }
    }
    return sent;
}

class CdBuiltinsTest : public testing::Test {
protected:
    // The interpreter's replies and command log outlive a single test, so they are cleared on both
    // sides of each one.
    void SetUp() override { Media_Reset(); }
    void TearDown() override { Media_Reset(); }
};

TEST_F(CdBuiltinsTest, WithoutADiscQueriesAnswerZeroAndActionsSendOnlyTheTest) {
    for (const char* query : {"cd_present", "cd_number", "cd_playing", "cd_paused", "cd_track", "cd_length",
                              "cd_position", "cd_track_position"}) {
        EXPECT_EQ(SoundReal(query), 0.0) << query;
    }
    EXPECT_EQ(SoundReal("cd_track_length", {1}), 0.0);
    // The queries above sent time format commands even without a disc; clearing the log leaves
    // only what the actions send.
    Media_Reset();
    SoundCall("cd_play", {1, 3});
    SoundCall("cd_stop");
    SoundCall("cd_set_position", {1000});
    EXPECT_TRUE(SentBesidesTests().empty());
    // These two act without a disc. The "open cdaudio" that both send is filtered out, which is
    // why cd_init shows only its close.
    SoundCall("cd_open_door");
    SoundCall("cd_init");
    EXPECT_EQ(SentBesidesTests(), (std::vector<std::string>{"set cdaudio door open", "close cdaudio"}));
    EXPECT_EQ(audio_testing::SoundText("MCI_command", {"status cdaudio mode"}), "");
}

TEST_F(CdBuiltinsTest, PlayingARangeEndsAtTheStartOfTheNextTrack) {
    struct Case {
        int first, last;
        std::vector<std::string> sent;
    };
    // In turn: a first track of 0 is raised to 1 and the end is 3 + 1; a last track equal to the
    // disc's ten leaves out the end; a reversed range sends the format and no play command.
    const Case cases[] = {
        {0, 3, {"set cdaudio time format tmsf wait", "play cdaudio from 1 to 4"}},
        {3, 10, {"set cdaudio time format tmsf wait", "play cdaudio from 3"}},
        {2, 1, {"set cdaudio time format tmsf wait"}},
    };
    for (const Case& c : cases) {
        // Must come before InsertDisc, because a reset after it would take the disc away again.
        Media_Reset();
        InsertDisc();
        SoundCall("cd_play", {c.first, c.last});
        EXPECT_EQ(SentBesidesTests(), c.sent) << c.first << " to " << c.last;
    }
}

TEST_F(CdBuiltinsTest, QueriesReadTheDiscsReplies) {
    // The length reply is split into two literals at the cut: the first 19 characters read as 12,
    // and the whole text would read as 123. The position serves two queries, its first field
    // giving the track and its middle fields the 75 seconds.
    InsertDisc({{"status cdaudio mode", "stopped"},
                {"status cdaudio length track 10", "61000"},
                {"status cdaudio length wait", "0000000000000000012" "3"},  // cut to 19 characters
                {"status cdaudio position", "04:01:15:20"}});
    EXPECT_EQ(SoundReal("cd_present"), 1.0);
    EXPECT_EQ(SoundReal("cd_number"), 10.0);
    EXPECT_EQ(SoundReal("cd_paused"), 1.0);  // a stopped disc counts as paused
    EXPECT_EQ(SoundReal("cd_playing"), 0.0);
    EXPECT_EQ(SoundReal("cd_track"), 4.0);
    EXPECT_EQ(SoundReal("cd_track_position"), 75000.0);
    EXPECT_EQ(SoundReal("cd_length"), 12.0);
    EXPECT_EQ(SoundReal("cd_track_length", {10}), 61000.0);
    EXPECT_EQ(SoundReal("cd_track_length", {0}), 0.0);
    // Tracks 0 and 11 lie just outside the disc's ten, so they answer 0 without a length being
    // asked for.
    EXPECT_EQ(SoundReal("cd_track_length", {11}), 0.0);
}

TEST_F(CdBuiltinsTest, SettingPositionsPlaysFromThemWhilePlayingAndSeeksOtherwise) {
    InsertDisc({{"status cdaudio mode", "playing"}, {"status cdaudio position", "04:00:10:00"}});
    SoundCall("cd_set_track_position", {75500});
    SoundCall("cd_set_position", {90000});
    // The first two pairs come from cd_set_track_position calling CurrentTrack twice, once to
    // check it and once to build the place. The third format command is its own, before the play
    // command. 75500 ms loses its half second and becomes 1:15 on track 4.
    EXPECT_EQ(SentBesidesTests(), (std::vector<std::string>{
                                      "set cdaudio time format tmsf wait", "status cdaudio position",
                                      "set cdaudio time format tmsf wait", "status cdaudio position",
                                      "set cdaudio time format tmsf wait",
                                      "play cdaudio from 4:1:15", "set cdaudio time format tmsf",
                                      "set cdaudio time format milliseconds wait", "play cdaudio from 90000",
                                      "set cdaudio time format tmsf"}));
    Media_Reset();
    // No position reply is scripted, as cd_set_position never asks for the current track. Only the
    // mode decides between play and seek.
    InsertDisc({{"status cdaudio mode", "stopped"}});
    SoundCall("cd_set_position", {90000});
    EXPECT_EQ(SentBesidesTests(), (std::vector<std::string>{"set cdaudio time format milliseconds wait",
                                                            "seek cdaudio to 90000", "set cdaudio time format tmsf"}));
}

}  // namespace cd_builtins_test
