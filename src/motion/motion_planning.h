// The local planners: they move an instance toward a goal one step at a time. The linear planner steps straight
// at the goal and stops when blocked; the potential planner turns away from obstacles within a turn limit, looking
// ahead before it commits. The path forms play a planner forward from the instance's position, record every
// position in a path resource and put the instance back.
//
// An obstacle rule is (object, check all): object MOTION_ALL_OBJECTS with check all meets every instance, without
// it only solid ones; any other object meets that object's instances.
//
// A planner whose start (the instance's position), goal or step is not a finite number, or whose goal is too far
// from the start to measure, answers false at once: a step moves nothing, a path form leaves the path as it was.
#pragma once

#include <cstdint>

class CInstance;

constexpr int32_t MOTION_ALL_OBJECTS = -3;

// Degrees counter-clockwise from the right in the room's y-down coordinates, in single precision.
float Motion_PointDirection(float x1, float y1, float x2, float y2);
bool Motion_PlaceFree(CInstance* instance, float x, float y, int32_t object, bool checkAll);

// True when the instance is at the goal or the goal lay within one step (whether or not the move was made).
bool Motion_LinearStep(CInstance* instance, float xg, float yg, float step, int32_t object, bool checkAll);
// False, path untouched, when the path is missing (or deleted by game code a placement test runs) or the step is 0
// or less.
bool Motion_LinearPath(CInstance* instance, int32_t path, float xg, float yg, float step, int32_t object,
                       bool checkAll);

struct PotentialSettings {
    float maximumRotation = 30.0f;  // degrees: the largest turn of a step, and the turn on the spot when stuck
    float rotationStep = 10.0f;     // degrees between the directions tried on each side of the goal
    float lookAhead = 3.0f;         // step lengths ahead that must be free
    bool rotateOnSpot = true;
};
// The first three are raised to at least 1.
void Motion_PotentialSettings(float maximumRotation, float rotationStep, float lookAhead, bool rotateOnSpot);
const PotentialSettings& Motion_GetPotentialSettings();
bool Motion_PotentialStep(CInstance* instance, float xg, float yg, float step, int32_t object, bool checkAll);
// False, path untouched, when the path is missing (or deleted by game code a placement test runs), the factor is
// below 1 or not a number, the step is 0 or less, or the length limit (factor x the straight distance) is infinite;
// false also when the path grows longer than the limit or stays put for more than 100 steps.
bool Motion_PotentialPath(CInstance* instance, int32_t path, float xg, float yg, float step, float factor,
                          int32_t object, bool checkAll);
