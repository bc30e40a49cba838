#include "game/pathfinding/maze_generation.h"

#include "game/game_builtins.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kMazeWall = 1;

// One walk from the post (x, y): each step draws one of the posts two cells away that lie inside the border and,
// when that post is still open, walls it and the edge between the two and moves there; else it stays put.
void WalkFromPost(kzl::Scope& s, const Value& grid, const Value& width, const Value& height, Value x, Value y,
                  const Value& steps) {
    fn::ds_grid_set(s, grid, x, y, kMazeWall);
    for (Value step = 0; step < steps; step += 1) {
        const Value candidates = fn::ds_list_create(s);
        if (x > 1) fn::ds_list_add(s, candidates, (x - 2) + y * width);
        if (x < width - 2) fn::ds_list_add(s, candidates, (x + 2) + y * width);
        if (y > 1) fn::ds_list_add(s, candidates, x + (y - 2) * width);
        if (y < height - 2) fn::ds_list_add(s, candidates, x + (y + 2) * width);
        const Value size = fn::ds_list_size(s, candidates);
        if (size > 0) {
            const Value post = fn::ds_list_find_value(s, candidates, fn::irandom(s, size - 1));
            const Value nx = post % width;
            const Value ny = fn::floor(s, post / width);
            if (fn::ds_grid_get(s, grid, nx, ny) == 0) {
                fn::ds_grid_set(s, grid, nx, ny, kMazeWall);
                fn::ds_grid_set(s, grid, nx + fn::floor(s, (x - nx) / 2), ny + fn::floor(s, (y - ny) / 2), kMazeWall);
                x = nx;
                y = ny;
            }
        }
        fn::ds_list_destroy(s, candidates);
    }
}

}  // namespace

TaggedValue& kzl_Script_maze_generate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_maze_generate");
    const Value width = 2 * fn::floor(s, Argument(argc, args, 0) / 2) + 1;
    const Value height = 2 * fn::floor(s, Argument(argc, args, 1) / 2) + 1;
    const Value steps = Argument(argc, args, 2) * 5 * (height + width);
    const Value walks = Argument(argc, args, 3) * fn::floor(s, height / 2) * fn::floor(s, width / 2);
    const Value grid = fn::ds_grid_create(s, width, height);
    fn::ds_grid_set_region(s, grid, 0, 0, width - 1, height - 1, kMazeWall);
    // A maze one cell wide or high has no inside: clearing the empty range would open its border.
    if (width > 2 && height > 2) fn::ds_grid_set_region(s, grid, 1, 1, width - 2, height - 2, 0);
    for (Value walk = 0; walk < walks; walk += 1) {
        const Value x = 2 * fn::irandom(s, fn::floor(s, width / 2));
        const Value y = 2 * fn::irandom(s, fn::floor(s, height / 2));
        WalkFromPost(s, grid, width, height, x, y, steps);
    }
    return Return(result, grid);
}
