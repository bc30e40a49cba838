// What the path searches share: the frontier of cells or nodes waiting to be expanded, a first-in, first-out queue for
// the breadth-first searches and a priority queue (lowest priority first) for the others, destroyed with its search;
// and the data-structure kinds that ds_exists tells apart.
#pragma once

#include "core/game_code.h"

namespace path_search {

constexpr int kDsTypeMap = 1;
constexpr int kDsTypeGrid = 5;

class Frontier {
public:
    Frontier(kzl::Scope& s, bool byPriority);
    Frontier(const Frontier&) = delete;
    Frontier& operator=(const Frontier&) = delete;
    ~Frontier();

    // A queue ignores the priority.
    void Add(const kzl::Value& entry, const kzl::Value& priority);
    // The oldest entry, or the one of lowest priority.
    kzl::Value Take();
    bool Empty();

private:
    kzl::Scope& m_s;
    const bool m_byPriority;
    const kzl::Value m_handle;
};

}  // namespace path_search
