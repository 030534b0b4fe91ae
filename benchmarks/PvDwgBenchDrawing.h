// The drawing the DWG load and save benchmarks and the DWG load tool share: 200,000 model-space
// entities (LINE, LWPOLYLINE, TEXT, ARC, CIRCLE and INSERT in turn) on 20 layers, the INSERTs
// referring to 8 blocks of a few entities each, made through the object interface.
#pragma once

#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDxfCodePage.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbText.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvDxfBenchDrawing.h"

#include <string>
#include <vector>

inline constexpr int kDwgBenchEntities = 200000;
inline constexpr int kDwgBenchLayers = 20;
inline constexpr int kDwgBenchBlocks = 8;

/// Starts the runtime classes as a program does before it reads and writes DWG files.
inline void dwgBenchStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    ktdbRxInitDwgClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
}

/// The versions the benchmarks save and load.
inline constexpr KtDb::KtDbDwgVersion kDwgBenchVersions[] = {
        KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027};

/// "AC1015" ... "AC1027", as the file headers name them.
inline const char *dwgBenchVersionName(KtDb::KtDbDwgVersion version)
{
    return getDwgVerString(version);
}

/// The entity of index i (layer ids and block ids as made by dwgBenchFill).
inline KtDbEntity *dwgBenchEntity(int i, const std::vector<KtDbObjectId> &blocks)
{
    const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
    switch (i % 6) {
    case 0:
        return new KtDbLine(KtGePoint3d(x, y, 0), KtGePoint3d(x + 3 + i % 7, y + 2, 0));
    case 1: {
        auto *poly = new KtDbPolyline;
        for (unsigned k = 0; k < 4; ++k)
            (void)poly->addVertexAt(k, KtGePoint2d(x + k, y + (k & 1) * 2.5), k == 1 ? 0.5 : 0.0);
        return poly;
    }
    case 2: {
        const std::wstring text = L"Label " + std::to_wstring(i);
        return new KtDbText(KtGePoint3d(x, y, 0), text.c_str(), KtDbObjectId::kNull, 2.5,
                            (i % 4) * 0.25);
    }
    case 3:
        return new KtDbArc(KtGePoint3d(x, y, 0), 1.0 + i % 5, 0.1 * (i % 9), 3.0);
    case 4:
        return new KtDbCircle(KtGePoint3d(x, y, 0), KtGeVector3d::kZAxis, 0.5 + i % 3);
    default:
        return new KtDbBlockReference(KtGePoint3d(x, y, 0), blocks[i % blocks.size()]);
    }
}

/// Adds count blocks named PREFIX0, PREFIX1 … to db's block table, each holding the entities
/// make(k) gives for k below what size() answers for it (asked once a block, after the block is
/// added), and opens model space for write into model. The blocks' ids go into blocks, in turn,
/// so that make may refer to those before. What failed, or null.
template <class Size, class Make>
const char *benchBlocksAndModelSpace(KtDbDatabase &db, int count, const wchar_t *prefix,
                                     std::vector<KtDbObjectId> &blocks,
                                     KtDbBlockTableRecord *&model, Size size, Make make)
{
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForWrite) != Tavo::eOk)
        return "no block table";
    for (int b = 0; b < count; ++b) {
        auto *block = new KtDbBlockTableRecord;
        const std::wstring name = prefix + std::to_wstring(b);
        (void)block->setName(name.c_str());
        KtDbObjectId id;
        if (table->add(id, block) != Tavo::eOk) {
            delete block;
            (void)table->close();
            return "a block was not added";
        }
        const int entities = int(size());
        for (int k = 0; k < entities; ++k) {
            KtDbEntity *entity = make(k);
            if (!entity || block->appendKtDbEntity(entity) != Tavo::eOk) {
                delete entity;
                (void)block->close();
                (void)table->close();
                return "a block's entity was not added";
            }
            (void)entity->close();
        }
        (void)block->close();
        blocks.push_back(id);
    }
    const Tavo::ErrorStatus es = table->getAt(L"*Model_Space", model, KtDb::kForWrite);
    (void)table->close();
    return es == Tavo::eOk ? nullptr : "no model space";
}

/// Fills a new database with the drawing; false when any step fails.
inline bool dwgBenchFill(KtDbDatabase &db)
{
    std::vector<std::wstring> layers;
    {
        KtDbLayerTable *table = nullptr;
        if (db.getLayerTable(table, KtDb::kForWrite) != Tavo::eOk)
            return false;
        for (int k = 0; k < kDwgBenchLayers; ++k) {
            layers.push_back(L"LAYER-" + std::to_wstring(k));
            auto *layer = new KtDbLayerTableRecord;
            (void)layer->setName(layers.back().c_str());
            if (table->add(layer) != Tavo::eOk) {
                delete layer;
                (void)table->close();
                return false;
            }
            (void)layer->close();
        }
        (void)table->close();
    }
    std::vector<KtDbObjectId> blocks;
    KtDbBlockTableRecord *model = nullptr;
    if (benchBlocksAndModelSpace(
                db, kDwgBenchBlocks, L"BLOCK-", blocks, model, [] { return 6; },
                [&blocks](int k) { return dwgBenchEntity(k * 6 + k % 5, blocks); }))
        return false;
    const int count = kDwgBenchEntities * pvBenchScale();
    for (int i = 0; i < count; ++i) {
        KtDbEntity *entity = dwgBenchEntity(i, blocks);
        (void)entity->setLayer(layers[(i / 7) % kDwgBenchLayers].c_str());
        if (model->appendKtDbEntity(entity) != Tavo::eOk) {
            delete entity;
            (void)model->close();
            return false;
        }
        (void)entity->close();
    }
    (void)model->close();
    return true;
}
