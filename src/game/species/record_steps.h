// Steps that many species records share: the record's four- and five-part days, the paired animation frames most
// animals use, the sprite taken from the look list, the sandy coat many carnivores may wear and the grab point.
#pragma once

#include <span>

#include "core/game_code.h"

// Coat tints (0xBBGGRR) and the share of units a per-unit tint reaches.
namespace coat {

constexpr int kUnitTintPercent = 35;
constexpr int kSilver = 0xC0C0C0;
constexpr int kGrey = 0x808080;
constexpr int kDarkGrey = 0x404040;
constexpr int kBlack = 0x000000;

}  // namespace coat

// The behaviour programme rest, move, rest, sleep, each step's length in seconds; the sleep may be drawn per unit.
void Record_RestMoveRestSleep(kzl::Scope& s, int firstRest, int move, int secondRest, const kzl::Value& sleep);
// The longer programme rest, move, rest, move, sleep.
void Record_RestMoveRestMoveSleep(kzl::Scope& s, int firstRest, int firstMove, int secondRest, int secondMove,
                                  const kzl::Value& sleep);
// Style 0 with the twelve frames in pairs: rest 0-1, move 2-3, sleep 4-5, attack 6-7, up 8-9, down 10-11.
void Record_PairedFrames(kzl::Scope& s, double imageSpeed, double shadowScale);
// `_Spec` from the look list and the wished-for sprite (GetStandardSpec), shown on the board and in the food web.
void Record_TakeListedSprite(kzl::Scope& s);
// Sandy fur: make_colour_rgb(220, 190, 165).
kzl::Value Record_SandyCoat(kzl::Scope& s);
// Where a grabbing unit holds this one: on its left edge, the bounding box's height div share below its top.
void Record_GrabOffsets(kzl::Scope& s, int share);

// The farm's animals are kept animals: their bit 0x2000 joins the unit's category.
void Record_MarkKept(kzl::Scope& s);

// How many units of a kind a section takes in one game mode: perSection while the board holds at most mostOnBoard
// of the kind, 1 beyond.
struct SectionLimitOfMode {
    int mode;
    int mostOnBoard;
    int perSection;
};
// The section limit for n units of the kind on the board, by the row of the current game mode; 1 in a mode with no
// row.
kzl::Value Record_SectionLimitOfMode(kzl::Scope& s, std::span<const SectionLimitOfMode> limits, const kzl::Value& n);
