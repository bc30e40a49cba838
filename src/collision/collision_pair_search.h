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
// event with the query either way round. The tree is walked once in leaf order, which is the order searches meet
// filings in, and the filings of the kinds many queries want, but for the queries listed before all of those, are put
// in a grid built for the pass: such a query reads the cells its box covers and sorts what it keeps by the walk's
// order, while a query of a kind few want searches the tree. The queries are taken in the walk's order, which finds
// the grid's cells still in the cache, and their answers put back in the list's order, so the pairs and their order
// are those of searching the list front to back.
void CollisionPairSearch_Find(const RTree& tree, std::span<CInstance* const> queries, CollisionSearchPairs& pairs);
