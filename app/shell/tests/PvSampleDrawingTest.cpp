// The sample drawing that scripts/run opens: made through the object interface and written by
// the engine. With PV_WRITE_SAMPLE set to a path, the test writes the shipped sample there:
//   PV_WRITE_SAMPLE=$PWD/app/shell/Resources/Samples/sample.dxf \
//       build/bin/MorvaViewerTests --gtest_filter='PvSampleDrawingTest.*'

#include "KtDbArc.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbText.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives the id of the new layer, or the null id when the layer table can't be opened or refuses
// the record, so callers test isNull() before they put entities on it. The colour is a colour
// index, not an RGB value.
KtDbObjectId addLayer(KtDbDatabase &db, const wchar_t *name, unsigned short colour)
{
    KtDbLayerTable *table = nullptr;
    if (db.getLayerTable(table, KtDb::kForWrite) != Tavo::eOk)
        return KtDbObjectId::kNull;
    auto *layer = new KtDbLayerTableRecord;
    (void)layer->setName(name);
    KtCmColor color;
    (void)color.setColorIndex(colour);
    layer->setColor(color);
    KtDbObjectId id;
    // Until add() succeeds the record belongs to this function, so a refused one is deleted here.
    // An accepted one is only closed, since the database then owns it.
    if (table->add(id, layer) != Tavo::eOk) {
        delete layer;
        (void)table->close();
        return KtDbObjectId::kNull;
    }
    (void)layer->close();
    (void)table->close();
    return id;
}

// Takes over the entity whatever the outcome: deleted when the block refuses it, closed when it is
// accepted. Callers can therefore pass a fresh object inline and must not touch it afterwards.
bool append(KtDbBlockTableRecord *model, KtDbEntity *entity, KtDbObjectId layer)
{
    (void)entity->setLayer(layer);
    if (model->appendKtDbEntity(entity) != Tavo::eOk) {
        delete entity;
        return false;
    }
    return entity->close() == Tavo::eOk;
}

TEST(PvSampleDrawingTest, TheEngineWritesTheSample)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    ktdbRxInitDwgClasses();
    (void)KtDbDatabase::rxInit();
    // Comes after the registrations above, because the hierarchy is built from the classes
    // registered by then.
    ktrxBuildClassHierarchy();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Unset and empty are treated alike: the sample then goes to the temporary folder, which is
    // removed with its contents when the test ends.
    const QByteArray wanted = qgetenv("PV_WRITE_SAMPLE");
    const QString path = wanted.isEmpty() ? folder.path() + QStringLiteral("/sample.dxf")
                                          : QString::fromLocal8Bit(wanted);
    {
        KtDbDatabase db(true, true);
        const KtDbObjectId outline = addLayer(db, L"Outline", 1);
        const KtDbObjectId notes = addLayer(db, L"Notes", 5);
        ASSERT_FALSE(outline.isNull());
        ASSERT_FALSE(notes.isNull());
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();

        // A plate of 120 by 80 with a bore, a rounded slot end and its label.
        const KtGePoint3d corners[] = {{0, 0, 0}, {120, 0, 0}, {120, 80, 0}, {0, 80, 0}};
        // The modulo closes the outline: for i = 3 the line runs from (0, 80) back to corner 0.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(append(model, new KtDbLine(corners[i], corners[(i + 1) % 4]), outline));
        EXPECT_TRUE(append(model, new KtDbCircle(KtGePoint3d(40, 40, 0), KtGeVector3d::kZAxis, 18),
                           outline));
        // The half circle runs from -90 to 90 degrees, so with radius 12 around (90, 40) it ends
        // at (90, 28) and (90, 52), exactly where the two lines below arrive.
        EXPECT_TRUE(append(model, new KtDbArc(KtGePoint3d(90, 40, 0), 12, -M_PI / 2, M_PI / 2),
                           outline));
        EXPECT_TRUE(append(model, new KtDbLine(KtGePoint3d(75, 28, 0), KtGePoint3d(90, 28, 0)),
                           outline));
        EXPECT_TRUE(append(model, new KtDbLine(KtGePoint3d(75, 52, 0), KtGePoint3d(90, 52, 0)),
                           outline));
        EXPECT_TRUE(append(model,
                           new KtDbText(KtGePoint3d(4, 86, 0), L"MORVA Viewer sample",
                                        KtDbObjectId::kNull, 5.0, 0.0),
                           notes));
        ASSERT_EQ(model->close(), Tavo::eOk);

        // The drawing opens on the whole plate and its label, with a margin around them.
        KtDbViewportTable *viewports = nullptr;
        ASSERT_EQ(db.getViewportTable(viewports, KtDb::kForRead), Tavo::eOk);
        KtDbViewportTableRecord *active = nullptr;
        ASSERT_EQ(viewports->getAt(L"*Active", active, KtDb::kForWrite), Tavo::eOk);
        (void)viewports->close();
        // Around (60, 45), a height of 110 shows y from -10 to 100 and a width of 176 shows x from
        // -28 to 148, which takes in the plate and the label starting at y 86.
        active->setCenterPoint(KtGePoint2d(60, 45));
        active->setHeight(110);
        active->setWidth(110 * 1.6);
        ASSERT_EQ(active->close(), Tavo::eOk);
        ASSERT_EQ(db.dxfOut(path.toStdWString().c_str(), 16), Tavo::eOk);
    }
    // Checks only that a file of some substance was written; its contents are not read back.
    EXPECT_GT(QFileInfo(path).size(), 1000);
}

} // namespace
