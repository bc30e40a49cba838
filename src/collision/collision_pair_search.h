// The search half of the index's collision-event pass: which pairs of instances get their collision events, in the
// order they get them.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "collision/rtree.h"

class CInstance;

using CollisionSearchPairs = std::vector<std::pair<CInstance*, CInstance*>>;

// Replaces pairs with, for each query in turn, each instance the tree finds overlapping the query's box (in the
// tree's search order) that is not the query, was not itself a query earlier in the list, and shares a collision
// event with the query either way round. The searches themselves run in the tree's leaf order, a few neighbours at
// a time in one descent, which finds nodes and neighbours' records still in the cache; their answers are put back in
// the list's order, so the pairs and their order are those of searching the list front to back. The tree's branches
// are marked with the objects filed below them, so a search passes by subtrees holding no object that shares an
// event with its query's.
void CollisionPairSearch_Find(RTree& tree, std::span<CInstance* const> queries, CollisionSearchPairs& pairs);
