// The R-tree: its split and removal shapes, searches that agree with a plain scan through many inserts, moves and
// removals, unfiling from an instance's own leaf that shapes the tree as searching for it does, and fat boxes:
// moves within them leave the tree's shape alone while searches still answer by the exact boxes, and moves a little
// beyond them keep the instance in its leaf.
#include "collision/rtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "core/huge_pages.h"

namespace rtree_test {

// Stand-ins for instances: the tree only keeps and compares the pointers.
int g_slots[512];
CInstance* Item(int i) { return reinterpret_cast<CInstance*>(&g_slots[i]); }

// The instances a search visits, in the order it visits them.
std::vector<CInstance*> VisitOrder(const RTree& tree, const RTreeRect& rect) {
    std::vector<CInstance*> order;
    int32_t hits = 0;
    tree.Search(rect, hits, [&](CInstance* instance) {
        order.push_back(instance);
        return true;
    });
    EXPECT_EQ(hits, static_cast<int32_t>(order.size()));
    return order;
}

std::set<CInstance*> Found(const RTree& tree, const RTreeRect& rect) {
    const std::vector<CInstance*> order = VisitOrder(tree, rect);
    return {order.begin(), order.end()};
}

RTreeRect Square(int32_t x, int32_t y, int32_t size) { return {x, y, x + size - 1, y + size - 1}; }

TEST(RTree, SevenInsertsSplitTheRootIntoTwoLeaves) {
    RTree tree;
    for (int i = 0; i < 6; ++i) tree.Insert(Square(i * 40, 0, 10), Item(i));
    EXPECT_EQ(tree.Root()->level, 0);
    EXPECT_EQ(tree.Root()->count, 6);
    tree.Insert(Square(6 * 40, 0, 10), Item(6));
    const RTree::Node* root = tree.Root();
    ASSERT_EQ(root->level, 1);
    ASSERT_EQ(root->count, 2);
    int32_t total = 0;
    for (int i = 0; i < 2; ++i) {
        const RTree::Node* leaf = root->items[i].child;
        EXPECT_EQ(leaf->level, 0);
        EXPECT_GE(leaf->count, RTree::kMinBranches);
        total += leaf->count;
    }
    EXPECT_EQ(total, 7);
    // The seeds are the two rectangles farthest apart: the first and the last go to different leaves.
    const auto holds = [](const RTree::Node* leaf, CInstance* item) {
        return std::any_of(leaf->items, leaf->items + leaf->count,
                           [item](const RTree::Node::Item& b) { return b.instance == item; });
    };
    EXPECT_TRUE(holds(root->items[0].child, Item(0)));
    EXPECT_TRUE(holds(root->items[1].child, Item(6)));
}

// A room's tree is made again with the room: the blocks of the tree before serve the next one, whatever their
// size, and a tree on reused blocks files and finds as one on fresh blocks does.
TEST(RTree, TreesMadeAgainReuseTheBlocksOfTreesGone) {
    const auto fill = [](RTree& tree) {
        for (int i = 0; i < 500; ++i) tree.Insert(Square((i % 25) * 20, (i / 25) * 20, 12), Item(i));
    };
    const auto round = [&fill] {
        RTree small(0, 8);
        RTree large(4, 64);
        fill(small);
        fill(large);
        EXPECT_EQ(Found(small, Square(0, 0, 30)), Found(large, Square(0, 0, 30)));
        EXPECT_EQ(Found(small, Square(0, 0, 30)).size(), 4u);
    };
    round();
    const size_t regions = HugePages_RegionBytes();
    for (int i = 0; i < 20; ++i) round();
    EXPECT_EQ(HugePages_RegionBytes(), regions);
}

TEST(RTree, AnUnderfullLeafIsDissolvedAndItsBranchFiledAgain) {
    RTree tree;
    for (int i = 0; i < 7; ++i) tree.Insert(Square(i * 40, 0, 10), Item(i));
    ASSERT_EQ(tree.Root()->level, 1);
    const RTree::Node* first = tree.Root()->items[0].child;
    std::vector<CInstance*> inFirst;
    for (int32_t i = 0; i < first->count; ++i) inFirst.push_back(first->items[i].instance);
    // Empty the first leaf down to one branch.
    for (size_t i = 0; i + 1 < inFirst.size(); ++i) {
        const int index = static_cast<int>(reinterpret_cast<int*>(inFirst[i]) - g_slots);
        EXPECT_FALSE(tree.Remove(Square(index * 40, 0, 10), inFirst[i]));
    }
    // The survivor joined the other leaf, which is the whole tree again.
    EXPECT_EQ(tree.Root()->level, 0);
    EXPECT_EQ(tree.Root()->count, 7 - static_cast<int32_t>(inFirst.size()) + 1);
    EXPECT_EQ(Found(tree, {-1000, -1000, 1000, 1000}).count(inFirst.back()), 1u);
    EXPECT_TRUE(tree.Remove(Square(0, 0, 10), Item(99))) << "an instance never filed is not found";
}

TEST(RTree, SearchesAgreeWithAScan) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> place(0, 2000), size(1, 60), pick(0, 399);
    RTree tree(0, 16);  // no margin, small blocks: the pool grows and reuses released nodes
    std::vector<std::optional<RTreeRect>> filed(400);
    for (int round = 0; round < 6000; ++round) {
        const int i = pick(random);
        if (filed[i]) {
            ASSERT_FALSE(tree.Remove(*filed[i], Item(i))) << "round " << round;
            filed[i].reset();
        }
        if (round % 3 != 0) {
            filed[i] = Square(place(random), place(random), size(random));
            tree.Insert(*filed[i], Item(i));
        }
        if (round % 100 == 0) {
            const RTreeRect query = Square(place(random), place(random), 300);
            std::set<CInstance*> expected;
            for (int j = 0; j < 400; ++j) {
                if (filed[j] && RTreeRect_Overlap(*filed[j], query)) expected.insert(Item(j));
            }
            ASSERT_EQ(Found(tree, query), expected) << "round " << round;
        }
    }
}

// Node by node: levels, counts, rectangles and instances in branch order.
void ExpectSameShape(const RTree::Node* a, const RTree::Node* b, int round) {
    ASSERT_EQ(a->level, b->level) << "round " << round;
    ASSERT_EQ(a->count, b->count) << "round " << round;
    for (int32_t i = 0; i < a->count; ++i) {
        ASSERT_TRUE(a->rects[i] == b->rects[i]) << "round " << round;
        if (a->level == 0) {
            ASSERT_EQ(a->items[i].instance, b->items[i].instance) << "round " << round;
        } else {
            ExpectSameShape(a->items[i].child, b->items[i].child, round);
        }
    }
}

// What a search visits: every overlapping branch, depth first, in branch order.
void CollectInBranchOrder(const RTree::Node* node, const RTreeRect& rect, std::vector<CInstance*>& out) {
    for (int32_t i = 0; i < node->count; ++i) {
        const RTree::Branch b = node->At(i);
        if (!RTreeRect_Overlap(node->level == 0 ? b.exact : b.rect, rect)) continue;
        if (node->level == 0) {
            out.push_back(b.instance);
        } else {
            CollectInBranchOrder(b.child, rect, out);
        }
    }
}

// Unfiling from the instance's leaf leaves the tree exactly as removing under its rectangle, and under the whole
// tree's cover when that misses, does: the same nodes, branch order and search order (depth first, in branch
// order). Some removals name a rectangle away from the filed one, some follow a move, and a few instances are filed
// twice.
TEST(RTree, UnfilingFromTheLeafShapesTheTreeAsSearchingForItDoes) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> place(0, 3000), size(4, 40), pick(0, 299), step(-12, 12);
    RTree searched(0, 16), followed(0, 16);
    std::vector<std::vector<RTreeRect>> filed(300);
    const auto removeBySearch = [&](const RTreeRect& rect, CInstance* item) {
        RTreeRect cover;
        if (searched.Remove(rect, item) && searched.RootCover(cover)) searched.Remove(cover, item);
    };
    for (int round = 0; round < 20000; ++round) {
        const int i = pick(random);
        CInstance* item = Item(i);
        std::vector<RTreeRect> fresh;
        if (!filed[i].empty()) {
            if (round % 3 == 0 && filed[i].size() == 1) {
                // Moved first, both trees alike: a move past the fat box may leave covers wider than their branches
                // for the removal to meet.
                const RTreeRect from = filed[i].back();
                filed[i].back() = Square(from.minX + step(random), from.minY + step(random), size(random));
                searched.Move(from, filed[i].back(), item);
                followed.Move(from, filed[i].back(), item);
            }
            const RTreeRect old = filed[i].back();
            filed[i].pop_back();
            const RTreeRect named = round % 7 == 0 ? Square(place(random), place(random), 5) : old;
            removeBySearch(named, item);
            EXPECT_FALSE(followed.Unfile(named, item)) << "round " << round;
            // Mostly a move; sometimes the instance (or its second copy) leaves.
            if (round % 5 != 0) {
                fresh.push_back(Square(old.minX + step(random), old.minY + step(random), size(random)));
            }
        } else {
            fresh.push_back(Square(place(random), place(random), size(random)));
            if (round % 50 == 0) fresh.push_back(Square(place(random), place(random), size(random)));
        }
        for (const RTreeRect& rect : fresh) {
            searched.Insert(rect, item);
            followed.Insert(rect, item);
            filed[i].push_back(rect);
        }
        if (round % 250 == 0) {
            ExpectSameShape(searched.Root(), followed.Root(), round);
            const RTreeRect query = Square(place(random), place(random), 400);
            std::vector<CInstance*> inBranchOrder;
            CollectInBranchOrder(searched.Root(), query, inBranchOrder);
            ASSERT_EQ(VisitOrder(searched, query), inBranchOrder) << "round " << round;
            ASSERT_EQ(VisitOrder(followed, query), inBranchOrder) << "round " << round;
        }
    }
    EXPECT_TRUE(followed.Unfile(Square(0, 0, 10), Item(299 + 1))) << "an instance never filed is not found";
}

std::vector<RTreeRect> Leaves(const RTree::Node* node) {
    std::vector<RTreeRect> rects;
    for (int32_t i = 0; i < node->count; ++i) {
        if (node->level == 0) {
            rects.push_back(node->rects[i]);
        } else {
            const std::vector<RTreeRect> below = Leaves(node->items[i].child);
            rects.insert(rects.end(), below.begin(), below.end());
        }
    }
    return rects;
}

bool SameRects(const std::vector<RTreeRect>& a, const std::vector<RTreeRect>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Units drifting a few pixels a move, some jumping far: every search finds exactly the instances whose box (not fat
// box) overlaps it, each once, and a second tree driven the same way visits them in the same order.
TEST(RTree, FatBoxesAnswerSearchesByTheExactBoxes) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> place(0, 2000), pick(0, 199), drift(-3, 3), query(0, 2000);
    RTree tree(8, 16), twin(8, 16);
    std::vector<std::optional<RTreeRect>> filed(200);
    int32_t refiled = 0, moves = 0;
    for (int round = 0; round < 20000; ++round) {
        const int i = pick(random);
        if (!filed[i]) {
            filed[i] = Square(place(random), place(random), 16);
            tree.Insert(*filed[i], Item(i));
            twin.Insert(*filed[i], Item(i));
        } else if (round % 97 == 0) {
            ASSERT_FALSE(tree.Unfile(*filed[i], Item(i))) << "round " << round;
            twin.Unfile(*filed[i], Item(i));
            filed[i].reset();
        } else {
            const RTreeRect before = *filed[i];
            filed[i] = round % 31 == 0 ? Square(place(random), place(random), 16)
                                       : Square(before.minX + drift(random), before.minY + drift(random), 16);
            ++moves;
            refiled += tree.Move(before, *filed[i], Item(i)) ? 1 : 0;
            twin.Move(before, *filed[i], Item(i));
        }
        if (round % 50 == 0) {
            const RTreeRect rect = Square(query(random), query(random), 1 + round % 200);
            std::set<CInstance*> expected;
            for (int j = 0; j < 200; ++j) {
                if (filed[j] && RTreeRect_Overlap(*filed[j], rect)) expected.insert(Item(j));
            }
            const std::vector<CInstance*> order = VisitOrder(tree, rect);
            ASSERT_EQ(std::set<CInstance*>(order.begin(), order.end()), expected) << "round " << round;
            ASSERT_EQ(order.size(), expected.size()) << "round " << round << ": an instance visited twice";
            ASSERT_EQ(VisitOrder(twin, rect), order) << "round " << round;
        }
    }
    EXPECT_LT(refiled * 2, moves) << "most drifts stay within the fat box";
}

TEST(RTree, AMoveWithinTheFatBoxChangesOnlyTheExactBox) {
    RTree tree(8);
    for (int i = 0; i < 20; ++i) tree.Insert(Square(i * 50, 0, 16), Item(i));
    const std::vector<RTreeRect> shape = Leaves(tree.Root());
    EXPECT_FALSE(tree.Move(Square(100, 0, 16), Square(108, -8, 16), Item(2))) << "moved by the margin exactly";
    EXPECT_TRUE(SameRects(Leaves(tree.Root()), shape));
    EXPECT_EQ(Found(tree, Square(100, 0, 4)), std::set<CInstance*>{}) << "the old place is only in the fat box";
    EXPECT_EQ(Found(tree, Square(120, -8, 4)), std::set<CInstance*>{Item(2)});

    EXPECT_TRUE(tree.Move(Square(108, -8, 16), Square(109, -8, 16), Item(2))) << "one pixel past the fat box";
    EXPECT_FALSE(SameRects(Leaves(tree.Root()), shape));
    EXPECT_EQ(Found(tree, Square(124, 7, 1)), std::set<CInstance*>{Item(2)});
    EXPECT_EQ(Found(tree, Square(108, -8, 1)), std::set<CInstance*>{});

    // Boxes at the ends of the coordinate range grow without wrapping around.
    const RTreeRect far = {INT32_MAX - 4, INT32_MIN, INT32_MAX, INT32_MIN + 4};
    tree.Insert(far, Item(30));
    EXPECT_EQ(Found(tree, {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}), std::set<CInstance*>{Item(30)});
    EXPECT_EQ(Found(tree, Square(0, 0, 10)), std::set<CInstance*>{Item(0)});
    EXPECT_FALSE(tree.Move(far, far, Item(30)));
}

// The leaf that holds the instance, null when none does.
const RTree::Node* LeafOf(const RTree::Node* node, CInstance* instance) {
    for (int32_t i = 0; i < node->count; ++i) {
        if (node->level == 0) {
            if (node->items[i].instance == instance) return node;
        } else if (const RTree::Node* leaf = LeafOf(node->items[i].child, instance)) {
            return leaf;
        }
    }
    return nullptr;
}

// Whether every inner branch's rectangle holds all the rectangles of its child.
bool CoversHold(const RTree::Node* node) {
    if (node->level == 0) return true;
    for (int32_t i = 0; i < node->count; ++i) {
        const RTree::Node* child = node->items[i].child;
        for (int32_t j = 0; j < child->count; ++j) {
            const RTreeRect& inner = child->rects[j];
            const RTreeRect& cover = node->rects[i];
            if (inner.minX < cover.minX || inner.minY < cover.minY || inner.maxX > cover.maxX ||
                inner.maxY > cover.maxY) {
                return false;
            }
        }
        if (!CoversHold(child)) return false;
    }
    return true;
}

// Two groups of four far apart, one leaf each. A unit that leaves its fat box but stays among its neighbours keeps
// its leaf under a new fat box, the covers above grown to hold it; one that leaves them is filed again elsewhere.
TEST(RTree, AMovePastTheFatBoxKeepsTheLeafWhileTheUnitStaysAmongItsNeighbours) {
    struct Case {
        int32_t x, y;
        bool sameLeaf;
    };
    const Case cases[] = {
        {-10, 0, true},    // a little past the fat box to the left
        {-4, -30, true},   // past it upwards, the leaf's cover grown to three fat boxes' height
        {990, 20, false},  // among the other group
        {1050, 40, false},
    };
    for (const Case& c : cases) {
        RTree tree(8);
        for (int i = 0; i < 8; ++i) tree.Insert(Square((i / 4) * 1000 + (i % 2) * 20, (i % 4) / 2 * 20, 16), Item(i));
        const RTree::Node* leaf = LeafOf(tree.Root(), Item(0));
        ASSERT_NE(leaf, nullptr);
        ASSERT_EQ(leaf, LeafOf(tree.Root(), Item(3))) << "a group fills one leaf";
        ASSERT_EQ(leaf->items[0].instance, Item(0));
        ASSERT_NE(leaf, LeafOf(tree.Root(), Item(4)));

        const RTreeRect now = Square(c.x, c.y, 16);
        EXPECT_TRUE(tree.Move(Square(0, 0, 16), now, Item(0))) << c.x << "," << c.y;
        EXPECT_EQ(LeafOf(tree.Root(), Item(0)) == leaf, c.sameLeaf) << c.x << "," << c.y;
        // Filed again from the root it would come last in whatever leaf took it.
        EXPECT_EQ(leaf->items[0].instance == Item(0), c.sameLeaf) << c.x << "," << c.y << ": its place in the leaf";
        EXPECT_TRUE(CoversHold(tree.Root())) << c.x << "," << c.y;
        EXPECT_EQ(Found(tree, Square(c.x, c.y, 1)), std::set<CInstance*>{Item(0)}) << c.x << "," << c.y;
        EXPECT_EQ(Found(tree, Square(15, 15, 1)), std::set<CInstance*>{}) << c.x << "," << c.y;
        // Moved back within the new fat box, only the exact box changes.
        EXPECT_FALSE(tree.Move(now, Square(c.x + 8, c.y, 16), Item(0))) << c.x << "," << c.y;
    }
}

// The leaf walk meets every filing with its exact box, and in the order searches meet them: what a search over any
// rect visits is what the walk meets overlapping it, in the walk's order, through moves within and beyond the fat
// boxes and for an instance filed twice.
TEST(RTree, TheLeafWalkMeetsTheFilingsInTheOrderSearchesDo) {
    std::mt19937 random(23);
    std::uniform_int_distribution<int32_t> place(0, 600), size(4, 40), drift(-12, 12);
    RTree tree(8);
    std::vector<RTreeRect> filed;
    for (int i = 0; i < 300; ++i) {
        filed.push_back(Square(place(random), place(random), size(random)));
        tree.Insert(filed.back(), Item(i));
    }
    tree.Insert(filed[3], Item(3));  // filed twice: met twice by the walk and by every search over it
    size_t visits = 0;
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 300; ++i) {
            if (i == 3) continue;
            const RTreeRect before = filed[static_cast<size_t>(i)];
            filed[static_cast<size_t>(i)] = Square(before.minX + drift(random), before.minY + drift(random), size(random));
            tree.Move(before, filed[static_cast<size_t>(i)], Item(i));
        }
        std::vector<std::pair<CInstance*, RTreeRect>> walk;
        tree.ForEachFiled([&](CInstance* instance, const RTreeRect& exact) { walk.emplace_back(instance, exact); });
        ASSERT_EQ(walk.size(), 301u) << "round " << round;
        for (const auto& [instance, exact] : walk) {
            ASSERT_EQ(exact, filed[static_cast<size_t>(reinterpret_cast<int*>(instance) - g_slots)]);
        }
        for (int search = 0; search < 10; ++search) {
            const RTreeRect rect = Square(place(random), place(random), search == 0 ? 600 : size(random) * 2);
            std::vector<CInstance*> met;
            for (const auto& [instance, exact] : walk) {
                if (RTreeRect_Overlap(exact, rect)) met.push_back(instance);
            }
            ASSERT_EQ(VisitOrder(tree, rect), met) << "round " << round << ", search " << search;
            visits += met.size();
        }
    }
    EXPECT_GT(visits, 5000u) << "the searches find enough to tell orders apart";
}

TEST(RTree, ASearchStopsWhenTheVisitorSaysSo) {
    RTree tree;
    for (int i = 0; i < 20; ++i) tree.Insert(Square(i, i, 5), Item(i));
    int32_t hits = 0, visits = 0;
    EXPECT_FALSE(tree.Search({0, 0, 100, 100}, hits, [&](CInstance*) { return ++visits < 3; }));
    EXPECT_EQ(visits, 3);
}

}  // namespace rtree_test
