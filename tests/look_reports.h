// The reports of units made without their species' look (a unit whose record finds no look of its own reports the
// preset look it was made with, once per new preset, and takes its own look), told apart: a wild dog made on a farm
// level, which is not the player's animal, and a farmer made outside a farm level report by their records' own rule
// (on the farm the wild dog's list of looks stays empty; only the farm lists the farmer's looks). Every other report
// means a unit of the game lacks its look.
#pragma once

#include <cstdint>
#include <vector>

#include "core/code_link.h"

// The game's link, with the Create events of the wild dog and the farmer watched for the reports their records make.
void LookReports_Link(CompiledCodeLink* link);

// Reads the running game's last reported look; the game runs on LookReports_Link.
class LookReports {
public:
    // Starts from the look the game reported last.
    LookReports();

    // The preset looks reported since the start or the last call other than by the records' own rule, in order.
    std::vector<int64_t> Unexpected();

private:
    double m_accounted;  // the reported look every report up to now accounts for
};
