/*
 * Checks that the queue keeps one element for each distinct mix of block, entity and change kind,
 * in order of first arrival, through appends, merges and clears. Changes are written as triples of
 * small numbers: append turns them into ids for the queue, and contents turns the queue back into
 * triples, so that both sides compare as plain vectors.
 */
#include "PvGsModifiedDrawableQueue.h"

#include "PvGsNodeTestDrawable.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Method = ITavoGsView::ChangeMethod;
using Triple = std::tuple<int, int, int>; // entity, block (0 none), kind

std::vector<Triple> contents(const PvGsModifiedDrawableQueue &queue)
{
    std::vector<Triple> out;
    for (auto it = queue.front(); it != queue.last(); ++it) {
        const auto *e = *it;
        int entity = -1;
        int block = 0;
        // Ids are turned back into numbers by trying 1 to 63, so test data must stay in that
        // range. An unknown entity reads as -1, an unmatched block as 0.
        for (int n = 1; n < 64; ++n) {
            if (e->entityId == pvGsTestId(n))
                entity = n;
            if (e->blockId == pvGsTestId(n))
                block = n;
        }
        out.emplace_back(entity, block, static_cast<int>(e->method));
    }
    return out;
}

void append(PvGsModifiedDrawableQueue &queue, const std::vector<Triple> &changes)
{
    for (const Triple &c : changes) {
        // Block 0 becomes a null id, which the queue treats as a block of its own.
        const KtDbObjectId block = std::get<1>(c) ? pvGsTestId(std::get<1>(c)) : KtDbObjectId();
        queue.appendDrawable(block, pvGsTestId(std::get<0>(c)),
                             static_cast<Method>(std::get<2>(c)));
    }
}

} // namespace

TEST(PvGsModifiedDrawableQueue, KeepsEachChangeOnceInOrderOfFirstArrival)
{
    struct Case
    {
        const char *name;
        std::vector<Triple> changes;
        std::vector<Triple> expected;
    };

    // In the third case the last two of four changes repeat the first two, which leaves two
    // elements.
    const Case cases[] = {
            {"modified three times", {{1, 9, 2}, {1, 9, 2}, {1, 9, 2}}, {{1, 9, 2}}},
            {"added, modified, erased",
             {{1, 9, 1}, {1, 9, 2}, {1, 9, 3}},
             {{1, 9, 1}, {1, 9, 2}, {1, 9, 3}}},
            {"added then modified twice",
             {{1, 9, 1}, {1, 9, 2}, {1, 9, 1}, {1, 9, 2}},
             {{1, 9, 1}, {1, 9, 2}}},
            {"one entity under two blocks",
             {{1, 9, 2}, {1, 8, 2}, {1, 0, 2}},
             {{1, 9, 2}, {1, 8, 2}, {1, 0, 2}}},
            {"two entities interleaved",
             {{2, 9, 2}, {1, 9, 2}, {2, 9, 2}, {1, 9, 3}},
             {{2, 9, 2}, {1, 9, 2}, {1, 9, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGsModifiedDrawableQueue queue;
        append(queue, c.changes);
        EXPECT_EQ(contents(queue), c.expected);
        EXPECT_EQ(queue.size(), static_cast<int>(c.expected.size()));
    }
}

TEST(PvGsModifiedDrawableQueue, DrawableFormSkipsNullAndIdlessDrawables)
{
    PvGsModifiedDrawableQueue queue;
    PvGsNodeTestDrawable transient;
    PvGsNodeTestDrawable line(pvGsTestId(3));
    queue.appendDrawable(static_cast<const KtGiDrawable *>(nullptr), ITavoGsView::kAdded);
    queue.appendDrawable(&transient, ITavoGsView::kAdded);
    queue.appendDrawable(&line, ITavoGsView::kAdded);
    // The id form without a block matches what the drawable form queued, so {3, 0, 1} appears
    // once.
    queue.appendDrawable(pvGsTestId(3), ITavoGsView::kAdded);
    EXPECT_EQ(contents(queue), (std::vector<Triple>{{3, 0, 1}}));
}

TEST(PvGsModifiedDrawableQueue, AppendQueueMergesWithoutDuplicates)
{
    PvGsModifiedDrawableQueue device;
    PvGsModifiedDrawableQueue view;
    append(view, {{1, 9, 2}});
    append(device, {{2, 9, 1}, {1, 9, 2}, {1, 9, 3}});
    view.appendQueue(device);
    // Appending a queue to itself must end and add nothing.
    view.appendQueue(view);
    EXPECT_EQ(contents(view), (std::vector<Triple>{{1, 9, 2}, {2, 9, 1}, {1, 9, 3}}));
    EXPECT_EQ(device.size(), 3); // the source keeps its elements
}

TEST(PvGsModifiedDrawableQueue, ClearForgetsElementsSoTheyQueueAgain)
{
    PvGsModifiedDrawableQueue queue;
    EXPECT_EQ(queue.front(), nullptr);
    EXPECT_EQ(queue.last(), nullptr);
    append(queue, {{1, 9, 2}, {2, 9, 2}});
    queue.clear();
    EXPECT_TRUE(queue.isEmpty());
    // After a clear the two ends are equal, which is all an empty loop needs.
    EXPECT_EQ(queue.front(), queue.last());
    // The reversed order shows that neither the old elements nor their positions are remembered.
    append(queue, {{2, 9, 2}, {1, 9, 2}});
    EXPECT_EQ(contents(queue), (std::vector<Triple>{{2, 9, 2}, {1, 9, 2}}));
}
