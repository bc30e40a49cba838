// Where the unit placer tries a unit: a fixed point of the section, or a random board cell of the part of the
// section a location code names (or of an invisible corral there, for kinds kept in one), pulled onto the room and
// the stage.
#pragma once

#include <optional>

#include "core/game_code.h"

// A rectangle of cell positions: the last coordinates at which a 32-pixel cell still fits are right and bottom.
struct PlacementArea {
    double left;
    double top;
    double right;
    double bottom;
};

struct PlacementPoint {
    double x;
    double y;
};

// The location code that leaves the whole section (any code outside 0 … 25 does).
constexpr double kWholeSectionLocation = 26;
// The sixth argument of the placer that asks for a location code rather than a fixed point.
constexpr double kByLocationCode = -4;

// Section s of a view width w on the stage from top to bottom, narrowed by the location code.
PlacementArea LocationArea(double location, double section, double viewWidth, double stageTop, double stageBottom);

// One position attempt: (x, y) for the section, the location (or x offset) and fixedY, with the corral flag of the
// kind; nothing when the drawn cell fails the code's cell parity.
std::optional<PlacementPoint> ChoosePlacementPoint(kzl::Scope& s, const kzl::Value& section,
                                                   const kzl::Value& location, const kzl::Value& fixedY,
                                                   bool inCorral);
