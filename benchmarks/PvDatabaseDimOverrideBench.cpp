// The effective dimension style of an object with five overrides, as every dimension draw
// resolves it (the style's variables, then the object's DSTYLE group applied with the setters'
// checks), against what one would use instead: a plain copy of the variable set.
#include "KtDbDatabase.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times the resolving of a dimension style with overrides against copying a style structure. The
// shared data is a database made by hand with one registered application, one dimension style and
// an xrecord whose xdata holds the overrides. The first benchmark passes the style's id and that
// carrier to the resolver on each iteration; the second needs no database.
struct DimOverrideBenchData
{
    KtDbDatabase *db = nullptr;
    KtDbObjectId styleId;
    KtDbXrecord *carrier = nullptr;

    DimOverrideBenchData()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = new KtDbDatabase(false, false);
        // The tables are added by hand, and the header is told the id of each one.
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
        KtDbObjectId tableId;
        // The application name is registered before the carrier's xdata, which is filed under
        // "ACAD".
        auto *apps = new KtDbRegAppTable;
        (void)db->addKtDbObject(tableId, apps);
        header._setregAppTable(tableId);
        auto *acad = new KtDbRegAppTableRecord;
        (void)acad->setName(L"ACAD");
        (void)apps->add(acad);
        (void)acad->close();
        (void)apps->close();

        auto *styles = new KtDbDimStyleTable;
        (void)db->addKtDbObject(tableId, styles);
        header._setdimStyleTable(tableId);
        auto *style = new KtDbDimStyleTableRecord;
        (void)style->setName(L"Standard");
        (void)styles->add(styleId, style);
        (void)style->close();
        (void)styles->close();

        carrier = new KtDbXrecord;
        KtDbObjectId carrierId;
        (void)db->addKtDbObject(carrierId, carrier);
        // Inside the braces each override is a pair: a 1070 group with the variable's number, then
        // its value in a group of the fitting type. So 1070, 41, 1040, 2.5 sets variable 41 to the
        // real 2.5, and 1070, 3, 1000, "<> mm" sets variable 3 to a text. The five are 41, 77,
        // 140, 271 and 3.
        resbuf *overrides =
                ktutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, 41, 1040, 2.5, 1070,
                              77, 1070, 1, 1070, 140, 1040, 3.5, 1070, 271, 1070, 2, 1070, 3, 1000,
                              L"<> mm", 1002, L"}", RB_NONE);
        (void)carrier->setXData(overrides);
        (void)ktutRelRb(overrides);
    }

    ~DimOverrideBenchData()
    {
        (void)carrier->close();
        delete db;
    }
};

DimOverrideBenchData &dimOverrideBenchData()
{
    static DimOverrideBenchData data;
    return data;
}

void BM_DimOverrideEffectiveStyle(benchmark::State &state)
{
    DimOverrideBenchData &data = dimOverrideBenchData();
    // One record is the target of all iterations, so its allocation is not timed.
    std::unique_ptr<KtDbDimStyleTableRecord> record(new KtDbDimStyleTableRecord);
    for (auto _ : state) {
        benchmark::DoNotOptimize(KtDbDimStyleTableRecordImp::setDimstyleDataImpl(
                data.styleId, data.carrier, record.get()));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_DimOverrideEffectiveStyle);

void BM_DimOverridePlainAssignment(benchmark::State &state)
{
    KtDbDimStyleInfo style;
    KtDbDimStyleInfo copy;
    for (auto _ : state) {
        copy = style;
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_DimOverridePlainAssignment);

} // namespace
