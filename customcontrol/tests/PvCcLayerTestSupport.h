// Test support of the layer table and panel tests: a drawing with named layers as the working
// database, the corpus drawing laid out on paper, and a fresh column settings store.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "PvSysvarTestSupport.h"
#include "PvTestSupport.h"
#include "TavoActiveDocument.h"
#include "TavoGraphics.h"

#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

/// Removes the layer table's column choices, so that a table starts from the defaults. The
/// program's settings lie in a folder of its own run (PvSysvarTestSupport.h).
inline void pvRemoveLayerColumnSettings()
{
    const QString file = QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                   QStringLiteral("BELnik"), QStringLiteral("MorvaViewer"))
                                 .fileName();
    (void)QFile::remove(file);
}

/// Adds layers of the given names to a drawing; false when one could not be added.
inline bool pvAddLayers(KtDbDatabase *db, const QStringList &names)
{
    KtDbLayerTable *table = nullptr;
    if (db->getSymbolTable(table, KtDb::kForWrite) != Tavo::eOk)
        return false;
    bool added = true;
    for (const QString &name : names) {
        auto *record = new KtDbLayerTableRecord;
        if (record->setName(name.toStdWString().c_str()) != Tavo::eOk
            || table->add(record) != Tavo::eOk) {
            delete record;
            added = false;
            continue;
        }
        (void)record->close();
    }
    (void)table->close();
    return added;
}

/// A new drawing (holding layer "0", its current layer) as the working database for the scope.
class PvCcLayerDrawing
{
public:
    explicit PvCcLayerDrawing(const QStringList &names = {})
    {
        added = sysvars.started && pvAddLayers(drawing.database(), names);
    }

    KtDbDatabase *database() const { return drawing.database(); }

    PvSysvarTestDrawing &test() { return drawing; }

    PvSysvarMapsScope sysvars;
    PvSysvarTestDrawing drawing;
    bool added = false;
};

/// The corpus drawing "viewport_frozen_layers" (TILEMODE 0) as the working database, or none
/// when the corpus is missing.
class PvCcCorpusLayerDrawing
{
public:
    PvCcCorpusLayerDrawing()
    {
        const std::string path = pvCorpusPath("dxf/ezdxf/examples_dxf__viewport_frozen_layers.dxf");
        present = std::ifstream(path).good();
        if (!present || !sysvars.started)
            return;
        db = std::make_unique<KtDbDatabase>(false, true);
        loaded = db->dxfIn(pvWiden(path).c_str()) == Tavo::eOk;
        if (loaded)
            drawing.host().setWorkingDatabase(db.get());
    }

    ~PvCcCorpusLayerDrawing() { drawing.host().setWorkingDatabase(nullptr); }

    PvCcCorpusLayerDrawing(const PvCcCorpusLayerDrawing &) = delete;
    PvCcCorpusLayerDrawing &operator=(const PvCcCorpusLayerDrawing &) = delete;

    PvSysvarMapsScope sysvars;
    PvSysvarTestDrawing drawing;
    std::unique_ptr<KtDbDatabase> db;
    bool present = false;
    bool loaded = false;
};

/// Graphics that count the repaints the layer controls ask for.
class PvCcCountingGraphics : public TavoGraphics
{
public:
    void drawCursor() override { ++repaints; }

    int repaints = 0;
};

/// The active document stands in for the application's: it has the counting graphics.
class PvCcGraphicsDocument : public TavoActiveDocument
{
public:
    TavoDocData *docData() override { return nullptr; }

    TavoUndoController *undoController() override { return nullptr; }

    KtDbHeaderVar *headerVar() override { return nullptr; }

    TavoGraphics *graphics() override { return &counting; }

    PvCcCountingGraphics counting;
};
