// For tests of built-ins that print to the debug console: while a DebugLines lives the console writes to a
// temporary file and standard output is captured; Take answers what was printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/runner_globals.h"
#include "core/testing/temp_files.h"

class DebugLines {
public:
    DebugLines() : m_path(core_testing::TempFile("debug_lines", "debug")), m_saved(runner::DebugOutputFile) {
        runner::DebugOutputFile = m_path;
        ::testing::internal::CaptureStdout();
    }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;
    ~DebugLines() {
        if (!m_taken) ::testing::internal::GetCapturedStdout();
        runner::DebugOutputFile = m_saved;
        std::remove(m_path.c_str());
    }
    std::string Take() {
        m_taken = true;
        return ::testing::internal::GetCapturedStdout();
    }

private:
    std::string m_path, m_saved;
    bool m_taken = false;
};
