#include "game/pathfinding/grid_search_in_place.h"

#include <cmath>

#include "ds/ds_grid.h"
#include "ds/ds_priority_heap.h"
#include "game/game_builtins.h"

namespace path_search {

namespace {

using kzl::Value;

// Past this many cells the per-cell arrays would cost more memory than the search is worth; the scripts' run takes
// such boards.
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

// The frontier as the script priority queue keeps it: entries in storage order, the last moved into a freed place,
// and the queue's own heap of positions picking the lowest priority (of equal ones, the lowest position), over the
// priorities as plain reals.
class InPlaceFrontier {
public:
    void Add(int32_t cell, double priority) {
        m_cells.push_back(cell);
        m_priorities.push_back(priority);
        m_lowest.Push(m_priorities.data(), static_cast<int32_t>(m_cells.size()) - 1);
    }
    bool Empty() const { return m_cells.empty(); }
    int32_t TakeLowest() {
        const auto count = static_cast<int32_t>(m_cells.size());
        const int32_t position = m_lowest.Top(m_priorities.data(), count);
        const int32_t cell = m_cells[static_cast<size_t>(position)];
        m_lowest.Remove(m_priorities.data(), position);
        const int32_t last = count - 1;
        m_cells[static_cast<size_t>(position)] = m_cells[static_cast<size_t>(last)];
        m_priorities[static_cast<size_t>(position)] = m_priorities[static_cast<size_t>(last)];
        if (last != position) m_lowest.Move(m_priorities.data(), last, position);
        m_cells.pop_back();
        m_priorities.pop_back();
        return cell;
    }

private:
    std::vector<int32_t> m_cells;
    std::vector<double> m_priorities;
    DsPriorityHeap<-1, double> m_lowest;
};

// The neighbour steps of the eight-direction list, in its order, and what each step costs by the directional weight
// grid. A step's direction depends on its offset alone (the coordinates are whole and exact in single precision), so
// both are worked out once, through the same built-ins the scripts call.
struct InPlaceSteps {
    int32_t dx[8];
    int32_t dy[8];
    double weight[8];
};

bool ReadSteps(kzl::Scope& s, const GridSearch& search, InPlaceSteps& steps) {
    const bool weighted = search.directionalWeights != -4;
    const CDS_Grid* directional = weighted ? GridOf(search.directionalWeights) : nullptr;
    if (weighted && directional == nullptr) return false;
    for (int i = 0; i < 8; ++i) {
        const Value dx = fn::sign(s, fn::lengthdir_x(s, 1, 45 * i));
        const Value dy = fn::sign(s, fn::lengthdir_y(s, 1, 45 * i));
        steps.dx[i] = static_cast<int32_t>(dx.Real());
        steps.dy[i] = static_cast<int32_t>(dy.Real());
        steps.weight[i] = 0;
        if (!weighted) continue;
        const Value direction = fn::point_direction(s, 0, 0, dx, dy);
        const auto column = static_cast<int32_t>(fn::sign(s, fn::lengthdir_x(s, 1, direction)).Real()) + 1;
        const auto row = static_cast<int32_t>(fn::sign(s, fn::lengthdir_y(s, 1, direction)).Real()) + 1;
        if (!directional->Contains(column, row)) return false;
        const TaggedValue* cell = directional->Cell(column, row);
        if (cell->kind != VALUE_REAL) return false;
        steps.weight[i] = cell->real;
    }
    return true;
}

// The per-cell arrays, kept from one search to the next: a board's worth of fresh memory for every search would cost
// more than the search.
struct InPlaceCells {
    std::vector<double> cost;
    std::vector<int32_t> order;  // by cell: its place in the outcome's lists, -1 before it is reached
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
          m_goal(goal),
          m_goalX(goal % m_width),
          m_goalY(goal / m_width),
          m_out(out),
          m_cost(cells.cost),
          m_order(cells.order) {
        const size_t count = static_cast<size_t>(board.Width()) * static_cast<size_t>(board.Height());
        m_cost.resize(count);  // read only where order says the cell was reached
        m_order.assign(count, -1);
    }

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
        const int32_t x = current % m_width;
        const int32_t y = current / m_width;
        if (current == 0) ++m_out.zeroNumeratorWarnings;
        Neighbour list[8];
        int32_t size = 0;
        for (int i = 0; i < 8; ++i) {
            const int32_t nx = x + m_steps.dx[i];
            const int32_t ny = y + m_steps.dy[i];
            if (!m_board.Contains(nx, ny)) continue;
            const TaggedValue* cell = m_board.Cell(nx, ny);
            if (cell->kind != VALUE_REAL) return false;
            if (CompareReals(cell->real, kInPlaceWall) == 0) continue;
            list[size++] = {nx + m_width * ny, nx, ny, i};
        }
        m_out.keptIndex = true;
        m_out.index = size;
        for (int32_t k = 0; k < size; ++k) {
            ++m_out.examined;
            if (!Examine(current, list[k])) return false;
        }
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
        if (m_order[at] >= 0 && !(CompareReals(newCost, m_cost[at]) < 0)) return true;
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

    // The weight grid is read by the cell id over its own width (the board's, mostly: no division then).
    bool CellWeight(const Neighbour& next, double& weight) const {
        const int32_t width = m_weights.Width();
        const int32_t column = width == m_width ? next.x : next.cell % width;
        const int32_t row = width == m_width ? next.y : next.cell / width;
        if (!m_weights.Contains(column, row)) return false;
        const TaggedValue* value = m_weights.Cell(column, row);
        if (value->kind != VALUE_REAL) return false;
        weight = value->real;
        return true;
    }

    void Reach(int32_t cell, int32_t from, double cost) {
        const size_t at = static_cast<size_t>(cell);
        m_cost[at] = cost;
        if (m_order[at] < 0) {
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
    const int32_t m_goal;
    const int32_t m_goalX;
    const int32_t m_goalY;
    InPlaceOutcome& m_out;
    InPlaceFrontier m_frontier;
    std::vector<double>& m_cost;
    std::vector<int32_t>& m_order;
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
    InPlaceOutcome found;
    if (!InPlaceRun(search, *board, *weights, steps, goal, cells, found).Run(start)) return false;
    out = std::move(found);
    return true;
}

}  // namespace path_search
