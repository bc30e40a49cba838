// The instance queries: which instances a point, a line, a rectangle, an ellipse or the calling instance's mask at
// another position would meet, the nearest and furthest instance, and the instance count. A target is -3 (every
// instance), an instance id (above 99999) or an object index (the object and its descendants); self and other name
// nothing here. Marked and deactivated instances are never found. With a result list every match is appended and
// the query answers null; without one the first match is the answer. Queries use the spatial index when it serves
// the target and scan the instance lists otherwise.
#pragma once

#include <cstdint>
#include <vector>

class CInstance;

constexpr int32_t QUERY_ALL = -3;

using InstanceMatches = std::vector<CInstance*>;

// How a target is searched: nothing can match, search the index, or scan the lists. Files the target's instances
// in the index on first use.
enum class QueryPlan { Nothing, Index, Scan };
QueryPlan Query_PrepareIndex(int32_t target);

CInstance* Command_CollisionPoint(CInstance* self, float x, float y, int32_t target, bool precise, bool notMe,
                                  InstanceMatches* list);
CInstance* Command_CollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                 bool precise, bool notMe, InstanceMatches* list);
CInstance* Command_CollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                      bool precise, bool notMe, InstanceMatches* list);
// The ellipse inside the rectangle (x1, y1, x2, y2).
CInstance* Command_CollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool notMe, InstanceMatches* list);
// The instances self would meet with its mask at (x, y); self is never among them.
CInstance* Command_InstancePlace(CInstance* self, float x, float y, int32_t target, InstanceMatches* list);
bool Command_PlaceMeeting(CInstance* self, int32_t target, float x, float y);
// True when no instance of the target would meet self at (x, y).
bool Command_PlaceEmpty(CInstance* self, float x, float y, int32_t target);
// True when no solid instance would meet self at (x, y).
bool Command_PlaceFree(CInstance* self, float x, float y);
CInstance* Command_InstancePosition(float x, float y, int32_t target, InstanceMatches* list);
bool Command_PositionMeeting(float x, float y, int32_t target);
// By the squared distance to the instances' positions; on equal distances the first in list order wins. An
// instance id as target finds nothing.
CInstance* Command_InstanceNearest(float x, float y, int32_t target);
CInstance* Command_InstanceFurthest(float x, float y, int32_t target);
// Active instances of the target; an object's count includes instances changed into it or activated this step.
int32_t Instance_Number(int32_t target);
// Whether the instance is the target or of the target's object or one of its descendants (-3 matches all).
bool Query_MatchesTarget(const CInstance* instance, int32_t target);
