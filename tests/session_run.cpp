// session_run DATA (--play K:L:N[,...] | --sample K:L[,...]) [--level-frames F] [--losses N] [--memory-margin MB]
//             [--shots DIR] [--seed S]
// Plays a session of idle play on the data file, headless: a new player, then for each leg animal K from level L
// (1 to 50) for N levels, the game's auto-play doing the playing. --play counts a level still playing after F frames
// (60000 unless given) as a fault; --sample leaves each level after F frames. Prints a "session:" line per level and
// one per fault, and exits 0 when the session ended without a fault, 1 when it did not, 2 for a wrong command line.
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "look_reports.h"
#include "play_session.h"
#include "platform/testing/private_data_home.h"
#include "shell/testing/replay_driver.h"
#include "shell/testing/replay_script.h"

namespace {

int Usage() {
    std::cerr << "usage: session_run DATA (--play K:L:N[,...] | --sample K:L[,...]) [--level-frames F] [--losses N]"
                 " [--memory-margin MB] [--shots DIR] [--seed S]\n";
    return 2;
}

template <class T>
bool ReadNumber(std::string_view text, T low, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out >= low;
}

}  // namespace

int main(int argc, char** argv) {
    const platform_testing::PrivateDataHome dataHome;
    if (argc < 2) return Usage();
    ReplayOptions options;
    options.dataFile = argv[1];
    SessionPlan plan;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i], value = argv[i + 1];
        bool valid = true;
        if (option == "--play" || option == "--sample") {
            const auto legs = Session_ParseLegs(value);
            valid = legs.has_value() && plan.legs.empty();
            if (valid) plan.legs = *legs;
            plan.sampled = option == "--sample";
        } else if (option == "--level-frames") {
            valid = ReadNumber<int64_t>(value, 1, plan.levelFrames);
        } else if (option == "--losses") {
            valid = ReadNumber<int32_t>(value, 1, plan.lossesInARow);
        } else if (option == "--memory-margin") {
            valid = ReadNumber<int64_t>(value, 0, plan.memoryMarginMegabytes);
        } else if (option == "--seed") {
            valid = ReadNumber<uint32_t>(value, 0, options.seed);
        } else if (option == "--shots") {
            options.shotsFolder = std::string(value);
        } else {
            valid = false;
        }
        if (!valid) return Usage();
    }
    if (argc % 2 != 0 || plan.legs.empty()) return Usage();

    ReplayDriver driver(options, std::cout);
    PlaySession session(plan, driver, std::cout);
    driver.afterFrame = [&session](int64_t frame) { session.AfterFrame(frame); };
    const int code = driver.Play(Replay_ParseScript(session.Script()), LookReports_Link);
    if (code != 0) {
        std::cerr << driver.ConsoleLog();
        return 1;
    }
    if (!session.Finished()) {
        std::cout << "session: fault: the session ran out of frames\n";
        return 1;
    }
    std::cout << "session: " << session.Levels().size() << " levels, " << session.Faults().size() << " faults\n";
    return session.Faults().empty() ? 0 : 1;
}
