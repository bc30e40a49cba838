// RTree: the spatial index of instances, an R-tree of their bounding boxes with at most 6 and at least 2 branches a
// node and Guttman's quadratic split. The order in which searches visit instances follows from the insert, split
// and removal rules and from the sequence of filings, so the same run always visits in the same order.
// An instance is filed under its box grown by the tree's margin (its fat box) and keeps its exact box beside it:
// the tree's shape follows the fat boxes, searches answer by the exact ones, and an instance that moves within its
// fat box is not filed again (units moving a few pixels a step leave the tree's shape alone for several steps).
// One that leaves it stays in its leaf under a new fat box while the leaf's cover, grown to hold that, stays within a
// few fat boxes: only a unit that leaves its neighbours is taken out and filed again from the root.
// Nodes come from a pool of blocks on huge pages that reuses released nodes, and a tree that is gone leaves its
// blocks to the next: filing and unfiling do not allocate per node.
// Each node knows its parent and the tree knows the leaf of every instance filed once, so unfiling a moved instance
// starts at its leaf instead of searching from the root; what it changes on the way up is what the search would.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "collision/instance_map.h"

class CInstance;

// Inclusive on all four sides.
struct RTreeRect {
    int32_t minX, minY, maxX, maxY;
    bool operator==(const RTreeRect&) const = default;
};

inline bool RTreeRect_Overlap(const RTreeRect& a, const RTreeRect& b) {
    return a.maxX >= b.minX && b.maxX >= a.minX && a.maxY >= b.minY && b.maxY >= a.minY;
}

class RTree {
public:
    static constexpr int32_t kMaxBranches = 6;
    static constexpr int32_t kMinBranches = 2;

    struct Node;
    // A rectangle and either the child node (inner nodes) or the instance (leaves); the node's level tells which.
    // In a leaf, rect is the instance's fat box and exact its box, which lies inside rect; inner branches leave
    // exact unused. Branches are handed around as Branch values and stored in the node's arrays.
    struct Branch {
        RTreeRect rect;
        RTreeRect exact;
        union {
            Node* child;
            CInstance* instance;
        };
        static Branch Inner(const RTreeRect& rect, Node* child) {
            Branch b{rect, rect, {}};
            b.child = child;
            return b;
        }
        static Branch Leaf(const RTreeRect& fat, const RTreeRect& exact, CInstance* instance) {
            Branch b{fat, exact, {}};
            b.instance = instance;
            return b;
        }
    };
    // The branches are kept as parallel arrays rather than as Branch records: a search tests only one kind of
    // rectangle of a node (the covers in inner nodes, the exact boxes in leaves), and these then lie side by side in
    // two cache lines, the header and the children in a third, instead of spread over the whole node.
    struct alignas(64) Node {
        int32_t count;
        int32_t level;  // 0 for a leaf
        Node* parent;   // null for the root
        union Item {
            Node* child;
            CInstance* instance;
        } items[kMaxBranches];
        RTreeRect rects[kMaxBranches];
        RTreeRect exact[kMaxBranches];  // leaves only
        // In an inner node, at least every kind filed below each branch: what MarkKinds last found, and all bits
        // for a branch put in or grown since, so a search never skips what it wants. In a leaf, each filing's mark
        // (all bits until MarkKinds marks it): its kind is RTree::KindOfMark of it.
        uint64_t kinds[kMaxBranches];

        Branch At(int32_t i) const {
            Branch b{rects[i], exact[i], {}};
            b.child = items[i].child;
            return b;
        }
        void Put(int32_t i, const Branch& b) {
            rects[i] = b.rect;
            exact[i] = b.exact;
            items[i].child = b.child;
            kinds[i] = ~uint64_t{0};
        }
        // Branch i leaves; the last branch takes its place with its kinds.
        void Drop(int32_t i) {
            const uint64_t moved = kinds[--count];
            Put(i, At(count));
            kinds[i] = moved;
        }
    };
    // Boxes are filed grown by margin pixels on every side; nodes are allocated blockSize at a time.
    explicit RTree(int32_t margin = 0, int32_t blockSize = 1024);
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;
    ~RTree();

    void Insert(const RTreeRect& rect, CInstance* instance);
    // Unfiles the instance from a leaf reached through branches that overlap rect. Answers true when it was not
    // found (nothing changed).
    bool Remove(const RTreeRect& rect, CInstance* instance);
    // Unfiles the instance wherever it is filed, as Remove(rect) followed, when that finds nothing, by Remove under
    // the cover of the whole tree. Answers true when it was not filed.
    bool Unfile(const RTreeRect& rect, CInstance* instance);
    // The instance filed under before now has the box now: when now lies within its fat box only its exact box
    // changes; otherwise it takes a new fat box in its leaf when WidenLeafFor allows, else it is unfiled as
    // Unfile(before) does and filed again. Answers whether its fat box changed.
    bool Move(const RTreeRect& before, const RTreeRect& now, CInstance* instance);
    // Calls visit(instance) for every filed instance whose exact box overlaps rect, counting each in hits; visit
    // stops the search by answering false, and Search then answers false.
    template <typename Visit>
    bool Search(const RTreeRect& rect, int32_t& hits, Visit&& visit) const {
        return SearchNode(m_root, rect, hits, visit);
    }
    // Rectangles searched for together, at most kMaxGroup: visit(i, instance, mark) is called for every filed
    // instance whose exact box overlaps rects[i], with the mark MarkKinds gave it, for each i in the order
    // Search(rects[i]) visits them (the calls for different i interleave). One descent serves the whole group, so rectangles close together share the nodes they
    // read and the tests of their covers.
    // Each member i meets only filings whose kinds share a bit with wants[i]: a subtree that MarkKinds found holding
    // none of the kinds a member wants is not entered for it (a branch put in or grown since counts as holding all).
    static constexpr int32_t kMaxGroup = 32;
    template <typename Visit>
    void SearchGroup(std::span<const RTreeRect> rects, std::span<const uint64_t> wants, Visit&& visit) const;
    // Calls visit(instance) for every filing, leaf by leaf depth first: instances met one after another lie close
    // together, so work done for each in this order finds the tree and its neighbours still in the cache.
    template <typename Visit>
    void ForEachFiled(Visit&& visit) const {
        VisitLeaves(m_root, visit);
    }
    // Marks every filing with markOf(instance), a 64-bit value kept beside it in its leaf, and every inner branch
    // with the kinds below it: the union of its filings' KindOfMark. SearchGroup then skips what its members do not
    // want and hands each filing found its mark. An instance whose mark changes counts by its new mark once marked
    // again. Calls visit(instance, mark, leaf) for every filing in ForEachFiled's order. The filings are marked leaf by
    // leaf, and those of the leaves a few ahead are first handed to fetch(instance): markOf may read what the
    // tree does not hold (an instance's record), and marking many need not wait on each.
    template <typename MarkOf, typename Fetch, typename Visit>
    void MarkKinds(MarkOf&& markOf, Fetch&& fetch, Visit&& visit);
    // The kind of a filing's mark: the bit its low six bits name, or every bit for the mark of all bits, which a
    // filing not marked since it was put in its leaf has.
    static uint64_t KindOfMark(uint64_t mark) {
        return mark == ~uint64_t{0} ? mark : uint64_t{1} << (mark & 63u);
    }
    // Start loading what a Move of the instance reads, so that moving many instances one after another need not
    // wait on each: FetchFiling where the tree keeps the instance's leaf, and some steps later, once that has
    // arrived, FetchLeaf the leaf itself.
    void FetchFiling(const CInstance* instance) const { m_filings.Fetch(instance); }
    void FetchLeaf(const CInstance* instance) const;
    // Starts loading the whole node.
    static void FetchNode(const Node* node);
    // The cover of the root's branches; false for an empty tree.
    bool RootCover(RTreeRect& cover) const;
    const Node* Root() const { return m_root; }

private:
    template <typename Visit>
    static bool SearchNode(const Node* node, const RTreeRect& rect, int32_t& hits, Visit& visit);
    template <typename Visit>
    static void VisitLeaves(const Node* node, Visit& visit);
    // Starts loading what marking reads and writes of a leaf: its header, its filings and their marks.
    static void FetchForMarking(const Node* leaf);
    // Appends the leaves below node to m_leaves in depth-first order and clears the kinds of the inner branches.
    void CollectLeaves(Node* node);
    // The leaf's filings now hold the kinds all: every branch above it takes them in.
    static void AddKindsAbove(Node* leaf, uint64_t all);
    // A group's rectangles side by side, each bound tested for four members at a time, and their cover. The
    // places after the last member up to the next multiple of four are filled too, so every four read are set.
    // The members' wants, each different one once with the members that want it: members of a group are mostly of
    // one or two kinds.
    struct RectGroup {
        int32_t count;
        RTreeRect cover;
        int32_t wantCount;
        uint64_t wants[kMaxGroup];
        uint32_t wanting[kMaxGroup];
        alignas(16) int32_t minX[kMaxGroup];
        alignas(16) int32_t minY[kMaxGroup];
        alignas(16) int32_t maxX[kMaxGroup];
        alignas(16) int32_t maxY[kMaxGroup];
    };
    // Which of the members want one of the kinds, one bit each.
    static uint32_t GroupWanting(const RectGroup& group, uint64_t kinds);
    // Which of the members overlap box, one bit each.
    static uint32_t GroupOverlap(const RectGroup& group, uint32_t members, const RTreeRect& box);
    template <typename Visit>
    static void SearchGroupNode(const Node* node, const RectGroup& group, uint32_t members, Visit& visit);
    // Which branches of the node overlap rect, one bit each in branch order: the tests are made without a jump each,
    // and the branches are then visited in the order one test after another would visit them. A leaf's branches
    // are tested by their exact boxes.
    static uint32_t OverlapMask(const Node* node, const RTreeRect& rect);

    Node* AllocNode();
    void FreeNode(Node* node);
    bool InsertRec(const Branch& branch, Node* node, Node** newNode, int32_t level);
    void InsertAtLevel(const Branch& branch, int32_t level);
    bool AddBranch(const Branch& branch, Node* node, Node** newNode);
    // Whether the leaf can take fat in place of one of its filings' fat box: its cover holds fat, or grown to hold it
    // stays small, and is then grown on the way up as far as the covers above miss fat.
    static bool WidenLeafFor(Node* leaf, const RTreeRect& fat);
    // Records that the branch now sits in node: its child's parent, or its instance's leaf.
    void Adopt(const Branch& branch, Node* node);
    // The instance left a leaf.
    void Forget(CInstance* instance);
    void SplitNode(Node* node, const Branch& branch, Node** newNode);
    bool RemoveRec(const RTreeRect& rect, CInstance* instance, Node* node, std::vector<Node*>& reinsert);
    // Takes the instance's branch out of its leaf and mends the covers up to the root, as RemoveRec does on the way
    // back from that leaf.
    void RemoveFromLeaf(Node* leaf, CInstance* instance, std::vector<Node*>& reinsert);
    // Files again the branches of the nodes left under-full and lowers a root with a single child.
    void Condense(const std::vector<Node*>& reinsert);

    // Where an instance is filed; an instance no longer filed keeps its entry with no copies. Filed more than once,
    // its leaves are not followed (leaf stays null) and unfiling searches as Remove does.
    struct Filing {
        Node* leaf = nullptr;
        int32_t copies = 0;
    };

    int32_t m_margin;
    int32_t m_blockSize;
    std::vector<Node*> m_blocks;
    int32_t m_usedInBlock;  // fresh nodes handed out from the newest block
    std::vector<Node*> m_free;
    Node* m_root;
    InstanceMap<Filing> m_filings;
    std::vector<Node*> m_reinsert;  // kept between removals for its storage
    std::vector<Node*> m_leaves;    // kept between markings for its storage
};

// Each box and rect are compared in one go: (box.minX, box.minY, rect.minX, rect.minY) must nowhere be greater than
// (rect.maxX, rect.maxY, box.maxX, box.maxY).
inline uint32_t RTree::OverlapMask(const Node* node, const RTreeRect& rect) {
    const RTreeRect* boxes = node->level > 0 ? node->rects : node->exact;
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&rect));
    uint32_t mask = 0;
    for (int32_t i = 0; i < node->count; ++i) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&boxes[i]));
        const __m128i beyond = _mm_cmpgt_epi32(_mm_unpacklo_epi64(b, r), _mm_unpackhi_epi64(r, b));
        mask |= static_cast<uint32_t>(_mm_movemask_epi8(beyond) == 0) << i;
    }
    return mask;
}

template <typename Visit>
bool RTree::SearchNode(const Node* node, const RTreeRect& rect, int32_t& hits, Visit& visit) {
    for (uint32_t mask = OverlapMask(node, rect); mask != 0; mask &= mask - 1) {
        const Node::Item& item = node->items[std::countr_zero(mask)];
        if (node->level > 0) {
            if (!SearchNode(item.child, rect, hits, visit)) return false;
        } else {
            ++hits;
            if (!visit(item.instance)) return false;
        }
    }
    return true;
}

template <typename Visit>
void RTree::VisitLeaves(const Node* node, Visit& visit) {
    for (int32_t i = 0; i < node->count; ++i) {
        if (node->level > 0) {
            VisitLeaves(node->items[i].child, visit);
        } else {
            visit(node->items[i].instance);
        }
    }
}

template <typename MarkOf, typename Fetch, typename Visit>
void RTree::MarkKinds(MarkOf&& markOf, Fetch&& fetch, Visit&& visit) {
    // Leaves this many ahead have what marking reads of them fetched, and half as far ahead, that having come,
    // their filings handed to fetch.
    constexpr size_t kLeafAhead = 8;
    constexpr size_t kFilingsAhead = 4;
    m_leaves.clear();
    CollectLeaves(m_root);
    for (size_t j = 0; j < m_leaves.size(); ++j) {
        if (j + kLeafAhead < m_leaves.size()) FetchForMarking(m_leaves[j + kLeafAhead]);
        if (j + kFilingsAhead < m_leaves.size()) {
            const Node* ahead = m_leaves[j + kFilingsAhead];
            for (int32_t i = 0; i < ahead->count; ++i) fetch(ahead->items[i].instance);
        }
        Node* leaf = m_leaves[j];
        uint64_t all = 0;
        for (int32_t i = 0; i < leaf->count; ++i) {
            const uint64_t mark = markOf(leaf->items[i].instance);
            leaf->kinds[i] = mark;
            all |= KindOfMark(mark);
            visit(leaf->items[i].instance, mark, static_cast<const Node*>(leaf));
        }
        AddKindsAbove(leaf, all);
    }
}

inline uint32_t RTree::GroupWanting(const RectGroup& group, uint64_t kinds) {
    uint32_t members = 0;
    for (int32_t w = 0; w < group.wantCount; ++w) {
        if ((group.wants[w] & kinds) != 0) members |= group.wanting[w];
    }
    return members;
}

inline uint32_t RTree::GroupOverlap(const RectGroup& group, uint32_t members, const RTreeRect& box) {
    const __m128i boxMinX = _mm_set1_epi32(box.minX), boxMinY = _mm_set1_epi32(box.minY);
    const __m128i boxMaxX = _mm_set1_epi32(box.maxX), boxMaxY = _mm_set1_epi32(box.maxY);
    uint32_t mask = 0;
    for (int32_t i = 0; i < group.count; i += 4) {
        const auto lanes = [i](const int32_t* bound) {
            return _mm_load_si128(reinterpret_cast<const __m128i*>(bound + i));
        };
        const __m128i apart =
            _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(lanes(group.minX), boxMaxX),
                                      _mm_cmpgt_epi32(boxMinX, lanes(group.maxX))),
                         _mm_or_si128(_mm_cmpgt_epi32(lanes(group.minY), boxMaxY),
                                      _mm_cmpgt_epi32(boxMinY, lanes(group.maxY))));
        mask |= (~static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(apart))) & 0xFu) << i;
    }
    return mask & members;
}

template <typename Visit>
void RTree::SearchGroup(std::span<const RTreeRect> rects, std::span<const uint64_t> wants, Visit&& visit) const {
    if (rects.empty()) return;
    RectGroup group;
    group.count = static_cast<int32_t>(std::min({rects.size(), wants.size(), static_cast<size_t>(kMaxGroup)}));
    group.cover = rects[0];
    group.wantCount = 0;
    for (int32_t i = 0; i < group.count; ++i) {
        const uint64_t want = wants[static_cast<size_t>(i)];
        int32_t w = 0;
        while (w < group.wantCount && group.wants[w] != want) ++w;
        if (w == group.wantCount) {
            group.wants[group.wantCount] = want;
            group.wanting[group.wantCount++] = 0;
        }
        group.wanting[w] |= 1u << i;
        const RTreeRect& r = rects[static_cast<size_t>(i)];
        group.minX[i] = r.minX;
        group.minY[i] = r.minY;
        group.maxX[i] = r.maxX;
        group.maxY[i] = r.maxY;
        group.cover = {std::min(group.cover.minX, r.minX), std::min(group.cover.minY, r.minY),
                       std::max(group.cover.maxX, r.maxX), std::max(group.cover.maxY, r.maxY)};
    }
    for (int32_t i = group.count; i % 4 != 0; ++i) {
        group.minX[i] = group.minY[i] = group.maxX[i] = group.maxY[i] = 0;
    }
    const uint32_t everyone = group.count == kMaxGroup ? ~0u : (1u << group.count) - 1;
    SearchGroupNode(m_root, group, everyone, visit);
}

// A branch no member both wants and overlaps is not entered; the cover is tested first, as most branches miss the
// whole group.
template <typename Visit>
void RTree::SearchGroupNode(const Node* node, const RectGroup& group, uint32_t members, Visit& visit) {
    const RTreeRect* boxes = node->level > 0 ? node->rects : node->exact;
    for (uint32_t mask = OverlapMask(node, group.cover); mask != 0; mask &= mask - 1) {
        const int32_t i = std::countr_zero(mask);
        const uint64_t kinds = node->level > 0 ? node->kinds[i] : KindOfMark(node->kinds[i]);
        const uint32_t wanting = members & GroupWanting(group, kinds);
        if (wanting == 0) continue;
        const uint32_t near = GroupOverlap(group, wanting, boxes[i]);
        if (near == 0) continue;
        if (node->level > 0) {
            SearchGroupNode(node->items[i].child, group, near, visit);
        } else {
            for (uint32_t m = near; m != 0; m &= m - 1) {
                visit(std::countr_zero(m), node->items[i].instance, node->kinds[i]);
            }
        }
    }
}
