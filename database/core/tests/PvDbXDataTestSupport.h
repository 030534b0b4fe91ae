#pragma once

// Registered applications and layers for tests of extended data, in an empty database.

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbRegAppTable.h"
#include "KtDbSystemInternals.h"

#include <gtest/gtest.h>

#include <initializer_list>

/// Places a registered-application table in db (once) and adds a record for each name.
inline void pvXdRegisterApps(KtDbDatabase *db, std::initializer_list<const wchar_t *> names)
{
    if (db->regAppTableId().isNull()) {
        auto *table = new KtDbRegAppTable;
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, table), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db)->headerVar()._setregAppTable(id);
    }
    for (const wchar_t *name : names)
        (void)db->newRegApp(name);
}

/// Places a layer table in db (once) and adds a layer called name; the layer's id.
inline KtDbObjectId pvXdAddLayer(KtDbDatabase *db, const wchar_t *name)
{
    if (db->layerTableId().isNull()) {
        auto *table = new KtDbLayerTable;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, table), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db)->headerVar()._setlayerTable(id);
    }
    KtDbLayerTable *layers = nullptr;
    EXPECT_EQ(db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    auto *layer = new KtDbLayerTableRecord;
    KtDbObjectId layerId;
    EXPECT_EQ(layer->setName(name), Tavo::eOk);
    EXPECT_EQ(layers->add(layerId, layer), Tavo::eOk);
    EXPECT_EQ(layer->close(), Tavo::eOk);
    EXPECT_EQ(layers->close(), Tavo::eOk);
    return layerId;
}
