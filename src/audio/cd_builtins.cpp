// The CD built-ins and MCI_command. The CD ones send their command texts to the device "cdaudio" and keep no state
// between calls; every reply is cut to 19 characters. Positions and lengths are in milliseconds, tracks count
// from 1.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "audio/media_commands.h"
#include "audio/sound_builtins.h"
#include "core/builtin_function.h"
#include "core/shared_string.h"

namespace {

using Args = TaggedValue*;

// Counts the terminating zero, which leaves 19 characters of text.
constexpr size_t kCdReplySize = 20;
constexpr const char* kTmsf = "set cdaudio time format tmsf wait";

void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }

// The reply to one command (cut to the shared reply size); errors are ignored.
std::string Send(const std::string& command) {
    char reply[kCdReplySize];
    Media_SendString(command.c_str(), reply, sizeof reply);
    return reply;
}

// A format with one placeholder simply ignores b. The formats are literals of this file, so the
// placeholders match the integers passed.
std::string Format(const char* format, int32_t a, int32_t b = 0) {
    char command[256];
    std::snprintf(command, sizeof command, format, a, b);
    return command;
}

// The leading decimal integer of a reply (an optional sign, then digits); 0 when there is none.
int32_t Number(const std::string& reply) {
    // Skips one sign character; its effect is applied at the return. Parsing stops at the first
    // character that is not a digit, so "04:01" gives 4.
    size_t i = reply.empty() || (reply[0] != '-' && reply[0] != '+') ? 0 : 1;
    int64_t value = 0;
    for (; i < reply.size() && reply[i] >= '0' && reply[i] <= '9'; ++i) {
        // Clamped after each digit, so a long run of digits settles at INT32_MAX and the 64-bit
        // product cannot overflow.
        value = std::min<int64_t>(value * 10 + (reply[i] - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(!reply.empty() && reply[0] == '-' ? -value : value);
}

// Opens the device on each call, because nothing here remembers whether it is already open. Any
// reply other than exactly "true" counts as no disc.
bool Present() {
    Send("open cdaudio");
    return Send("status cdaudio media present") == "true";
}

int32_t TrackCount() { return Present() ? Number(Send("status cdaudio number of tracks")) : 0; }

bool PlayingNow() { return Present() && Send("status cdaudio mode") == "playing"; }

// The time format must be tmsf before the position is asked for, since only then does the reply
// begin with the track: "04:01:15:20" gives "04" and so 4. The device is left in tmsf.
int32_t CurrentTrack() {
    Send("open cdaudio");
    Send(kTmsf);
    return Present() ? Number(Send("status cdaudio position").substr(0, 2)) : 0;
}

// The minutes and seconds fields of a "track:minutes:seconds:frames" position, in milliseconds.
int32_t TmsfMilliseconds(const std::string& position) {
    // Fields that the reply lacks stay 0. "04:01:15:20" gives (1 * 60 + 15) * 1000 = 75000; the
    // track and the frames are parsed but not used.
    int32_t fields[4] = {};
    size_t at = 0;
    for (int32_t& field : fields) {
        if (at > position.size()) break;
        const size_t colon = position.find(':', at);
        field = Number(position.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
        // After the last field the index goes one past the size, which ends the loop at the next
        // check. An index equal to the size is still valid for substr and reads as 0.
        at = colon == std::string::npos ? position.size() + 1 : colon + 1;
    }
    return (fields[1] * 60 + fields[2]) * 1000;
}

void F_CdInit(TaggedValue&, CInstance*, CInstance*, int, Args) {
    // Closed first so that the open that follows starts the device afresh.
    Send("close cdaudio");
    Send("open cdaudio");
}
void F_CdPresent(TaggedValue& result, CInstance*, CInstance*, int, Args) { Answer(result, Present() ? 1 : 0); }
void F_CdNumber(TaggedValue& result, CInstance*, CInstance*, int, Args) { Answer(result, TrackCount()); }
void F_CdPlaying(TaggedValue& result, CInstance*, CInstance*, int, Args) { Answer(result, PlayingNow() ? 1 : 0); }
void F_CdPaused(TaggedValue& result, CInstance*, CInstance*, int, Args) {
    if (!Present()) {
        Answer(result, 0);
        return;
    }
    const std::string mode = Send("status cdaudio mode");
    // A stopped disc also answers 1.
    Answer(result, mode == "paused" || mode == "stopped" ? 1 : 0);
}
void F_CdTrack(TaggedValue& result, CInstance*, CInstance*, int, Args) { Answer(result, CurrentTrack()); }
void F_CdLength(TaggedValue& result, CInstance*, CInstance*, int, Args) {
    Send("open cdaudio");
    // The reply's unit follows the device's current format, so milliseconds are set before the
    // query and tmsf is put back after it. Both are sent even without a disc.
    Send("set cdaudio time format ms wait");
    Answer(result, Present() ? Number(Send("status cdaudio length wait")) : 0);
    Send(kTmsf);
}
void F_CdTrackLength(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    const int32_t track = QBGI32(args, 0);
    Send("open cdaudio");
    // TrackCount is 0 without a disc, so this check also turns away each track number then, before
    // the time format is touched.
    if (track <= 0 || track > TrackCount()) {
        Answer(result, 0);
        return;
    }
    Send("set cdaudio time format milliseconds wait");
    Answer(result, Present() ? Number(Send(Format("status cdaudio length track %d", track))) : 0);
    Send(kTmsf);
}
void F_CdPosition(TaggedValue& result, CInstance*, CInstance*, int, Args) {
    Send("open cdaudio");
    Send("set cdaudio time format milliseconds wait");
    Answer(result, Present() ? Number(Send("status cdaudio position")) : 0);
    Send(kTmsf);
}
void F_CdTrackPosition(TaggedValue& result, CInstance*, CInstance*, int, Args) {
    Send("open cdaudio");
    Send(kTmsf);
    // The position within the current track, in whole seconds, unlike F_CdPosition, which asks for
    // milliseconds directly.
    Answer(result, Present() ? TmsfMilliseconds(Send("status cdaudio position")) : 0);
}
// Plays the tracks first to last: the end is the start of the track after last, unless last is the disc's last.
void F_CdPlay(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    int32_t first = QBGI32(args, 0);
    const int32_t last = QBGI32(args, 1);
    if (!Present()) return;
    Send(kTmsf);
    // Tested on the first track as given, before it is raised to 1. By now the tmsf format has
    // been sent, so a reversed range still changes the format but plays nothing.
    if (last < first) return;
    first = std::max(first, 1);
    // On a disc of ten tracks, 3 to 10 sends "from 3" and runs to the end, because there is no
    // track 11 to stop at; 0 to 3 sends "from 1 to 4". In tmsf a bare number names a track.
    if (last >= TrackCount()) Send(Format("play cdaudio from %d", first));
    else Send(Format("play cdaudio from %d to %d", first, last + 1));
}
// The command is a template argument so that each one yields a plain function pointer for the
// table. String literals cannot be template arguments, hence the named arrays below.
template <const char* Command>
void F_CdIfPresent(TaggedValue&, CInstance*, CInstance*, int, Args) {
    if (Present()) Send(Command);
}
constexpr char kStop[] = "stop cdaudio";
constexpr char kPause[] = "pause cdaudio";
constexpr char kResume[] = "play cdaudio";
void F_CdSetPosition(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    const int32_t position = QBGI32(args, 0);
    if (!Present()) return;
    Send("set cdaudio time format milliseconds wait");
    // A playing disc goes on playing from the new place, while a paused or stopped one only seeks
    // and stays quiet. The position is passed on without a range check.
    Send(Format(PlayingNow() ? "play cdaudio from %d" : "seek cdaudio to %d", position));
    Send("set cdaudio time format tmsf");
}
void F_CdSetTrackPosition(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    const int32_t position = QBGI32(args, 0);
    // CurrentTrack is 0 when the reply holds no track number, and then there is no track to place
    // the position in.
    if (!Present() || CurrentTrack() <= 0) return;
    const int32_t minutes = position / 60000;
    // 75500 gives 1 minute and (75500 - 60000) / 1000 = 15 seconds; the half second is dropped. On
    // track 4 the place becomes "4:1:15".
    const int32_t seconds = (position - minutes * 60000) / 1000;
    char place[64];
    std::snprintf(place, sizeof place, "%d:%d:%d", CurrentTrack(), minutes, seconds);
    Send(kTmsf);
    Send(std::string(PlayingNow() ? "play cdaudio from " : "seek cdaudio to ") + place);
    Send("set cdaudio time format tmsf");
}
// Sends the command without asking for a disc, since the door must also work when the drive is
// empty.
template <const char* Command>
void F_CdDoor(TaggedValue&, CInstance*, CInstance*, int, Args) {
    Send("open cdaudio");
    Send(Command);
}
constexpr char kDoorOpen[] = "set cdaudio door open";
constexpr char kDoorClosed[] = "set cdaudio door closed";

// Game code's own media commands find no interpreter here: the text is taken and the reply is empty, as on a
// system without one.
void F_MciCommand(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    // The argument is fetched and its text dropped, so the reply does not depend on it.
    QBGS(args, 0);
    Value_SetString(&result, "");
}

// The number is the argument count and must cover the indexes the function reads: F_CdPlay reads 0
// and 1, so it has 2. Functions with 0 must not touch args.
constexpr BuiltinSpec kCdBuiltins[] = {
    {"cd_init", F_CdInit, 0},
    {"cd_present", F_CdPresent, 0},
    {"cd_number", F_CdNumber, 0},
    {"cd_playing", F_CdPlaying, 0},
    {"cd_paused", F_CdPaused, 0},
    {"cd_track", F_CdTrack, 0},
    {"cd_length", F_CdLength, 0},
    {"cd_track_length", F_CdTrackLength, 1},
    {"cd_position", F_CdPosition, 0},
    {"cd_track_position", F_CdTrackPosition, 0},
    {"cd_play", F_CdPlay, 2},
    {"cd_stop", F_CdIfPresent<kStop>, 0},
    {"cd_pause", F_CdIfPresent<kPause>, 0},
    {"cd_resume", F_CdIfPresent<kResume>, 0},
    {"cd_set_position", F_CdSetPosition, 1},
    {"cd_set_track_position", F_CdSetTrackPosition, 1},
    {"cd_open_door", F_CdDoor<kDoorOpen>, 0},
    {"cd_close_door", F_CdDoor<kDoorClosed>, 0},
    {"MCI_command", F_MciCommand, 1},
};

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const BuiltinSpec> CdBuiltins() { return kCdBuiltins; }
