// Run-wide switches that the game data loader sets from the header chunk and that the object runtime reads.
#pragma once

// The header's collector flag: the generational collector is on for the whole run, new objects and instances
// widen their generation's registry range, and the game load puts the global object in the oldest generation.
inline bool RunnerHeader_GCEnabled = false;

// Version-2 data (layers and cameras). Among other things it stops a change of object from taking the new
// object's depth.
inline bool LayerModeEnabled = false;

// Instance results as object values: built-ins that answer an instance answer the instance itself rather than its
// id. It follows the header's collector flag, set with it at load; the collector's shut-down clears it
// (Instance_ResultsAreObjects in core/instance.h reads both).
inline bool Instance_ObjectResults = false;
