#include "game/pathfinding/grid_search_in_place.h"

#include <cmath>

#include "ds/ds_grid.h"
#include "ds/ds_common.h"
#include "game/game_builtins.h"

namespace path_search {

namespace {

using kzl::Value;

// Past this many cells the per-cell arrays would cost more memory than the search is worth; the scripts' run takes
// such boards. The division by the width below relies on this bound too.
constexpr int64_t kInPlaceMaxCells = int64_t{1} << 20;
constexpr double kInPlaceWall = 1;

// a compared with b as script values compare, within the run-wide epsilon.
int32_t CompareReals(double a, double b) {
    TaggedValue left;
    TaggedValue right;
    Value_InitReal(&left, a);
    Value_InitReal(&right, b);
    return Value_Compare(&left, &right, Value_Epsilon, true);
}

// The grid a real handle names; null for any other value.
const CDS_Grid* GridOf(const Value& handle) {
    const TaggedValue* raw = handle.Raw();
    if (raw->kind != VALUE_REAL || raw->real != std::floor(raw->real)) return nullptr;
    if (raw->real < 0 || raw->real > INT32_MAX) return nullptr;
    return dsGrids.Find(static_cast<int32_t>(raw->real));
}

// A cell id the run can stand in for: a whole real below count, and not -0 (a map tells 0 and -0 apart).
bool CellIdOf(const Value& value, int64_t count, int32_t& cell) {
    const TaggedValue* raw = value.Raw();
    if (raw->kind != VALUE_REAL || std::signbit(raw->real)) return false;
    if (raw->real != std::floor(raw->real) || raw->real >= static_cast<double>(count)) return false;
    cell = static_cast<int32_t>(raw->real);
    return true;
}

// The frontier as the script priority queue keeps it: entries in storage positions, the last moved into a freed
// place, and a binary heap over them picking the lowest priority (of priorities equal within the queue's precision,
// the lowest position). The heap sifts exactly as the queue's own heap does, so that near-equal priorities come off
// in the same order; each heap slot carries its entry's priority and cell, which spares the sifts an indirection.
class InPlaceFrontier {
public:
    void Clear(double precision) {
        m_heap.clear();
        m_slotOf.clear();
        m_precision = precision;
    }
    void Add(int32_t cell, double priority) {
        const auto position = static_cast<int32_t>(m_heap.size());
        const Entry added{priority, position, cell};
        m_heap.push_back(added);
        if (m_slotOf.size() <= static_cast<size_t>(position)) m_slotOf.resize(static_cast<size_t>(position) + 1);
        SiftUp(position, added);
    }
    bool Empty() const { return m_heap.empty(); }
    int32_t TakeLowest() {
        const int32_t cell = m_heap.front().cell;
        const int32_t position = m_heap.front().position;
        const auto last = static_cast<int32_t>(m_heap.size()) - 1;
        const Entry moved = m_heap.back();
        m_heap.pop_back();
        if (m_heap.empty()) return cell;
        SiftDown(0, moved);
        // The entry stored last takes the freed position; a lower position can only win ties, so it can only rise.
        if (last != position) {
            const int32_t slot = m_slotOf[static_cast<size_t>(last)];
            Entry renumbered = m_heap[static_cast<size_t>(slot)];
            renumbered.position = position;
            SiftUp(slot, renumbered);
        }
        return cell;
    }

private:
    struct Entry {
        double priority;
        int32_t position;
        int32_t cell;
    };

    // a's priority below b's beyond the queue's precision, or equal within it (two infinities are equal, other
    // unordered pairs not) and a stored first: the queue's own comparison with its common case tested first.
    bool Before(const Entry& a, const Entry& b) const {
        const double difference = a.priority - b.priority;
        if (difference < -m_precision) return true;
        if (difference > m_precision) return false;
        if (std::isnan(difference) && !(std::isinf(a.priority) && std::isinf(b.priority))) return false;
        return a.position < b.position;
    }
    void Place(int32_t slot, const Entry& entry) {
        m_heap[static_cast<size_t>(slot)] = entry;
        m_slotOf[static_cast<size_t>(entry.position)] = slot;
    }
    // SiftUp and SiftDown place the entry given at the slot and move it up or down from there; the entry comes in
    // registers, as reading back the slot just written (in parts) would wait for the writes.
    void SiftUp(int32_t slot, const Entry entry) {
        while (slot > 0) {
            const int32_t parent = (slot - 1) / 2;
            if (!Before(entry, m_heap[static_cast<size_t>(parent)])) break;
            Place(slot, m_heap[static_cast<size_t>(parent)]);
            slot = parent;
        }
        Place(slot, entry);
    }
    void SiftDown(int32_t slot, const Entry entry) {
        const auto size = static_cast<int32_t>(m_heap.size());
        for (;;) {
            int32_t child = 2 * slot + 1;
            if (child >= size) break;
            const Entry* below = &m_heap[static_cast<size_t>(child)];
            if (child + 1 < size && Before(below[1], below[0])) {
                ++child;
                ++below;
            }
            if (!Before(*below, entry)) break;
            Place(slot, *below);
            slot = child;
        }
        Place(slot, entry);
    }

    std::vector<Entry> m_heap;      // heap order
    std::vector<int32_t> m_slotOf;  // by storage position: its heap slot
    double m_precision = 0;
};

// The neighbour steps of the eight-direction list, in its order, and what each step costs by the directional weight
// grid.
struct InPlaceSteps {
    int32_t dx[8];
    int32_t dy[8];
    double weight[8];
};

// A step's direction depends on its offset alone (the coordinates are whole and exact in single precision): the
// offsets, and the directional weight grid's column and row for each, are worked out once through the same built-ins
// the scripts call.
struct InPlaceStepTable {
    int32_t dx[8];
    int32_t dy[8];
    int32_t column[8];
    int32_t row[8];
};

const InPlaceStepTable& StepTable(kzl::Scope& s) {
    thread_local const InPlaceStepTable table = [&s] {
        InPlaceStepTable made{};
        for (int i = 0; i < 8; ++i) {
            const Value dx = fn::sign(s, fn::lengthdir_x(s, 1, 45 * i));
            const Value dy = fn::sign(s, fn::lengthdir_y(s, 1, 45 * i));
            made.dx[i] = static_cast<int32_t>(dx.Real());
            made.dy[i] = static_cast<int32_t>(dy.Real());
            const Value direction = fn::point_direction(s, 0, 0, dx, dy);
            made.column[i] = static_cast<int32_t>(fn::sign(s, fn::lengthdir_x(s, 1, direction)).Real()) + 1;
            made.row[i] = static_cast<int32_t>(fn::sign(s, fn::lengthdir_y(s, 1, direction)).Real()) + 1;
        }
        return made;
    }();
    return table;
}

bool ReadSteps(kzl::Scope& s, const GridSearch& search, InPlaceSteps& steps) {
    const bool weighted = search.directionalWeights != -4;
    const CDS_Grid* directional = weighted ? GridOf(search.directionalWeights) : nullptr;
    if (weighted && directional == nullptr) return false;
    const InPlaceStepTable& table = StepTable(s);
    for (int i = 0; i < 8; ++i) {
        steps.dx[i] = table.dx[i];
        steps.dy[i] = table.dy[i];
        steps.weight[i] = 0;
        if (!weighted) continue;
        if (!directional->Contains(table.column[i], table.row[i])) return false;
        const TaggedValue* cell = directional->Cell(table.column[i], table.row[i]);
        if (cell->kind != VALUE_REAL) return false;
        steps.weight[i] = cell->real;
    }
    return true;
}

// Division by the board's width as a multiplication by its reciprocal rounded up to 40 fraction bits: exact for
// dividends and divisors up to 2^20 (the rounding, times the dividend, stays below one 2^40th of the divisor).
class InPlaceDivider {
public:
    explicit InPlaceDivider(int32_t divisor)
        : m_reciprocal(((uint64_t{1} << 40) + static_cast<uint64_t>(divisor) - 1) / static_cast<uint64_t>(divisor)) {}
    int32_t Quotient(int32_t dividend) const {
        return static_cast<int32_t>((static_cast<uint64_t>(dividend) * m_reciprocal) >> 40);
    }

private:
    uint64_t m_reciprocal;
};

// The per-cell arrays and the frontier, kept from one search to the next: a board's worth of fresh memory for every
// search would cost more than the search. A cell counts as reached only when stamped with the current search, so
// that nothing needs resetting between searches.
struct InPlaceCells {
    std::vector<double> cost;
    std::vector<int32_t> order;       // by cell: its place in the outcome's lists, when reached
    std::vector<uint32_t> reachedIn;  // by cell: the search that last reached it
    uint32_t stamp = 0;
    InPlaceFrontier frontier;
    InPlaceOutcome found;  // filled afresh by each search, its lists keeping their room

    void Begin(size_t count) {
        if (reachedIn.size() != count || ++stamp == 0) {
            cost.resize(count);
            order.resize(count);
            reachedIn.assign(count, 0);
            stamp = 1;
        }
        frontier.Clear(DsPrecision);
        found.cells.clear();
        found.cameFrom.clear();
        found.costs.clear();
        found = InPlaceOutcome{std::move(found.cells), std::move(found.cameFrom), std::move(found.costs)};
    }
};

class InPlaceRun {
public:
    InPlaceRun(const GridSearch& search, const CDS_Grid& board, const CDS_Grid& weights, const InPlaceSteps& steps,
               int32_t goal, InPlaceCells& cells, InPlaceOutcome& out)
        : m_search(search),
          m_board(board),
          m_weights(weights),
          m_steps(steps),
          m_width(board.Width()),
          m_byWidth(m_width),
          m_goal(goal),
          m_goalX(goal % m_width),
          m_goalY(goal / m_width),
          m_out(out),
          m_frontier(cells.frontier),
          m_cost(cells.cost.data()),
          m_order(cells.order.data()),
          m_reachedIn(cells.reachedIn.data()),
          m_stamp(cells.stamp),
          m_boardCells(board.Cell(0, 0)),
          m_weightsByCell(weights.Width() == board.Width() && weights.Height() >= board.Height() ? weights.Cell(0, 0)
                                                                                                : nullptr),
          m_epsilon(Value_Epsilon) {}

    // False when a cell met on the way is not one the run can match the scripts on.
    bool Run(int32_t start) {
        m_frontier.Add(start, 0);
        Reach(start, start, 0);
        const bool limited = CompareReals(m_search.budget.Real(), 0) != 0;
        while (!m_frontier.Empty()) {
            const int32_t current = m_frontier.TakeLowest();
            if (current == m_goal) {
                m_out.reachedGoal = true;
                break;
            }
            if (!Expand(current)) return false;
            if (limited && CompareReals(m_out.examined, m_search.budget.Real()) > 0) break;
        }
        return true;
    }

private:
    bool Expand(int32_t current) {
        const int32_t y = m_byWidth.Quotient(current);
        const int32_t x = current - y * m_width;
        if (current == 0) ++m_out.zeroNumeratorWarnings;
        int32_t listed = 0;  // counted here, where the compiler can keep it in a register
        for (int i = 0; i < 8; ++i) {
            const int32_t nx = x + m_steps.dx[i];
            const int32_t ny = y + m_steps.dy[i];
            if (!m_board.Contains(nx, ny)) continue;
            const int32_t next = nx + m_width * ny;
            const TaggedValue& cell = m_boardCells[next];
            if (cell.kind != VALUE_REAL) return false;
            // A wall is the real 1 as script values compare (a NaN is none).
            if (std::fabs(cell.real - kInPlaceWall) <= m_epsilon) continue;
            ++listed;
            if (!Examine(current, {next, nx, ny, i})) return false;
        }
        m_out.examined += listed;
        m_out.keptIndex = true;
        m_out.index = listed;
        return true;
    }

    // A listed neighbour: its cell id, column and row (what the scripts work out again from the id), and its step.
    struct Neighbour {
        int32_t cell;
        int32_t x;
        int32_t y;
        int32_t step;
    };

    // The step's cost is added as the scripts add it: directional weight plus cost so far, then the cell's weight.
    bool Examine(int32_t current, const Neighbour& next) {
        // The directional weight works out the next cell's column, the cell weight script its own.
        if (next.cell == 0) m_out.zeroNumeratorWarnings += 2;
        double weight = 0;
        if (!CellWeight(next, weight)) return false;
        const double newCost = (m_steps.weight[next.step] + m_cost[static_cast<size_t>(current)]) + weight;
        const size_t at = static_cast<size_t>(next.cell);
        // Better only when below the cost so far beyond the epsilon (never when either is NaN).
        if (Reached(at) && !(newCost - m_cost[at] < -m_epsilon)) return true;
        // The heuristic works out the columns of the next cell and of the goal.
        m_out.zeroNumeratorWarnings += (next.cell == 0) + (m_goal == 0);
        const double heuristic =
            std::fabs(static_cast<double>(next.x - m_goalX)) + std::fabs(static_cast<double>(next.y - m_goalY));
        const double priority = heuristic + newCost;
        m_out.keptPriority = true;
        m_out.priority = priority;
        m_frontier.Add(next.cell, priority);
        Reach(next.cell, current, newCost);
        return true;
    }

    // The weight grid is read by the cell id over its own width: at the same index when it is as wide as the board and
    // at least as high.
    bool CellWeight(const Neighbour& next, double& weight) const {
        const TaggedValue* value = nullptr;
        if (m_weightsByCell != nullptr) {
            value = &m_weightsByCell[next.cell];
        } else {
            const int32_t width = m_weights.Width();
            const int32_t column = next.cell % width;
            const int32_t row = next.cell / width;
            if (!m_weights.Contains(column, row)) return false;
            value = m_weights.Cell(column, row);
        }
        if (value->kind != VALUE_REAL) return false;
        weight = value->real;
        return true;
    }

    bool Reached(size_t at) const { return m_reachedIn[at] == m_stamp; }

    void Reach(int32_t cell, int32_t from, double cost) {
        const size_t at = static_cast<size_t>(cell);
        m_cost[at] = cost;
        if (!Reached(at)) {
            m_reachedIn[at] = m_stamp;
            m_order[at] = static_cast<int32_t>(m_out.cells.size());
            m_out.cells.push_back(cell);
            m_out.cameFrom.push_back(from);
            m_out.costs.push_back(cost);
        } else {
            m_out.cameFrom[static_cast<size_t>(m_order[at])] = from;
            m_out.costs[static_cast<size_t>(m_order[at])] = cost;
        }
    }

    const GridSearch& m_search;
    const CDS_Grid& m_board;
    const CDS_Grid& m_weights;
    const InPlaceSteps& m_steps;
    const int32_t m_width;
    const InPlaceDivider m_byWidth;
    const int32_t m_goal;
    const int32_t m_goalX;
    const int32_t m_goalY;
    InPlaceOutcome& m_out;
    InPlaceFrontier& m_frontier;
    double* const m_cost;
    int32_t* const m_order;
    uint32_t* const m_reachedIn;
    const uint32_t m_stamp;
    const TaggedValue* const m_boardCells;     // by cell id: the board is stored row after row
    const TaggedValue* const m_weightsByCell;  // the same for the weights grid, or null when it is laid out otherwise
    const double m_epsilon;
};

}  // namespace

bool SearchInPlace(kzl::Scope& s, const GridSearch& search, InPlaceOutcome& out) {
    if (search.order != SearchOrder::AStar || search.directions != SearchDirections::Eight ||
        search.stepDirection != StepDirection::UnlessNone || !search.cellsByWidth) {
        return false;
    }
    const CDS_Grid* board = GridOf(search.grid);
    const CDS_Grid* weights = GridOf(search.weights);
    if (board == nullptr || weights == nullptr || board->Width() <= 0 || weights->Width() <= 0) return false;
    const int64_t count = int64_t{board->Width()} * board->Height();
    if (count > kInPlaceMaxCells || search.budget.Raw()->kind != VALUE_REAL) return false;
    int32_t start = 0;
    int32_t goal = 0;
    if (!CellIdOf(search.start, count, start) || !CellIdOf(search.goal, count, goal)) return false;
    InPlaceSteps steps;
    if (!ReadSteps(s, search, steps)) return false;
    thread_local InPlaceCells cells;
    cells.Begin(static_cast<size_t>(count));
    InPlaceOutcome& found = cells.found;
    if (!InPlaceRun(search, *board, *weights, steps, goal, cells, found).Run(start)) return false;
    out = found;
    return true;
}

}  // namespace path_search
