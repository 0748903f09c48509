// Work shared out among a few threads: the pieces of a long step that need
// nothing of each other (emptying the folders of an old class web, drawing
// and encoding chart tiles) done side by side, the step over when every piece
// is done.
//
// `SceShareWork` runs `work(helper, index)` once for every index below
// `count`, on the calling thread and on at most `helpers` more threads (never
// more than the machine has processors besides the caller's); `helper` is
// the number of the thread doing the piece, 0 for the caller, below
// `SceWorkThreads(helpers)`, so that a caller can keep one set of tools per
// thread. Pieces are taken in index order, each by one thread; a thread that
// cannot be started leaves its share to the others. The call returns when
// every piece has run. `work` must not throw, and whatever it touches besides
// its own piece and its thread's tools must be safe to use from several
// threads at once.
#pragma once

#include <cstddef>
#include <functional>

// The threads that `SceShareWork` may use with `helpers`: the caller's and
// the helpers that the machine's processors allow.
unsigned SceWorkThreads(unsigned helpers);

void SceShareWork(
    std::size_t count, unsigned helpers, const std::function<void(unsigned helper, std::size_t index)>& work);
