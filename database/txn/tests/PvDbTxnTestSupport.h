#pragma once

// What the tests of copying blocks between drawings compare of a block.

#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"

#include <set>
#include <string>

/// The tag and value ("TAG=value") of every attribute the references in the block record whose
/// id is block own; empty where the record does not open.
inline std::multiset<std::wstring> pvBlockAttributeValues(KtDbObjectId block)
{
    std::multiset<std::wstring> values;
    KtDbBlockTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(block, record, KtDb::kForRead) != Tavo::eOk)
        return values;
    KtDbBlockTableRecordIterator *it = nullptr;
    (void)record->newIterator(it);
    for (; it && !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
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
        (void)entity->close();
    }
    delete it;
    (void)record->close();
    return values;
}
