#pragma once

// What the tests of copying blocks between drawings compare of a block.

#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "PvDbSpaceContents.h"

#include <set>
#include <string>

/// The tag and value ("TAG=value") of every attribute the references in the block record whose
/// id is block own; empty where the record does not open.
inline std::multiset<std::wstring> pvBlockAttributeValues(KtDbObjectId block)
{
    std::multiset<std::wstring> values;
    pvForEachSpaceEntity(block, [&](KtDbEntity *entity) {
        auto *reference = KtDbBlockReference::cast(entity);
        KtDbObjectIterator *owned = reference ? reference->attributeIterator() : nullptr;
        for (; owned && !owned->done(); owned->step()) {
            KtDbAttribute *attribute = nullptr;
            if (ktdbOpenObjectAs(owned->objectId(), attribute, KtDb::kForRead) != Tavo::eOk)
                continue;
            values.insert(std::wstring(attribute->tagConst()) + L"="
                          + attribute->textStringConst());
            (void)attribute->close();
        }
        delete owned;
    });
    return values;
}
