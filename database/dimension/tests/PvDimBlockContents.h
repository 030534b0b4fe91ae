#pragma once

// Reading the block a dimension built, for the tests that check what its recomputation made.

#include "KtDbBlockTableRecord.h"
#include "KtDbDimension.h"
#include "KtDbEntity.h"
#include "KtDbOpenObjectAs.h"

#include <gtest/gtest.h>

/// Closes dimension (open for read) and calls visit with each entity of its block, open for
/// read while visited. Adds a failure when the block does not open.
template <class Visit> void pvVisitDimBlock(KtDbDimension *dimension, Visit &&visit)
{
    const KtDbObjectId blockId = dimension->dimBlockId();
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk) {
        ADD_FAILURE() << "no block";
        return;
    }
    KtDbBlockTableRecordIterator *it = nullptr;
    EXPECT_EQ(block->newIterator(it), Tavo::eOk);
    for (; !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        visit(entity);
        EXPECT_EQ(entity->close(), Tavo::eOk);
    }
    delete it;
    EXPECT_EQ(block->close(), Tavo::eOk);
}
