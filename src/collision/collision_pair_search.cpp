#include "collision/collision_pair_search.h"

#include <algorithm>
#include <array>
#include <bit>

#include "collision/collision_tree.h"
#include "collision/fetch_line.h"
#include "core/huge_pages.h"
#include "core/instance.h"
#include "world/object.h"

namespace {

// A filing in the tree's leaf order, which is the order searches meet filings in: its rank is its index in
// g_filings. What the pass's tests read of its instance is copied here once, when the filings are walked.
struct PairFiling {
    RTreeRect box;   // the exact box, as the leaf holds it
    RTreeRect rect;  // for a query, the rect it searches by
    CInstance* instance;
    const CObject* object;
    int32_t objectIndex;
    uint32_t place;  // in the list of queries, INSTANCE_NOT_COLLISION_QUERY for an instance that is none
    uint8_t kind;    // PairSearchKindOf the instance
    bool exact;      // PairSearchKindIsExact for the instance
    bool searches;   // the first filing of a query met in the walk: the query is searched for from here
};
// This and the grid's tables are read all over every pass: large ones are kept on huge pages.
HugePageVector<PairFiling> g_filings;

// What each query's search kept, by the query's place in the list: its found instances lie in g_pairFound from
// begin to end. Kept between passes for their storage, as is everything below.
struct PairSearchAnswer {
    uint32_t begin = 0;
    uint32_t end = 0;
};
std::vector<PairSearchAnswer> g_pairAnswers;
// By place, whether the query was met in the leaf walk: a byte a query.
std::vector<uint8_t> g_pairQueryFiled;
std::vector<CInstance*> g_pairFound;
// Room for the ranks of the filings one search meets, sorted into the order the tree would meet them.
std::vector<uint32_t> g_searchRanks;

// The filings some query may pair with, in a uniform grid of square cells whose side is a power of two. The grid
// wraps around: a cell stands for every cell a multiple of its width or height away, so the grid's size follows the
// number of filings however far apart they lie; a query then meets some far-off filings too, which its box test
// turns away. A filing is entered in every cell its box touches, the cells' filings lying one after another (cell c
// from g_cellStarts[c] to g_cellStarts[c + 1]) in rank order; one spanning more than kGridSpan cells either way goes
// on g_wideFilings instead, which every search reads, and a query spanning as many searches the tree.
struct PairGridEntry {
    RTreeRect box;
    uint32_t rank;
    uint32_t place;  // the filing's, so that a query turns away the earlier queries without reading them
};
constexpr int64_t kGridSpan = 4;
struct PairGrid {
    int32_t shift = 0;  // the cells' side is 1 << shift
    int32_t widthMask = 0;
    int32_t heightMask = 0;
};
PairGrid g_grid;
HugePageVector<uint32_t> g_cellStarts;
HugePageVector<PairGridEntry> g_cellEntries;
std::vector<PairGridEntry> g_wideFilings;
// The filings going into the grid, as the entries they make, in rank order.
HugePageVector<PairGridEntry> g_gridFilings;

// How many filings ahead of the one taken the walk over them fetches what it reads of their records.
constexpr size_t kPairRecordAhead = 8;
// How many queries ahead of the one given its place the line that holds it is fetched.
constexpr size_t kPairPlaceAhead = 16;

// An object index stands for one of 64 kinds: indices 64 apart share a kind, which only lets a query read a filing
// it need not have. By object index, the kinds an object's instances may pair with: those its collision events name
// and those of the objects whose collision events name it. Made again each pass, as events can be added while the
// game runs.
std::vector<uint64_t> g_pairWants;
std::vector<const CObject*> g_pairObjects;
// Whether the kinds tell exactly which objects share a collision event: when every object has an index of its own
// below 64 and every collision event names one such index, a kind is an object index and the wants of an index are
// the indices whose objects have an event either way with its object.
bool g_pairKindsExact = false;

uint64_t PairSearchKindOfIndex(int32_t objectIndex) {
    return uint64_t{1} << (static_cast<uint32_t>(objectIndex) & 63u);
}

void MakePairSearchWants() {
    int32_t size = 0;
    Object_ForEach([&size](const CObject* object) { size = std::max(size, object->objectIndex + 1); });
    g_pairWants.assign(static_cast<size_t>(std::clamp(size, 0, kMaxObjectIndex + 1)), 0);
    g_pairObjects.assign(g_pairWants.size(), nullptr);
    g_pairKindsExact = g_pairWants.size() <= 64;
    Object_ForEach([](const CObject* object) {
        const int32_t index = object->objectIndex;
        const bool indexed = index >= 0 && static_cast<size_t>(index) < g_pairWants.size();
        if (indexed) {
            if (g_pairObjects[static_cast<size_t>(index)] != nullptr) g_pairKindsExact = false;
            g_pairObjects[static_cast<size_t>(index)] = object;
        } else {
            g_pairKindsExact = false;
        }
        for (int32_t slot = 0; slot < object->events.Capacity(); ++slot) {
            if (!object->events.Occupied(slot)) continue;
            const int64_t key = object->events.At(slot).key;
            if (EventKey_Type(key) != EVENT_COLLISION) continue;
            const int32_t other = EventKey_Subtype(key);
            if (other < 0 || other >= 64) g_pairKindsExact = false;
            if (indexed) g_pairWants[static_cast<size_t>(index)] |= PairSearchKindOfIndex(other);
            if (other >= 0 && static_cast<size_t>(other) < g_pairWants.size()) {
                g_pairWants[static_cast<size_t>(other)] |= PairSearchKindOfIndex(index);
            }
        }
    });
}

// Whether the instance runs an object other than the one its index names: its own events are then not those the
// wants of its index hold, and it counts as of every kind and as wanting every kind. One running none has no events
// of its own and counts by its index.
bool PairSearchRunsOtherObject(const CObject* object, int32_t objectIndex) {
    if (object == nullptr) return false;
    return objectIndex < 0 || static_cast<size_t>(objectIndex) >= g_pairObjects.size() ||
           g_pairObjects[static_cast<size_t>(objectIndex)] != object;
}

// The kind of an instance, as the number of its bit or kEveryKind.
constexpr uint8_t kEveryKind = 64;

uint8_t PairSearchKindOf(const CObject* object, int32_t objectIndex) {
    if (PairSearchRunsOtherObject(object, objectIndex)) return kEveryKind;
    return static_cast<uint8_t>(static_cast<uint32_t>(objectIndex) & 63u);
}

// Whether an instance of the kind is one of the kinds.
bool PairSearchKindIn(uint8_t kind, uint64_t kinds) {
    return kind == kEveryKind ? kinds != 0 : ((kinds >> kind) & 1u) != 0;
}

// Whether sharing a kind tells that the instance and another for which this holds too have a collision event either
// way: the pass's kinds are exact and the instance runs the object of its index.
bool PairSearchKindIsExact(const CObject* object, int32_t objectIndex) {
    return g_pairKindsExact && object != nullptr && !PairSearchRunsOtherObject(object, objectIndex);
}

// Queries are told apart by what they want: by their object index, or in one slot past those for the queries that
// want every kind (those whose index no object has, and those running another object).
size_t PairSearchSlotOf(const CObject* object, int32_t objectIndex) {
    if (objectIndex < 0 || static_cast<size_t>(objectIndex) >= g_pairWants.size()) return g_pairWants.size();
    return PairSearchRunsOtherObject(object, objectIndex) ? g_pairWants.size() : static_cast<size_t>(objectIndex);
}

// Every kind either test of PairSearchHasEvent can pair a query of the slot with.
uint64_t PairSearchWantsOfSlot(size_t slot) { return slot < g_pairWants.size() ? g_pairWants[slot] : ~uint64_t{0}; }

// How many queries each slot has, the earliest place among them, and whether they read the grid or search the tree:
// a kind few queries want is not worth filing into the grid. By kind (and kEveryKind), how many filings it has, how
// many of those are no query, and one past the latest place of those that are (0 for none).
std::vector<uint32_t> g_queriesOfSlot;
std::vector<uint32_t> g_earliestPlaceOfSlot;
std::vector<uint8_t> g_slotReadsGrid;
std::array<uint32_t, kEveryKind + 1> g_filingsOfKind;
std::array<uint32_t, kEveryKind + 1> g_unlistedOfKind;
std::array<uint32_t, kEveryKind + 1> g_queriesEndOfKind;
// By kind, the earliest place of the queries that read the grid for it: only its filings placed past that go into the
// grid, as no query pairs with an earlier one. Where the queries that moved come first in the list, as they do when the
// collision list is taken, the instances put on it by the last pass's collisions want little of the grid.
std::array<uint32_t, kEveryKind + 1> g_gridFromOfKind;
// A search of the tree costs about as much as filing this many into the grid.
constexpr uint64_t kGridFilingsPerSearch = 16;

bool PairSearchHasEvent(const CObject* object, int32_t otherIndex) {
    return object != nullptr && object->HasEvent(EVENT_COLLISION, otherIndex);
}

void CountPairQuery(size_t slot, uint32_t place) {
    ++g_queriesOfSlot[slot];
    g_earliestPlaceOfSlot[slot] = std::min(g_earliestPlaceOfSlot[slot], place);
}

// Walks the tree's filings in leaf order, reading each one's object and place, counting them by kind and the queries
// met by slot, and marking those as filed, and the first filing of each as the one it is searched for from.
void GatherFilings(const RTree& tree) {
    g_filings.clear();
    tree.ForEachFiled([](CInstance* instance, const RTreeRect& exact) {
        g_filings.push_back({exact, {}, instance, nullptr, 0, INSTANCE_NOT_COLLISION_QUERY, 0, false, false});
    });
    g_filingsOfKind.fill(0);
    g_unlistedOfKind.fill(0);
    g_queriesEndOfKind.fill(0);
    const size_t count = g_filings.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kPairRecordAhead < count) {
            const CInstance* ahead = g_filings[i + kPairRecordAhead].instance;
            Collision_FetchLine(&ahead->objectIndex);
            Collision_FetchLine(&ahead->object);
            Collision_FetchLine(&ahead->collisionQueryPlace);
        }
        PairFiling& filing = g_filings[i];
        const CInstance* instance = filing.instance;
        filing.place = instance->collisionQueryPlace;
        filing.object = instance->object;
        filing.objectIndex = instance->objectIndex;
        filing.kind = PairSearchKindOf(filing.object, filing.objectIndex);
        filing.exact = PairSearchKindIsExact(filing.object, filing.objectIndex);
        ++g_filingsOfKind[filing.kind];
        if (filing.place == INSTANCE_NOT_COLLISION_QUERY) {
            ++g_unlistedOfKind[filing.kind];
        } else {
            g_queriesEndOfKind[filing.kind] = std::max(g_queriesEndOfKind[filing.kind], filing.place + 1);
            filing.rect = CollisionTree_RectOf(instance);
            filing.searches = g_pairQueryFiled[filing.place] == 0;
            g_pairQueryFiled[filing.place] = 1;
            CountPairQuery(PairSearchSlotOf(filing.object, filing.objectIndex), filing.place);
        }
    }
}

// How many filings of the kinds queries placed from earliest on may pair with, as far as the counts tell: of a kind
// whose queries all lie before earliest only those that are no query, of the others all.
uint64_t PairFilingsFrom(uint64_t kinds, uint32_t earliest) {
    const auto filingsOf = [earliest](size_t kind) -> uint64_t {
        return g_queriesEndOfKind[kind] <= earliest ? g_unlistedOfKind[kind] : g_filingsOfKind[kind];
    };
    uint64_t filings = filingsOf(kEveryKind);
    for (uint64_t rest = kinds; rest != 0; rest &= rest - 1) filings += filingsOf(std::countr_zero(rest));
    return filings;
}

// The slot's queries read the grid: the filings of the kinds they want placed past the earliest of them go into it.
void ReadPairGridFrom(size_t slot) {
    g_slotReadsGrid[slot] = 1;
    const uint32_t earliest = g_earliestPlaceOfSlot[slot];
    g_gridFromOfKind[kEveryKind] = std::min(g_gridFromOfKind[kEveryKind], earliest);
    for (uint64_t rest = PairSearchWantsOfSlot(slot); rest != 0; rest &= rest - 1) {
        uint32_t& from = g_gridFromOfKind[static_cast<size_t>(std::countr_zero(rest))];
        from = std::min(from, earliest);
    }
}

// Chooses the slots whose queries read the grid: those with enough queries for the filings they may pair with, and
// then those wanting only kinds the grid holds anyway.
void ChoosePairGridReaders() {
    g_slotReadsGrid.assign(g_queriesOfSlot.size(), 0);
    g_gridFromOfKind.fill(INSTANCE_NOT_COLLISION_QUERY);
    uint64_t kinds = 0;
    for (size_t slot = 0; slot < g_queriesOfSlot.size(); ++slot) {
        const uint64_t wants = PairSearchWantsOfSlot(slot);
        const uint32_t queries = g_queriesOfSlot[slot];
        if (queries == 0 || queries * kGridFilingsPerSearch < PairFilingsFrom(wants, g_earliestPlaceOfSlot[slot])) {
            continue;
        }
        ReadPairGridFrom(slot);
        kinds |= wants;
    }
    for (size_t slot = 0; slot < g_queriesOfSlot.size(); ++slot) {
        const uint64_t wants = PairSearchWantsOfSlot(slot);
        if (g_queriesOfSlot[slot] != 0 && g_slotReadsGrid[slot] == 0 && wants != 0 && (wants & ~kinds) == 0) {
            ReadPairGridFrom(slot);
        }
    }
}

// The cell of a coordinate, before wrapping: the shift rounds down for negative coordinates too.
int64_t PairCellOf(int32_t coordinate) { return static_cast<int64_t>(coordinate) >> g_grid.shift; }

// The cells' side is the power of two just above the larger side of most filings' boxes (seven in eight of those
// looked at: one in kPairSizeSample, which tells the sizes as well), so that most touch at most four cells. The grid
// has at most about twice as many cells as filings, and no fewer than kGridSpan a side so that a filing entered in
// several cells is in each only once, and a query reads each only once.
constexpr size_t kPairSizeSample = 8;

void ShapePairGrid(const RTreeRect& cover) {
    int64_t bySize[34] = {};
    int64_t sampled = 0;
    for (size_t i = 0; i < g_gridFilings.size(); i += kPairSizeSample, ++sampled) {
        const RTreeRect& box = g_gridFilings[i].box;
        const auto side = static_cast<uint64_t>(
            std::max(static_cast<int64_t>(box.maxX) - box.minX, static_cast<int64_t>(box.maxY) - box.minY) + 1);
        ++bySize[std::bit_width(side)];
    }
    int32_t shift = 0;
    for (int64_t covered = bySize[0]; covered * 8 < sampled * 7; covered += bySize[++shift]) {
    }
    const auto count = static_cast<int64_t>(g_gridFilings.size());
    g_grid.shift = std::min(shift, 31);
    const int64_t cellsMax = std::max<int64_t>(64, 2 * static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(count))));
    const auto sideFor = [](int64_t cells) {
        return static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(std::max(cells, kGridSpan))));
    };
    int64_t width = sideFor(PairCellOf(cover.maxX) - PairCellOf(cover.minX) + 1);
    int64_t height = sideFor(PairCellOf(cover.maxY) - PairCellOf(cover.minY) + 1);
    while (width * height > cellsMax) {
        if (width >= height && width > kGridSpan) {
            width /= 2;
        } else {
            height /= 2;
        }
    }
    g_grid.widthMask = static_cast<int32_t>(width - 1);
    g_grid.heightMask = static_cast<int32_t>(height - 1);
}

// Where the cell of the wrapped column and row lies: row by row.
size_t PairCellIndex(int64_t column, int64_t row) {
    return static_cast<size_t>(row * (g_grid.widthMask + 1) + column);
}

// Whether the box spans more than kGridSpan cells either way.
bool SpansManyPairCells(const RTreeRect& box) {
    return PairCellOf(box.maxX) - PairCellOf(box.minX) >= kGridSpan ||
           PairCellOf(box.maxY) - PairCellOf(box.minY) >= kGridSpan;
}

// Calls enter(cell) for every cell the box touches, or answers false for a box spanning more than kGridSpan cells.
template <typename Enter>
bool ForEachPairCell(const RTreeRect& box, Enter&& enter) {
    if (SpansManyPairCells(box)) return false;
    const int64_t x0 = PairCellOf(box.minX), y0 = PairCellOf(box.minY);
    const int64_t columns = PairCellOf(box.maxX) - x0 + 1, rows = PairCellOf(box.maxY) - y0 + 1;
    for (int64_t y = y0; y < y0 + rows; ++y) {
        for (int64_t x = x0; x < x0 + columns; ++x) enter(PairCellIndex(x & g_grid.widthMask, y & g_grid.heightMask));
    }
    return true;
}

// Files into the grid, by a counting sort, the filings some query reading it may pair with.
void BuildPairGrid() {
    g_gridFilings.clear();
    g_wideFilings.clear();
    RTreeRect cover{0, 0, 0, 0};
    for (uint32_t rank = 0; rank < g_filings.size(); ++rank) {
        const PairFiling& filing = g_filings[rank];
        if (filing.place <= g_gridFromOfKind[filing.kind]) continue;
        const RTreeRect& box = filing.box;
        cover = g_gridFilings.empty() ? box
                                      : RTreeRect{std::min(cover.minX, box.minX), std::min(cover.minY, box.minY),
                                                  std::max(cover.maxX, box.maxX), std::max(cover.maxY, box.maxY)};
        g_gridFilings.push_back({box, rank, filing.place});
    }
    ShapePairGrid(cover);
    const auto cells = static_cast<size_t>(g_grid.widthMask + 1) * static_cast<size_t>(g_grid.heightMask + 1);
    g_cellStarts.assign(cells + 1, 0);
    for (const PairGridEntry& filing : g_gridFilings) {
        if (!ForEachPairCell(filing.box, [](size_t cell) { ++g_cellStarts[cell + 1]; })) {
            g_wideFilings.push_back(filing);
        }
    }
    for (size_t cell = 0; cell < cells; ++cell) g_cellStarts[cell + 1] += g_cellStarts[cell];
    g_cellEntries.resize(g_cellStarts[cells]);
    // Each cell's next free entry: the starts are moved along while filling and put back after.
    for (const PairGridEntry& filing : g_gridFilings) {
        ForEachPairCell(filing.box, [&filing](size_t cell) { g_cellEntries[g_cellStarts[cell]++] = filing; });
    }
    for (size_t cell = cells; cell > 0; --cell) g_cellStarts[cell] = g_cellStarts[cell - 1];
    g_cellStarts[0] = 0;
}

// A query, and its tests of a filing its box overlaps: not itself, not an earlier query, a collision event either
// way. Every other query's place is another than the query's: a filing whose place is past the query's is no earlier
// query, which its grid entry tells alone, and it is the query itself only when that is listed twice.
struct PairQuery {
    CInstance* instance;
    RTreeRect rect;
    const CObject* object;
    int32_t objectIndex;
    uint32_t place;
    uint64_t wants;
    bool exact;  // PairSearchKindIsExact for the query
};

// Whether the query pairs with a filing placed past it.
bool PairsWith(const PairQuery& query, uint32_t rank) {
    const PairFiling& filing = g_filings[rank];
    if (filing.instance == query.instance || !PairSearchKindIn(filing.kind, query.wants)) return false;
    if (query.exact && filing.exact) return true;
    return PairSearchHasEvent(query.object, filing.objectIndex) || PairSearchHasEvent(filing.object, query.objectIndex);
}

// Whether the entry's box overlaps rect and its place is past place, tested without a jump: which entries overlap is
// past guessing.
bool PairEntryMeets(const PairGridEntry& entry, const RTreeRect& rect, uint32_t place) {
    const RTreeRect& box = entry.box;
    return (box.maxX >= rect.minX) & (rect.maxX >= box.minX) & (box.maxY >= rect.minY) & (rect.maxY >= box.minY) &
           (entry.place > place);
}

// Puts at found the ranks of the entries from begin to end that PairEntryMeets, and answers the end of those.
uint32_t* ReadPairCells(uint32_t begin, uint32_t end, const RTreeRect& rect, uint32_t place, uint32_t* found) {
    for (uint32_t e = begin; e < end; ++e) {
        *found = g_cellEntries[e].rank;
        found += static_cast<uint32_t>(PairEntryMeets(g_cellEntries[e], rect, place));
    }
    return found;
}

// The cells a query reads in a row lie one after another, unless the row wraps among them: the entries of each run
// of cells are read in one go. What overlaps is sorted by rank, the order a search of the tree meets it, and a
// filing met in two of the cells taken once. The query spans at most kGridSpan cells either way, no more than the
// grid has: each cell it reads is another.
void SearchPairGrid(const PairQuery& query) {
    const RTreeRect& rect = query.rect;
    const int64_t x0 = PairCellOf(rect.minX), y0 = PairCellOf(rect.minY);
    const int64_t columns = PairCellOf(rect.maxX) - x0 + 1, rows = PairCellOf(rect.maxY) - y0 + 1;
    const int64_t firstColumn = x0 & g_grid.widthMask;
    const int64_t beforeWrap = std::min(columns, g_grid.widthMask + 1 - firstColumn);
    std::array<std::pair<uint32_t, uint32_t>, 2 * kGridSpan> runs;
    size_t runCount = 0;
    size_t entries = g_wideFilings.size();
    for (int64_t y = y0; y < y0 + rows; ++y) {
        const size_t row = PairCellIndex(0, y & g_grid.heightMask);
        const size_t first = row + static_cast<size_t>(firstColumn);
        runs[runCount++] = {g_cellStarts[first], g_cellStarts[first + static_cast<size_t>(beforeWrap)]};
        if (beforeWrap < columns) {
            runs[runCount++] = {g_cellStarts[row], g_cellStarts[row + static_cast<size_t>(columns - beforeWrap)]};
        }
        entries += runs[runCount - 1].second - runs[runCount - 1].first;
        if (beforeWrap < columns) entries += runs[runCount - 2].second - runs[runCount - 2].first;
    }
    if (g_searchRanks.size() < entries) g_searchRanks.resize(entries);
    uint32_t* const found = g_searchRanks.data();
    uint32_t* end = found;
    for (size_t run = 0; run < runCount; ++run) {
        end = ReadPairCells(runs[run].first, runs[run].second, rect, query.place, end);
    }
    for (const PairGridEntry& entry : g_wideFilings) {
        if (PairEntryMeets(entry, rect, query.place)) *end++ = entry.rank;
    }
    if (end - found > 1) std::sort(found, end);
    PairSearchAnswer& answer = g_pairAnswers[query.place];
    answer.begin = static_cast<uint32_t>(g_pairFound.size());
    for (const uint32_t* rank = found; rank != end; ++rank) {
        if (rank != found && *rank == rank[-1]) continue;
        if (PairsWith(query, *rank)) g_pairFound.push_back(g_filings[*rank].instance);
    }
    answer.end = static_cast<uint32_t>(g_pairFound.size());
}

// The plain search, for a query of a kind few want or one spanning many cells (which would read cells holding far
// more than it meets): each filing found is read from its record.
void SearchPairTree(const RTree& tree, const PairQuery& query) {
    PairSearchAnswer& answer = g_pairAnswers[query.place];
    answer.begin = static_cast<uint32_t>(g_pairFound.size());
    int32_t hits = 0;
    tree.Search(query.rect, hits, [&query](CInstance* found) {
        if (found == query.instance || found->collisionQueryPlace < query.place) return true;
        if (PairSearchHasEvent(query.object, found->objectIndex) ||
            PairSearchHasEvent(found->object, query.objectIndex)) {
            g_pairFound.push_back(found);
        }
        return true;
    });
    answer.end = static_cast<uint32_t>(g_pairFound.size());
}

void SearchPairsOf(const RTree& tree, CInstance* instance, const RTreeRect& rect, const CObject* object,
                   int32_t objectIndex, uint32_t place) {
    g_pairAnswers[place] = {};
    const size_t slot = PairSearchSlotOf(object, objectIndex);
    const PairQuery query{instance, rect,  object, objectIndex, place, PairSearchWantsOfSlot(slot),
                          PairSearchKindIsExact(object, objectIndex)};
    if (query.wants == 0) return;
    if (g_slotReadsGrid[slot] != 0 && !SpansManyPairCells(rect)) {
        SearchPairGrid(query);
    } else {
        SearchPairTree(tree, query);
    }
}

}  // namespace

void CollisionPairSearch_Find(const RTree& tree, std::span<CInstance* const> queries, CollisionSearchPairs& pairs) {
    pairs.clear();
    g_pairFound.clear();
    // Every place is searched for once below, and its answer set then.
    g_pairAnswers.resize(queries.size());
    g_pairQueryFiled.assign(queries.size(), 0);
    // Each query's record holds its place while the pass runs: a query listed twice counts by its last place.
    for (size_t i = 0; i < queries.size(); ++i) {
        if (i + kPairPlaceAhead < queries.size()) {
            Collision_FetchLine(&queries[i + kPairPlaceAhead]->collisionQueryPlace);
        }
        queries[i]->collisionQueryPlace = static_cast<uint32_t>(i);
    }
    MakePairSearchWants();
    g_queriesOfSlot.assign(g_pairWants.size() + 1, 0);
    g_earliestPlaceOfSlot.assign(g_pairWants.size() + 1, INSTANCE_NOT_COLLISION_QUERY);
    GatherFilings(tree);
    for (size_t i = 0; i < queries.size(); ++i) {
        if (g_pairQueryFiled[i] == 0) {
            CountPairQuery(PairSearchSlotOf(queries[i]->object, queries[i]->objectIndex), static_cast<uint32_t>(i));
        }
    }
    ChoosePairGridReaders();
    BuildPairGrid();
    // The queries are searched for in the tree's leaf order, which finds the grid's cells and the neighbours'
    // filings still in the cache; an instance filed more than once is searched for once. A query not filed at all is
    // searched for after the others. The answers are put back in the list's order.
    const size_t filings = g_filings.size();
    for (size_t i = 0; i < filings; ++i) {
        const PairFiling& filing = g_filings[i];
        if (!filing.searches) continue;
        SearchPairsOf(tree, filing.instance, filing.rect, filing.object, filing.objectIndex, filing.place);
    }
    for (size_t i = 0; i < queries.size(); ++i) {
        if (g_pairQueryFiled[i] != 0) continue;
        CInstance* query = queries[i];
        SearchPairsOf(tree, query, CollisionTree_RectOf(query), query->object, query->objectIndex,
                      static_cast<uint32_t>(i));
    }
    for (size_t i = 0; i < queries.size(); ++i) {
        queries[i]->collisionQueryPlace = INSTANCE_NOT_COLLISION_QUERY;
        for (uint32_t f = g_pairAnswers[i].begin; f < g_pairAnswers[i].end; ++f) {
            pairs.emplace_back(queries[i], g_pairFound[f]);
        }
    }
}
