// The values every game area shares: the script language's "no one" and "all", and the colours the game names
// (as 0xBBGGRR).
#pragma once

// No instance, object, sprite or sound.
constexpr int kNoone = -4;
// Every instance, as the target of a query.
constexpr int kAllInstances = -3;

constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;
constexpr int kGreen = 0x00FF00;
constexpr int kDarkRed = 0x000080;
