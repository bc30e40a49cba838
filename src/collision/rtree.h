// RTree: the spatial index of instances, an R-tree of their bounding boxes with at most 6 and at least 2 branches a
// node and Guttman's quadratic split. The order in which searches visit instances follows from the insert, split
// and removal rules and from the sequence of filings, so the same run always visits in the same order.
// An instance is filed under its exact box, and a moved one is unfiled and filed again, so that the order a search
// meets instances in is the one these rules give for the sequence of boxes filed.
// Nodes come from a pool of blocks on huge pages that reuses released nodes, and a tree that is gone leaves its
// blocks to the next: filing and unfiling do not allocate per node.
// Each node knows its parent and the tree knows the leaf of every instance filed once, so unfiling a moved instance
// starts at its leaf instead of searching from the root; what it changes on the way up is what the search would.
// The runtime's tree keeps that leaf on the instance's record, which re-filing reads anyway; a tree of stand-ins
// for instances keeps it in a map.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "collision/fetch_line.h"
#include "collision/instance_map.h"
#include "core/instance.h"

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
    // Branches are handed around as Branch values and stored in the node's arrays.
    struct Branch {
        RTreeRect rect;
        union {
            Node* child;
            CInstance* instance;
        };
        static Branch Inner(const RTreeRect& rect, Node* child) {
            Branch b{rect, {}};
            b.child = child;
            return b;
        }
        static Branch Leaf(const RTreeRect& rect, CInstance* instance) {
            Branch b{rect, {}};
            b.instance = instance;
            return b;
        }
    };
    // The branches are kept as parallel arrays rather than as Branch records: a search tests only the rectangles,
    // and these then lie side by side in two cache lines, the header and the children in a third, instead of spread
    // over the whole node.
    struct alignas(64) Node {
        int32_t count;
        int32_t level;  // 0 for a leaf
        Node* parent;   // null for the root
        union Item {
            Node* child;
            CInstance* instance;
        } items[kMaxBranches];
        RTreeRect rects[kMaxBranches];

        Branch At(int32_t i) const {
            Branch b{rects[i], {}};
            b.child = items[i].child;
            return b;
        }
        void Put(int32_t i, const Branch& b) {
            rects[i] = b.rect;
            items[i].child = b.child;
        }
        // Branch i leaves; the last branch takes its place.
        void Drop(int32_t i) { Put(i, At(--count)); }
    };
    // Where the tree keeps each instance's filing: in a map of its own, which serves any pointers standing for
    // instances, or on the instances' records (real instances only), which a tree made later takes over from one
    // made before: the earlier tree then finds those instances by searching for them, as a tree without leaves
    // does.
    enum class Filings { InMap, OnInstances };
    static constexpr int32_t kBlockSize = 1024;
    // Nodes are allocated blockSize at a time.
    explicit RTree(int32_t blockSize = kBlockSize, Filings filings = Filings::InMap);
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
    // Calls visit(instance) for every filed instance whose rectangle overlaps rect, counting each in hits; visit
    // stops the search by answering false, and Search then answers false.
    template <typename Visit>
    bool Search(const RTreeRect& rect, int32_t& hits, Visit&& visit) const {
        return SearchNode(m_root, rect, hits, visit);
    }
    // Calls visit(instance) for the filed instances whose rectangle the line from (x1, y1) to (x2, y2) may cross, as
    // the walk of LineMayCross judges it, in the order Search meets them; visit stops the walk by answering false.
    // Answers the number of instances visited.
    template <typename Visit>
    int32_t SearchLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Visit&& visit) const {
        const LineWalk line = LineWalk::Of(x1, y1, x2, y2);
        int32_t hits = 0;
        SearchLineNode(m_root, line, hits, visit);
        return hits;
    }
    // Calls visit(instance, rect) for every filing with its rectangle, leaf by leaf depth first: instances met one
    // after another lie close together, so work done for each in this order finds the tree and its neighbours still
    // in the cache. It is also the order searches meet filings in: a search visits the leaves depth first in branch
    // order too, so it meets the filings overlapping its rect in the order this walk meets them.
    template <typename Visit>
    void ForEachFiled(Visit&& visit) const {
        VisitLeaves(m_root, visit);
    }
    // Start loading what unfiling the instance reads, so that re-filing many instances one after another need not
    // wait on each: FetchFiling where the tree keeps the instance's leaf, and some steps later, once that has
    // arrived, FetchLeaf the lines of the leaf that hold its branch and its parent.
    void FetchFiling(const CInstance* instance) const;
    void FetchLeaf(const CInstance* instance) const;
    // The cover of the root's branches; false for an empty tree.
    bool RootCover(RTreeRect& cover) const;
    const Node* Root() const { return m_root; }

private:
    // The line with its endpoints ordered so that x grows, in single precision as its tests are made.
    struct LineWalk {
        float x0, y0, dx, dy;
        static LineWalk Of(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
        // Whether the line may cross the rectangle: it spans the rectangle's columns, and between its heights where
        // it enters and leaves them (each taken a pixel wide) it meets the rectangle's rows.
        bool MayCross(const RTreeRect& rect) const;
    };
    template <typename Visit>
    static bool SearchLineNode(const Node* node, const LineWalk& line, int32_t& hits, Visit& visit);
    template <typename Visit>
    static bool SearchNode(const Node* node, const RTreeRect& rect, int32_t& hits, Visit& visit);
    template <typename Visit>
    static void VisitLeaves(const Node* node, Visit& visit);
    // Which branches of the node overlap rect, one bit each in branch order: the tests are made without a jump each,
    // and the branches are then visited in the order one test after another would visit them.
    static uint32_t OverlapMask(const Node* node, const RTreeRect& rect);

    Node* AllocNode();
    void FreeNode(Node* node);
    bool InsertRec(const Branch& branch, Node* node, Node** newNode, int32_t level);
    void InsertAtLevel(const Branch& branch, int32_t level);
    bool AddBranch(const Branch& branch, Node* node, Node** newNode);
    // Records that the branch now sits in node: its child's parent, or its instance's leaf.
    void Adopt(const Branch& branch, Node* node);
    // The filing the tree keeps for the instance, null when it keeps none: none was ever made, or (on the
    // instances) the record is another tree's.
    InstanceFiling* FilingOf(CInstance* instance);
    const InstanceFiling* FilingOf(const CInstance* instance) const;
    // Whether the instance's record was taken over by a tree made later, which leaves this one nothing to count on.
    bool TakenOver(const CInstance* instance) const;
    // The filing to count a new copy of the instance in, made when there is none; null when taken over. A record
    // left by a tree made earlier (gone or not) becomes this tree's, with no copy: a tree never takes a record back,
    // so this one has filed the instance nowhere while the record was another's.
    InstanceFiling* Claim(CInstance* instance);
    // A copy of the instance left a leaf.
    void Forget(InstanceFiling& filing);
    void Forget(CInstance* instance);
    void SplitNode(Node* node, const Branch& branch, Node** newNode);
    bool RemoveRec(const RTreeRect& rect, CInstance* instance, Node* node, std::vector<Node*>& reinsert);
    // Takes the instance's branch out of the leaf its filing names and mends the covers up to the root, as RemoveRec
    // does on the way back from that leaf.
    void RemoveFromLeaf(InstanceFiling& filing, CInstance* instance, std::vector<Node*>& reinsert);
    // Files again the branches of the nodes left under-full and lowers a root with a single child.
    void Condense(const std::vector<Node*>& reinsert);

    // Where an instance is filed: its leaf, where unfiling finds its branch among the leaf's few (a branch moved
    // within its leaf, as a dropped one's place is taken, changes no filing). An instance no longer filed keeps its
    // filing with no copies. Filed more than once, its leaves are not followed (leaf stays null) and unfiling
    // searches as Remove does. On the instances, a filing names its tree by the tree's serial, greater for trees
    // made later; a tree that keeps its filings in its map has serial 0 and leaves that field unused.
    uint32_t m_serial;
    int32_t m_blockSize;
    std::vector<Node*> m_blocks;
    int32_t m_usedInBlock;  // fresh nodes handed out from the newest block
    std::vector<Node*> m_free;
    Node* m_root;
    InstanceMap<InstanceFiling> m_filings;
    std::vector<Node*> m_reinsert;  // kept between removals for its storage
};

// Each box and rect are compared in one go: (box.minX, box.minY, rect.minX, rect.minY) must nowhere be greater than
// (rect.maxX, rect.maxY, box.maxX, box.maxY).
inline uint32_t RTree::OverlapMask(const Node* node, const RTreeRect& rect) {
    const RTreeRect* boxes = node->rects;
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
bool RTree::SearchLineNode(const Node* node, const LineWalk& line, int32_t& hits, Visit& visit) {
    for (int32_t i = 0; i < node->count; ++i) {
        if (!line.MayCross(node->rects[i])) continue;
        if (node->level > 0) {
            if (!SearchLineNode(node->items[i].child, line, hits, visit)) return false;
        } else {
            ++hits;
            if (!visit(node->items[i].instance)) return false;
        }
    }
    return true;
}

// An inner node's children are fetched before the first is entered, so that their loads overlap: of a leaf, the
// header with the children and the rectangles.
template <typename Visit>
void RTree::VisitLeaves(const Node* node, Visit& visit) {
    if (node->level == 0) {
        for (int32_t i = 0; i < node->count; ++i) visit(node->items[i].instance, node->rects[i]);
        return;
    }
    for (int32_t i = 0; i < node->count; ++i) {
        const Node* child = node->items[i].child;
        Collision_FetchLine(child);
        if (node->level == 1) {
            Collision_FetchLine(&child->rects[0]);
            Collision_FetchLine(&child->rects[kMaxBranches - 1]);
        }
    }
    for (int32_t i = 0; i < node->count; ++i) VisitLeaves(node->items[i].child, visit);
}
