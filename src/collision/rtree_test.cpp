// The R-tree: its split and removal shapes, searches that agree with a plain scan through many inserts and
// removals, unfiling from an instance's own leaf that shapes the tree as searching for it does, filings kept on the
// instances that trees take over from one another, the leaf walk that meets filings in the searches' order, and the
// line walk.
#include "collision/rtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "collision/testing/collision_world.h"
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

// A leaf's instances in branch order, by their item numbers.
std::vector<int> ItemsOf(const RTree::Node* leaf) {
    std::vector<int> items;
    for (int32_t i = 0; i < leaf->count; ++i) {
        items.push_back(static_cast<int>(reinterpret_cast<int*>(leaf->items[i].instance) - g_slots));
    }
    return items;
}

// Seven 10 px squares in a row, 40 px apart. The seeds are the first and the last (the most waste); then 1 goes to
// the first group (growth differences 1440 each way for 1 and 5, the earlier wins), 5 to the second (1080 each for 2
// and 5, the second group is smaller), 2 to the first (720 each for 2 and 4, the groups alike), 4 to the second (360
// each for 3 and 4, the second smaller), and 3, which grows both alike, to the first.
TEST(RTree, SevenInsertsSplitTheRootIntoTwoLeaves) {
    RTree tree;
    for (int i = 0; i < 6; ++i) tree.Insert(Square(i * 40, 0, 10), Item(i));
    EXPECT_EQ(tree.Root()->level, 0);
    EXPECT_EQ(tree.Root()->count, 6);
    const RTree::Node* first = tree.Root();
    tree.Insert(Square(6 * 40, 0, 10), Item(6));
    const RTree::Node* root = tree.Root();
    ASSERT_EQ(root->level, 1);
    ASSERT_EQ(root->count, 2);
    EXPECT_EQ(root->items[0].child, first) << "the node split keeps the first group";
    EXPECT_EQ(ItemsOf(root->items[0].child), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ItemsOf(root->items[1].child), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(root->rects[0], (RTreeRect{0, 0, 129, 9}));
    EXPECT_EQ(root->rects[1], (RTreeRect{160, 0, 249, 9}));
}

// A room's tree is made again with the room: the blocks of the tree before serve the next one, whatever their
// size, and a tree on reused blocks files and finds as one on fresh blocks does.
TEST(RTree, TreesMadeAgainReuseTheBlocksOfTreesGone) {
    const auto fill = [](RTree& tree) {
        for (int i = 0; i < 500; ++i) tree.Insert(Square((i % 25) * 20, (i / 25) * 20, 12), Item(i));
    };
    const auto round = [&fill] {
        RTree small(8);
        RTree large(64);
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

// From the split above, leaves [0, 1, 2, 3] and [4, 5, 6]: removing 4 and then 5 leaves the second leaf with 6
// alone. The leaf leaves the root (a root of one branch then gives way to its child, the first leaf), 6 is filed again
// there after the others, and both nodes freed are handed out again before fresh ones, the last freed first.
TEST(RTree, AnUnderfullLeafIsDissolvedAndItsBranchFiledAgain) {
    for (const bool fromLeaf : {false, true}) {
        SCOPED_TRACE(fromLeaf ? "unfiled from its leaf" : "removed by search");
        RTree tree;
        for (int i = 0; i < 7; ++i) tree.Insert(Square(i * 40, 0, 10), Item(i));
        ASSERT_EQ(tree.Root()->level, 1);
        const RTree::Node* first = tree.Root()->items[0].child;
        const RTree::Node* second = tree.Root()->items[1].child;
        const RTree::Node* oldRoot = tree.Root();
        for (const int i : {4, 5}) {
            const RTreeRect filed = Square(i * 40, 0, 10);
            EXPECT_FALSE(fromLeaf ? tree.Unfile(filed, Item(i)) : tree.Remove(filed, Item(i)));
        }
        EXPECT_EQ(tree.Root(), first);
        EXPECT_EQ(tree.Root()->level, 0);
        EXPECT_EQ(ItemsOf(tree.Root()), (std::vector<int>{0, 1, 2, 3, 6}));
        EXPECT_EQ(tree.Remove(Square(0, 0, 10), Item(99)), true) << "an instance never filed is not found";
        // Two more filings split the leaf again.
        tree.Insert(Square(400, 0, 10), Item(7));
        tree.Insert(Square(440, 0, 10), Item(8));
        ASSERT_EQ(tree.Root()->level, 1);
        EXPECT_EQ(tree.Root()->items[0].child, first);
        EXPECT_EQ(tree.Root()->items[1].child, oldRoot);
        EXPECT_EQ(tree.Root(), second);
    }
}

TEST(RTree, SearchesAgreeWithAScan) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> place(0, 2000), size(1, 60), pick(0, 399);
    RTree tree(16);  // small blocks: the pool grows and reuses released nodes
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
        if (!RTreeRect_Overlap(b.rect, rect)) continue;
        if (node->level == 0) {
            out.push_back(b.instance);
        } else {
            CollectInBranchOrder(b.child, rect, out);
        }
    }
}

// Unfiling from the instance's leaf leaves the tree exactly as removing under its rectangle, and under the whole
// tree's cover when that misses, does: the same nodes, branch order and search order (depth first, in branch
// order). Some removals name a rectangle away from the filed one, and a few instances are filed twice.
TEST(RTree, UnfilingFromTheLeafShapesTheTreeAsSearchingForItDoes) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> place(0, 3000), size(4, 40), pick(0, 299), step(-12, 12);
    RTree searched(16), followed(16);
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

// Trees that keep the filings on the instances' records, against one that keeps them in a map, on the same moves of
// real instances: a tree made while another holds the records takes them over, the earlier one searches for those
// instances from then on, and a tree made after one is gone takes over what that one left. Each tree shapes as the
// map's does, answers every unfiling as it does, and once every instance is unfiled none holds anything.
TEST(RTree, TreesTakeOverTheFilingsKeptOnTheInstancesFromTreesMadeBefore) {
    CollisionWorld world{{}, false};
    const int32_t block = world.AddObject(kBox32, true);
    world.World().Link();
    std::vector<CInstance*> instances;
    for (int i = 0; i < 200; ++i) instances.push_back(Command_CreateInstance(block, 0, 0));
    std::mt19937 random(29);
    std::uniform_int_distribution<int32_t> place(0, 2000), size(4, 40), pick(0, 199), step(-12, 12);
    RTree mapped(16), first(16, RTree::Filings::OnInstances);
    auto later = std::make_unique<RTree>(16, RTree::Filings::OnInstances);
    auto laterMapped = std::make_unique<RTree>(16);
    std::vector<std::vector<RTreeRect>> filed(200), filedLater(200);
    const auto round = [&](RTree& tree, RTree& reference, std::vector<std::vector<RTreeRect>>& rects, int n) {
        const int i = pick(random);
        CInstance* instance = instances[static_cast<size_t>(i)];
        std::vector<RTreeRect> fresh;
        if (!rects[i].empty()) {
            const RTreeRect old = rects[i].back();
            rects[i].pop_back();
            const bool missing = reference.Unfile(old, instance);
            ASSERT_EQ(tree.Unfile(old, instance), missing) << "round " << n;
            ASSERT_FALSE(missing) << "round " << n;
            if (n % 5 != 0) fresh.push_back(Square(old.minX + step(random), old.minY + step(random), size(random)));
        } else {
            fresh.push_back(Square(place(random), place(random), size(random)));
            if (n % 40 == 0) fresh.push_back(Square(place(random), place(random), size(random)));
        }
        for (const RTreeRect& rect : fresh) {
            tree.Insert(rect, instance);
            reference.Insert(rect, instance);
            rects[i].push_back(rect);
        }
    };
    const auto empty = [&](RTree& tree, RTree& reference, std::vector<std::vector<RTreeRect>>& rects) {
        for (size_t i = 0; i < rects.size(); ++i) {
            for (; !rects[i].empty(); rects[i].pop_back()) {
                ASSERT_FALSE(reference.Unfile(rects[i].back(), instances[i]));
                ASSERT_FALSE(tree.Unfile(rects[i].back(), instances[i])) << "instance " << i;
            }
            ASSERT_TRUE(tree.Unfile(Square(0, 0, 2000), instances[i])) << "instance " << i << " is filed nowhere";
        }
        ASSERT_EQ(tree.Root()->count, 0);
    };
    for (int n = 0; n < 12000; ++n) {
        round(first, mapped, filed, n);
        // The later tree files and moves some of the same instances meanwhile. Now and then it is made again, the
        // one before emptied first or gone with its filings.
        if (n % 2 == 0) round(*later, *laterMapped, filedLater, n);
        if (n % 3000 == 2999) {
            ExpectSameShape(later->Root(), laterMapped->Root(), n);
            if (n % 6000 == 2999) empty(*later, *laterMapped, filedLater);
            later = std::make_unique<RTree>(16, RTree::Filings::OnInstances);
            laterMapped = std::make_unique<RTree>(16);
            filedLater.assign(200, {});
        }
        if (n % 250 == 0) {
            ExpectSameShape(first.Root(), mapped.Root(), n);
            ExpectSameShape(later->Root(), laterMapped->Root(), n);
        }
    }
    ExpectSameShape(first.Root(), mapped.Root(), -1);
    empty(first, mapped, filed);
}

// The leaf walk meets every filing with its box, and in the order searches meet them: what a search over any rect
// visits is what the walk meets overlapping it, in the walk's order, through moves and for an instance filed twice.
TEST(RTree, TheLeafWalkMeetsTheFilingsInTheOrderSearchesDo) {
    std::mt19937 random(23);
    std::uniform_int_distribution<int32_t> place(0, 600), size(4, 40), drift(-12, 12);
    RTree tree;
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
            tree.Unfile(before, Item(i));
            tree.Insert(filed[static_cast<size_t>(i)], Item(i));
        }
        std::vector<std::pair<CInstance*, RTreeRect>> walk;
        tree.ForEachFiled([&](CInstance* instance, const RTreeRect& box) { walk.emplace_back(instance, box); });
        ASSERT_EQ(walk.size(), 301u) << "round " << round;
        for (const auto& [instance, box] : walk) {
            ASSERT_EQ(box, filed[static_cast<size_t>(reinterpret_cast<int*>(instance) - g_slots)]);
        }
        for (int search = 0; search < 10; ++search) {
            const RTreeRect rect = Square(place(random), place(random), search == 0 ? 600 : size(random) * 2);
            std::vector<CInstance*> met;
            for (const auto& [instance, box] : walk) {
                if (RTreeRect_Overlap(box, rect)) met.push_back(instance);
            }
            ASSERT_EQ(VisitOrder(tree, rect), met) << "round " << round << ", search " << search;
            visits += met.size();
        }
    }
    EXPECT_GT(visits, 5000u) << "the searches find enough to tell orders apart";
}

// The line walk over one filing: it skips a rectangle the line passes beside, judging where the line enters and
// leaves the rectangle's columns by the slope (dy + 1) / (dx + 1), and walks either way along the line alike.
TEST(RTree, TheLineWalkVisitsWhatTheLineMayCross) {
    struct Case {
        RTreeRect rect;
        int32_t x1, y1, x2, y2;
        bool crosses;
    };
    const RTreeRect square = {10, 10, 19, 19};
    const Case cases[] = {
        {square, 0, 0, 30, 30, true},
        {square, 30, 30, 0, 0, true},            // the same line the other way
        {square, 0, 30, 30, 0, true},            // rising: enters at y 20.65, leaves at 10.29
        {square, 0, 30, 30, 30, false},          // below
        {square, 0, 0, 5, 5, false},             // ends before the rectangle's columns
        {square, 15, 0, 15, 30, true},           // upright through it
        {square, 25, 0, 25, 30, false},          // upright beside it
        {{10, 3, 19, 19}, 0, 0, 30, 4, false},   // above the corner: y 1.61 to 2.22 across its columns
        {{10, 3, 19, 19}, 0, 0, 30, 6, true},    // through the corner: 2.26 to 3.52
    };
    for (const Case& c : cases) {
        RTree tree;
        tree.Insert(c.rect, Item(0));
        int32_t visits = 0;
        const int32_t hits = tree.SearchLine(c.x1, c.y1, c.x2, c.y2, [&](CInstance*) { return ++visits, true; });
        EXPECT_EQ(hits, c.crosses ? 1 : 0) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        EXPECT_EQ(visits, hits);
    }
    // Over many filings it meets those it visits in the order a search does, and stops when told.
    RTree tree;
    for (int i = 0; i < 100; ++i) tree.Insert(Square((i % 10) * 30, (i / 10) * 30, 20), Item(i));
    std::vector<CInstance*> walked;
    tree.SearchLine(0, 0, 299, 299, [&](CInstance* instance) { return walked.push_back(instance), true; });
    std::vector<CInstance*> searched = VisitOrder(tree, {0, 0, 299, 299});
    std::erase_if(searched, [&](CInstance* i) { return std::find(walked.begin(), walked.end(), i) == walked.end(); });
    EXPECT_EQ(walked, searched);
    EXPECT_GE(walked.size(), 10u);
    EXPECT_LT(walked.size(), 40u);
    int32_t visits = 0;
    EXPECT_EQ(tree.SearchLine(0, 0, 299, 299, [&](CInstance*) { return ++visits < 3; }), 3);
}

TEST(RTree, ASearchStopsWhenTheVisitorSaysSo) {
    RTree tree;
    for (int i = 0; i < 20; ++i) tree.Insert(Square(i, i, 5), Item(i));
    int32_t hits = 0, visits = 0;
    EXPECT_FALSE(tree.Search({0, 0, 100, 100}, hits, [&](CInstance*) { return ++visits < 3; }));
    EXPECT_EQ(visits, 3);
}

}  // namespace rtree_test
