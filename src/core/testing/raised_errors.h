// For tests of code that raises runtime errors: while a RaisedErrors lives, a raise is reported as in a run that
// returns to another game file (the report is made, the call returns) and its message is collected, headless.
#pragma once

#include <string>
#include <vector>

#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"

class RaisedErrors {
public:
    RaisedErrors()
        : m_relaunching(runner::Game_Relaunching), m_headless(runner::Headless), m_exitCode(runner::ExitCode) {
        Messages().clear();
        runner::Game_Relaunching = true;
        runner::Headless = true;
        runner::CatchingErrors = false;
        runner::ErrorRaised = false;
        Error_EndedByError = false;
        ErrorHooks hooks;
        hooks.gameEnd = &Collect;
        Error_SetHooks(hooks);
    }
    RaisedErrors(const RaisedErrors&) = delete;
    RaisedErrors& operator=(const RaisedErrors&) = delete;
    ~RaisedErrors() {
        Error_SetHooks(ErrorHooks{});
        runner::Game_Relaunching = m_relaunching;
        runner::Headless = m_headless;
        runner::ExitCode = m_exitCode;
        Error_EndedByError = false;
        Error_Shown = false;
        SharedString_Unref(Error_LastText);
        Error_LastText = nullptr;
    }

    // The messages raised so far, oldest first.
    const std::vector<std::string>& All() const { return Messages(); }
    std::string Last() const { return Messages().empty() ? std::string() : Messages().back(); }
    // The full report of the last error shown.
    std::string LastReport() const {
        return Error_LastText != nullptr && Error_LastText->text != nullptr ? Error_LastText->text : "";
    }

private:
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }

    // The message stands between the header's three line ends and the report's closing line of hash signs.
    static void Collect() {
        std::string report = Error_LastText != nullptr && Error_LastText->text != nullptr ? Error_LastText->text : "";
        size_t start = report.find("\n\n\n");
        size_t end = report.find("\n#", start == std::string::npos ? 0 : start);
        if (start != std::string::npos && end != std::string::npos)
            Messages().push_back(report.substr(start + 3, end - start - 3));
        else
            Messages().push_back(report);
        Error_EndedByError = false;
    }

    bool m_relaunching;
    bool m_headless;
    int32_t m_exitCode;
};
