/*
 * Files instances by rectangle in a tree whose inner rectangles cover everything below them, so
 * that a search can pass over whole branches. Insertion goes down to the node of the wanted level,
 * and splits travel back up, adding a new root when the old one splits. An instance's filing
 * counts its copies in the tree and names the leaf of a single copy, which lets Unfile climb from
 * that leaf by the parent links instead of searching. Nodes left under-full by a removal are
 * detached and their branches filed again.
 */
#include "collision/rtree.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "collision/fetch_line.h"
#include "core/huge_pages.h"
#include "core/pool_poison.h"

namespace {

// A split deals out the branches of a full node plus the one that did not fit.
constexpr int32_t kSplitTotal = RTree::kMaxBranches + 1;

// Node blocks come from huge pages, which are never returned: the blocks of a tree that is gone wait here for the
// next tree (a room's tree is made again with the room). A spare block's first node holds its link and its size.
struct SpareNodeBlock {
    SpareNodeBlock* next;
    int32_t nodes;
};
constinit std::mutex g_spareNodeBlockLock;
constinit SpareNodeBlock* g_spareNodeBlocks = nullptr;

// The serial of the last tree made that keeps its filings on the instances.
constinit std::atomic<uint32_t> g_lastTreeSerial = 0;

RTree::Node* TakeNodeBlock(int32_t nodes) {
    {
        std::lock_guard hold(g_spareNodeBlockLock);
        // Walking the links rather than the blocks lets the first block be unlinked like any
        // other. Only a block of exactly the wanted node count is taken, so trees with different
        // block sizes do not share.
        for (SpareNodeBlock** link = &g_spareNodeBlocks; *link != nullptr; link = &(*link)->next) {
            SpareNodeBlock* spare = *link;
            if (spare->nodes != nodes) continue;
            *link = spare->next;
            RUNNER_POOL_UNPOISON(spare, sizeof(RTree::Node) * static_cast<size_t>(nodes));
            return reinterpret_cast<RTree::Node*>(spare);
        }
    }
    auto* block = static_cast<RTree::Node*>(HugePages_Take(sizeof(RTree::Node) * static_cast<size_t>(nodes)));
    // This leaves the fields unset, and a reused block still holds old contents: AllocNode sets
    // what a node needs before it is handed out.
    std::uninitialized_default_construct_n(block, nodes);
    return block;
}

void GiveNodeBlock(RTree::Node* block, int32_t nodes) {
    auto* spare = reinterpret_cast<SpareNodeBlock*>(block);
    std::lock_guard hold(g_spareNodeBlockLock);
    spare->next = g_spareNodeBlocks;
    spare->nodes = nodes;
    g_spareNodeBlocks = spare;
    // The first node stays readable for the link and size. Poisoning is done while the lock is
    // held, or another thread could take the block and have its nodes poisoned under it.
    RUNNER_POOL_POISON(block + 1, sizeof(RTree::Node) * static_cast<size_t>(nodes - 1));
}

// Called all over every descent and split: kept inline, which the compiler does not always choose by itself.
[[gnu::always_inline]] inline RTreeRect Combine(const RTreeRect& a, const RTreeRect& b) {
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

// Differences are taken in 64 bits: boxes of instances far outside the room span the whole 32-bit range.
float Area(const RTreeRect& r) {
    return static_cast<float>(static_cast<int64_t>(r.maxX) - r.minX) *
           static_cast<float>(static_cast<int64_t>(r.maxY) - r.minY);
}

RTreeRect Cover(const RTree::Node* node) {
    // The node must hold at least one branch, as the first rectangle is read without looking at
    // count.
    RTreeRect cover = node->rects[0];
    for (int32_t i = 1; i < node->count; ++i) cover = Combine(cover, node->rects[i]);
    return cover;
}

// The branch whose rectangle grows least to cover rect; ties go to the smaller area, then the first.
int32_t PickBranch(const RTreeRect& rect, const RTree::Node* node) {
    int32_t best = 0;
    float bestGrowth = 0.0f, bestArea = 0.0f;
    for (int32_t i = 0; i < node->count; ++i) {
        const RTreeRect& current = node->rects[i];
        const float area = Area(current);
        // For a rectangle (5, 5, 12, 10), a branch (0, 0, 10, 10) would grow from 100 to 120,
        // while (0, 0, 20, 20) would not grow at all and is picked despite its larger area.
        const float growth = Area(Combine(rect, current)) - area;
        if (i == 0 || growth < bestGrowth || (growth == bestGrowth && area < bestArea)) {
            best = i;
            bestGrowth = growth;
            bestArea = area;
        }
    }
    return best;
}

// The quadratic split's working state over the 7 branches of a full node and the one added.
struct Partition {
    RTree::Branch branches[kSplitTotal];
    // The group each branch went to, 0 or 1, or -1 while it is not placed.
    int32_t group[kSplitTotal];
    int32_t count[2] = {0, 0};
    RTreeRect cover[2] = {};
    float area[2] = {0.0f, 0.0f};
    float coverArea = 0.0f;

    void Classify(int32_t i, int32_t g) {
        group[i] = g;
        // The first member replaces the cover, because combining with the zeroed rectangle would
        // stretch it to the origin.
        cover[g] = count[g] == 0 ? branches[i].rect : Combine(branches[i].rect, cover[g]);
        area[g] = Area(cover[g]);
        ++count[g];
    }

    // The pair that would waste the most area together seeds the two groups.
    void PickSeeds() {
        // One area for each branch; it hides the member of the same name, which holds the areas of
        // the two groups.
        float area[kSplitTotal];
        for (int32_t i = 0; i < kSplitTotal; ++i) area[i] = Area(branches[i].rect);
        // A pair's waste does not fall below minus coverArea, so the first pair beats this start.
        // Should the areas be too large for the 1 to count in a float, the seeds 0 and 1 set below
        // still differ.
        float worst = -coverArea - 1.0f;
        int32_t seed0 = 0, seed1 = 1;
        for (int32_t a = 0; a < kSplitTotal - 1; ++a) {
            for (int32_t b = a + 1; b < kSplitTotal; ++b) {
                // Two 10 by 10 boxes at x 0 and 90 waste 1000 - 100 - 100 = 800; two identical
                // ones give -100.
                const float waste = Area(Combine(branches[a].rect, branches[b].rect)) - area[a] - area[b];
                if (waste > worst) {
                    worst = waste;
                    seed0 = a;
                    seed1 = b;
                }
            }
        }
        Classify(seed0, 0);
        Classify(seed1, 1);
    }

    // After the seeds, each round places the branch that has most to lose by going to the wrong
    // group, and measures the others anew against the grown covers.
    void Choose() {
        std::fill(std::begin(group), std::end(group), -1);
        PickSeeds();
        // Once a group is this large, the branches left over are just enough to bring the other to
        // kMinBranches.
        constexpr int32_t kGroupLimit = kSplitTotal - RTree::kMinBranches;
        while (count[0] + count[1] < kSplitTotal && count[0] < kGroupLimit && count[1] < kGroupLimit) {
            float biggest = -1.0f;
            int32_t chosen = 0, better = 0;
            for (int32_t i = 0; i < kSplitTotal; ++i) {
                if (group[i] != -1) continue;
                const float growth0 = Area(Combine(branches[i].rect, cover[0])) - area[0];
                const float growth1 = Area(Combine(branches[i].rect, cover[1])) - area[1];
                // Growths of 30 in group 0 and 50 in group 1 give 20 in favour of group 0;
                // swapped, they give 20 in favour of group 1. Equal growths favour group 0.
                float diff = growth1 - growth0;
                int32_t preferred = 0;
                if (diff < 0.0f) {
                    preferred = 1;
                    diff = -diff;
                }
                if (diff > biggest) {
                    biggest = diff;
                    chosen = i;
                    better = preferred;
                } else if (diff == biggest && count[preferred] < count[better]) {
                    chosen = i;
                    better = preferred;
                }
            }
            Classify(chosen, better);
        }
        if (count[0] + count[1] < kSplitTotal) {
            // The loop stopped at a full group, so what remains goes to the other one whatever it
            // costs in area.
            const int32_t rest = count[0] >= kGroupLimit ? 1 : 0;
            for (int32_t i = 0; i < kSplitTotal; ++i) {
                if (group[i] == -1) Classify(i, rest);
            }
        }
    }
};

}  // namespace

// Serial 0 marks a tree that keeps filings in its own map. Other trees take rising serials, so a
// filing left on an instance by an earlier tree is recognised as old. Starting with m_usedInBlock
// at the block size makes the first AllocNode take a block.
RTree::RTree(int32_t blockSize, Filings filings)
    : m_serial(filings == Filings::OnInstances ? ++g_lastTreeSerial : 0),
      m_blockSize(std::max(blockSize, 1)),
      m_usedInBlock(m_blockSize) {
    m_root = AllocNode();
    m_root->level = 0;
}

RTree::~RTree() {
    for (Node* block : m_blocks) GiveNodeBlock(block, m_blockSize);
}

RTree::Node* RTree::AllocNode() {
    Node* node;
    if (!m_free.empty()) {
        node = m_free.back();
        m_free.pop_back();
    } else {
        if (m_usedInBlock == m_blockSize) {
            m_blocks.push_back(TakeNodeBlock(m_blockSize));
            m_usedInBlock = 0;
        }
        node = &m_blocks.back()[m_usedInBlock++];
    }
    node->count = 0;
    // The caller must set the level before adding a branch: Adopt reads it to tell child nodes
    // from instances, and -1 would pass for a leaf.
    node->level = -1;
    node->parent = nullptr;
    return node;
}

void RTree::FreeNode(Node* node) { m_free.push_back(node); }

bool RTree::RootCover(RTreeRect& cover) const {
    if (m_root->count == 0) return false;
    cover = Cover(m_root);
    return true;
}

void RTree::Insert(const RTreeRect& rect, CInstance* instance) {
    InstanceFiling* filing = Claim(instance);
    // The copy is counted before the branch goes in, because Adopt records a leaf only at a count
    // of one. A second copy clears the leaf, as one pointer cannot name two places.
    if (filing != nullptr && ++filing->copies > 1) filing->leaf = nullptr;
    InsertAtLevel(Branch::Leaf(rect, instance), 0);
}

InstanceFiling* RTree::FilingOf(CInstance* instance) {
    return const_cast<InstanceFiling*>(std::as_const(*this).FilingOf(static_cast<const CInstance*>(instance)));
}

const InstanceFiling* RTree::FilingOf(const CInstance* instance) const {
    if (m_serial == 0) return m_filings.Find(instance);
    // Null also when the filing on the instance belongs to another tree.
    return instance->filing.tree == m_serial ? &instance->filing : nullptr;
}

// True when a tree made later holds the instance's filing; this tree may still have a branch for
// it but no longer knows where or how many.
bool RTree::TakenOver(const CInstance* instance) const { return m_serial != 0 && instance->filing.tree > m_serial; }

InstanceFiling* RTree::Claim(CInstance* instance) {
    if (m_serial == 0) return &m_filings[instance];
    InstanceFiling& filing = instance->filing;
    // A later tree's filing is left alone, and the instance still goes into this tree, only
    // without a filing. One from an earlier tree is started over with no copies.
    if (filing.tree > m_serial) return nullptr;
    if (filing.tree < m_serial) filing = {nullptr, m_serial, 0};
    return &filing;
}

void RTree::FetchFiling(const CInstance* instance) const {
    if (m_serial == 0) {
        m_filings.Fetch(instance);
    } else {
        Collision_FetchLine(&instance->filing);
    }
}

void RTree::FetchLeaf(const CInstance* instance) const {
    const InstanceFiling* filing = FilingOf(instance);
    // Without a single known leaf Unfile searches by rectangle, so there is no one node to fetch.
    if (filing == nullptr || filing->leaf == nullptr) return;
    // Unfiling reads the whole leaf: its header with the instances, and the rectangles for the cover.
    const Node* leaf = static_cast<const Node*>(filing->leaf);
    Collision_FetchLine(&leaf->parent);
    Collision_FetchLine(&leaf->rects[0]);
    Collision_FetchLine(&leaf->rects[kMaxBranches - 1]);
}

// The level is that of the node to receive the branch: 0 for an instance, higher when Condense
// files a whole subtree again, which keeps all leaves at the same depth.
void RTree::InsertAtLevel(const Branch& branch, int32_t level) {
    Node* newNode = nullptr;
    if (!InsertRec(branch, m_root, &newNode, level)) return;
    Node* newRoot = AllocNode();
    newRoot->level = m_root->level + 1;
    AddBranch(Branch::Inner(Cover(m_root), m_root), newRoot, nullptr);
    AddBranch(Branch::Inner(Cover(newNode), newNode), newRoot, nullptr);
    m_root = newRoot;
}

// Answers true when node was split, the second half in newNode.
bool RTree::InsertRec(const Branch& branch, Node* node, Node** newNode, int32_t level) {
    if (node->level == level) return AddBranch(branch, node, newNode);
    const int32_t index = PickBranch(branch.rect, node);
    Node* below = node->items[index].child;
    Node* otherNode = nullptr;
    if (!InsertRec(branch, below, &otherNode, level)) {
        // Without a split the child has only gained this rectangle, so combining gives its exact
        // cover.
        node->rects[index] = Combine(branch.rect, node->rects[index]);
        return false;
    }
    // The split moved branches out of the child, so its cover may have shrunk and is taken anew.
    // The second half joins this node, which may split in its turn.
    node->rects[index] = Cover(below);
    return AddBranch(Branch::Inner(Cover(otherNode), otherNode), node, newNode);
}

// Answers true when the node was full and had to split. newNode may be null only where the caller
// knows there is room.
bool RTree::AddBranch(const Branch& branch, Node* node, Node** newNode) {
    if (node->count < kMaxBranches) {
        node->Put(node->count++, branch);
        Adopt(branch, node);
        return false;
    }
    SplitNode(node, branch, newNode);
    return true;
}

// Keeps the links upwards right: a child learns its parent, a singly filed instance its leaf. Each
// placement passes through here, so branches moved by a split are relinked too.
void RTree::Adopt(const Branch& branch, Node* node) {
    if (node->level > 0) {
        branch.child->parent = node;
        return;
    }
    InstanceFiling* filing = FilingOf(branch.instance);
    if (filing != nullptr && filing->copies == 1) filing->leaf = node;
}

// The entry stays when the last copy leaves: a moved instance is filed again at once, and keeping it saves
// allocating the entry anew on every move.
void RTree::Forget(InstanceFiling& filing) {
    --filing.copies;
    filing.leaf = nullptr;
}

void RTree::Forget(CInstance* instance) {
    InstanceFiling* filing = FilingOf(instance);
    if (filing != nullptr && filing->copies > 0) Forget(*filing);
}

void RTree::SplitNode(Node* node, const Branch& branch, Node** newNode) {
    Partition partition;
    // The branches are copied out first because the node itself is emptied and refilled as one of
    // the halves.
    for (int32_t i = 0; i < kMaxBranches; ++i) partition.branches[i] = node->At(i);
    partition.branches[kMaxBranches] = branch;
    RTreeRect cover = partition.branches[0].rect;
    for (const Branch& b : partition.branches) cover = Combine(cover, b.rect);
    partition.coverArea = Area(cover);
    partition.Choose();

    const int32_t level = node->level;
    node->count = 0;
    *newNode = AllocNode();
    (*newNode)->level = level;
    // The group limit in Choose keeps both halves within a node's capacity, so these calls never
    // split and need no newNode.
    for (int32_t i = 0; i < kSplitTotal; ++i) {
        AddBranch(partition.branches[i], partition.group[i] == 0 ? node : *newNode, nullptr);
    }
}

RTree::LineWalk RTree::LineWalk::Of(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Ordering the ends by x keeps dx from being negative, so the divisor dx + 1 in MayCross is at
    // least 1.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    return {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2) - static_cast<float>(x1),
            static_cast<float>(y2) - static_cast<float>(y1)};
}

bool RTree::LineWalk::MayCross(const RTreeRect& rect) const {
    const float left = static_cast<float>(rect.minX), top = static_cast<float>(rect.minY);
    const float right = static_cast<float>(rect.maxX), bottom = static_cast<float>(rect.maxY);
    const float x1 = x0 + dx, y1 = y0 + dy;
    // Pixel edges are inclusive, so a right edge of 10 reaches up to 11. Passing this test also
    // keeps the divisor for yb at 1 or more.
    if (!(x0 < right + 1.0f && x1 >= left)) return false;
    if (!(std::min(y0, y1) < bottom + 1.0f)) return false;
    // ya and yb estimate the line's height where it enters and leaves the rectangle's columns. For
    // (0, 0) to (10, 10) and the rectangle (4, 0, 6, 2) they are 4 and 6, both past bottom + 1 =
    // 3, so the line misses.
    const float ya = x0 < left ? y0 + (dy + 1.0f) / (dx + 1.0f) * (left - x0) : y0;
    if (!(top <= std::max(y0, y1))) return false;
    const float yb = x1 > right ? y1 + (y1 - ya + 1.0f) / (x1 - std::max(left, x0) + 1.0f) * (right - x1) : y1;
    if (ya < top && yb < top) return false;
    return !(ya >= bottom + 1.0f && yb >= bottom + 1.0f);
}

bool RTree::Remove(const RTreeRect& rect, CInstance* instance) {
    m_reinsert.clear();
    // True means not found. Nodes are collected only on the way back from a find, so there is
    // nothing to condense here.
    if (RemoveRec(rect, instance, m_root, m_reinsert)) return true;
    Condense(m_reinsert);
    return false;
}

bool RTree::Unfile(const RTreeRect& rect, CInstance* instance) {
    InstanceFiling* filing = FilingOf(instance);
    // No copy is filed here. A missing filing proves that only if no later tree has taken it over;
    // otherwise the tree must be searched.
    if (filing == nullptr ? !TakenOver(instance) : filing->copies == 0) return true;
    if (filing == nullptr || filing->leaf == nullptr) {
        RTreeRect cover;
        if (!Remove(rect, instance)) return false;
        // The given rectangle may not lead to the branch, so the second search uses the cover of
        // the whole tree, which rules out no branch.
        return !RootCover(cover) || Remove(cover, instance);
    }
    m_reinsert.clear();
    RemoveFromLeaf(*filing, instance, m_reinsert);
    Condense(m_reinsert);
    return false;
}

void RTree::Condense(const std::vector<Node*>& reinsert) {
    // The nodes left under-full were pushed in the order met on the way up; the last one pushed is filed first.
    for (auto it = reinsert.rbegin(); it != reinsert.rend(); ++it) {
        Node* node = *it;
        for (int32_t i = 0; i < node->count; ++i) InsertAtLevel(node->At(i), node->level);
        // Freed only after its branches are filed, since those insertions may allocate nodes and
        // would overwrite this one while it is being read.
        FreeNode(node);
    }
    if (m_root->count == 1 && m_root->level > 0) {
        Node* child = m_root->items[0].child;
        FreeNode(m_root);
        m_root = child;
        // The climb in RemoveFromLeaf ends at a null parent, so the new root must not point to the
        // freed one.
        m_root->parent = nullptr;
    }
}

void RTree::RemoveFromLeaf(InstanceFiling& filing, CInstance* instance, std::vector<Node*>& reinsert) {
    Node* leaf = static_cast<Node*>(filing.leaf);
    // The scan has no bound: it relies on the filing naming the leaf that really holds the
    // instance.
    int32_t slot = 0;
    while (leaf->items[slot].instance != instance) ++slot;
    leaf->Drop(slot);
    Forget(filing);
    Node* child = leaf;
    for (Node* node = leaf->parent; node != nullptr; child = node, node = node->parent) {
        int32_t i = 0;
        while (node->items[i].child != child) ++i;
        // Only nodes with a parent are tested, so the root may hold fewer. After a drop the climb
        // goes on, as the parent may now be under-full or have a smaller cover.
        if (child->count < kMinBranches) {
            reinsert.push_back(child);
            node->Drop(i);
            continue;
        }
        // Every cover is its child's exact cover: once one stays as it was, so do those above it.
        const RTreeRect cover = Cover(child);
        if (node->rects[i] == cover) break;
        node->rects[i] = cover;
    }
}

// Answers true when the instance was not found under node.
bool RTree::RemoveRec(const RTreeRect& rect, CInstance* instance, Node* node, std::vector<Node*>& reinsert) {
    if (node->level == 0) {
        for (int32_t i = 0; i < node->count; ++i) {
            if (node->items[i].instance == instance) {
                node->Drop(i);
                // One call removes one copy; others of the same instance stay filed.
                Forget(instance);
                return false;
            }
        }
        return true;
    }
    for (int32_t i = 0; i < node->count; ++i) {
        Node* child = node->items[i].child;
        // Overlapping branches are tried in turn until one holds the instance, as covers may
        // overlap each other.
        if (!RTreeRect_Overlap(rect, node->rects[i]) || RemoveRec(rect, instance, child, reinsert)) continue;
        if (child->count >= kMinBranches) {
            node->rects[i] = Cover(child);
        } else {
            reinsert.push_back(child);
            node->Drop(i);
        }
        // Leaving at once matters: Drop has changed the slots this loop was counting through.
        return false;
    }
    return true;
}
