// The LINE drawing of the DWG load benchmarks: 200,000 model-space LINE of different lengths,
// made through the object interface. Shared by the load benchmarks and those of opening and
// saving drawings.
#pragma once

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"

inline constexpr int kDwgLoadBenchLines = 200000;

/// Appends the lines to the model space of db; false when a step fails.
inline bool dwgLineBenchFill(KtDbDatabase &db)
{
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbBlockTableRecord *model = nullptr;
    const Tavo::ErrorStatus es = table->getAt(L"*Model_Space", model, KtDb::kForWrite);
    (void)table->close();
    if (es != Tavo::eOk)
        return false;
    for (int i = 0; i < kDwgLoadBenchLines; ++i) {
        auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1 + i % 7, 0));
        if (model->appendKtDbEntity(line) != Tavo::eOk) {
            delete line;
            (void)model->close();
            return false;
        }
        (void)line->close();
    }
    (void)model->close();
    return true;
}
