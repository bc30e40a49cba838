// For tests of the menu screens in the game run headless that read or change the configuration file: the game
// started as for the menus' scripts, the file found in the run's own save area, and its text written or read whole.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/game_variables.h"
#include "game/menus/testing/menu_script_run.h"

namespace game_testing {

class ConfigFileRunTest : public MenuScriptRunTest {
protected:
    void SetUp() override {
        MenuScriptRunTest::SetUp();
        const std::string name = Global(var::CfgFile).Text();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Folder())) {
            if (entry.path().filename() == name) configPath = entry.path();
        }
        ASSERT_FALSE(configPath.empty()) << "no configuration file";
    }

    void WriteConfig(const std::string& text) const { std::ofstream(configPath, std::ios::binary) << text; }
    std::string ReadConfig() const {
        std::ifstream file(configPath, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path configPath;
};

}  // namespace game_testing
