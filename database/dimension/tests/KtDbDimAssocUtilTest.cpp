// The command watcher of associative dimensions, the undo watcher, the helpers of the
// association and its audit.

#include "KtDb2dPolyline.h"
#include "KtDbArc.h"
#include "KtDbAuditInfo.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbRegAppTable.h"
#include "KtDbViewport.h"
#include "PvDimAssocHostTest.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class KtDbDimAssocUtilTest : public PvDimAssocHostTest
{};

// ---- The command watcher --------------------------------------------------------------------

TEST_F(KtDbDimAssocUtilTest, UndoRedoAndClipboardCommandsEmptyTheQueueWithoutUpdating)
{
    const KtDbObjectId dimId = addDimension(addStandard());
    const KtDbObjectId lineId = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId assocId = tie(dimId, lineId);
    ASSERT_TRUE(isTied(dimId));
    // Its line gone, an update would find no point and take the association away.
    eraseObject(lineId);
    for (const wchar_t *command : {L"undo", L"_u", L"Redo", L"MREDO", L"copyclip", L"PASTECLIP"}) {
        KtDbDimAssocUtil::doSetDimAssocId(&watcher, assocId);
        watcher.commandEnded(command);
        EXPECT_TRUE(watcher.queued().isEmpty()) << command;
        EXPECT_TRUE(isTied(dimId)) << command;
    }
    KtDbDimAssocUtil::doSetDimAssocId(&watcher, assocId);
    watcher.commandEnded(nullptr);
    EXPECT_TRUE(watcher.queued().isEmpty());
    EXPECT_TRUE(isTied(dimId));

    KtDbDimAssocUtil::doSetDimAssocId(&watcher, assocId);
    watcher.commandEnded(L"ERASE");
    EXPECT_TRUE(watcher.queued().isEmpty());
    EXPECT_FALSE(isTied(dimId)) << "another command updates: nothing left to tie to";
    EXPECT_TRUE(assocId.isErased());
}

TEST_F(KtDbDimAssocUtilTest, QueueHoldsEachAssociationOnceAndTheLastNoticeChoosesTheMode)
{
    const KtDbObjectId first = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbObjectId second = addLine(KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0));
    KtDbDimAssocUtil::doSetDimAssocId(&watcher, first);
    KtDbDimAssocUtil::doSetDimAssocId(&watcher, second);
    KtDbDimAssocUtil::doSetDimAssocId(&watcher, first);
    KtDbDimAssocUtil::doSetDimAssocId(&watcher, KtDbObjectId());
    KtDbDimAssocUtil::doSetDimAssocId(nullptr, first);
    ASSERT_EQ(watcher.queued().length(), 2);
    EXPECT_EQ(watcher.queued()[0], first);
    EXPECT_EQ(watcher.queued()[1], second);
    EXPECT_TRUE(watcher.updateMode()) << "geometry noticed last";
    KtDbDimAssocUtil::doSetDimAssocReactorModified(&watcher);
    EXPECT_FALSE(watcher.updateMode()) << "the dimension itself edited last";
    KtDbDimAssocUtil::doSetDimAssocId(&watcher, second);
    EXPECT_TRUE(watcher.updateMode());

    // Ids that are no associations are passed over; the queue and the mode start again.
    watcher.commandEnded(L"MOVE");
    EXPECT_TRUE(watcher.queued().isEmpty());
    EXPECT_FALSE(watcher.updateMode());
}

TEST_F(KtDbDimAssocUtilTest, GeometryChangedAndThenTheDimensionEditedDissociates)
{
    const KtDbObjectId dimId = addDimension(addStandard());
    const KtDbObjectId lineId = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId assocId = tie(dimId, lineId);
    watcher.commandEnded(L"DIMALIGNED");

    KtDbLine *line = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(lineId, line, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(line->setStartPoint(KtGePoint3d(0, 3, 0)), Tavo::eOk);
    ASSERT_EQ(line->close(), Tavo::eOk);
    ASSERT_EQ(watcher.queued().length(), 1);
    EXPECT_EQ(watcher.queued()[0], assocId);
    EXPECT_TRUE(watcher.updateMode()) << "geometry moved: the dimension is to follow";

    KtDbDimension *dim = open(dimId, KtDb::kForWrite);
    ASSERT_EQ(dim->setDimlfac(2.0), Tavo::eOk);
    ASSERT_EQ(dim->close(), Tavo::eOk);
    EXPECT_EQ(watcher.queued().length(), 1) << "queued once";
    EXPECT_FALSE(watcher.updateMode()) << "the dimension itself edited last";

    watcher.commandEnded(L"STRETCH");
    EXPECT_TRUE(watcher.queued().isEmpty());
    EXPECT_FALSE(watcher.updateMode());
}

TEST_F(KtDbDimAssocUtilTest, DisabledWatcherKeepsItsQueueUntilEnabledAgain)
{
    const KtDbObjectId dimId = addDimension(addStandard());
    const KtDbObjectId lineId = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId assocId = tie(dimId, lineId);
    eraseObject(lineId);

    EXPECT_EQ(KtDbDimAssocUtil::getCurDimAssocReactor(), &watcher);
    EXPECT_TRUE(KtDbDimAssocUtil::hasEnableCurDimAssocReactor());
    KtDbDimAssocUtil::enableCurDimAssocReactor(false);
    EXPECT_FALSE(KtDbDimAssocUtil::hasEnableCurDimAssocReactor());
    KtDbDimAssocUtil::doSetDimAssocId(&watcher, assocId);
    watcher.commandEnded(L"ERASE");
    EXPECT_EQ(watcher.queued().length(), 1);
    EXPECT_TRUE(isTied(dimId));

    KtDbDimAssocUtil::enableCurDimAssocReactor(true);
    watcher.commandEnded(L"ERASE");
    EXPECT_TRUE(watcher.queued().isEmpty());
    EXPECT_FALSE(isTied(dimId));
}

TEST_F(KtDbDimAssocUtilTest, CurrentWatcherIsOnlyAnAssociationWatcherOfTheHost)
{
    KtEditorReactor other;
    m_assocHost.internal.reactor = &other;
    EXPECT_EQ(KtDbDimAssocUtil::getCurDimAssocReactor(), nullptr);
    EXPECT_FALSE(KtDbDimAssocUtil::hasEnableCurDimAssocReactor());
    KtDbDimAssocUtil::enableCurDimAssocReactor(false); // nothing to switch, nothing breaks
    m_assocHost.withInternal = false;
    EXPECT_EQ(KtDbDimAssocUtil::getCurDimAssocReactor(), nullptr);

    std::unique_ptr<KtEditorReactor> made(createDimAssocReactor());
    const KtDimAssocReactor *reactor = KtDimAssocReactor::cast(made.get());
    ASSERT_NE(reactor, nullptr);
    EXPECT_TRUE(reactor->isEnabled());
    EXPECT_FALSE(reactor->updateMode());
    EXPECT_TRUE(reactor->queued().isEmpty());
}

// ---- The undo watcher -----------------------------------------------------------------------

TEST_F(KtDbDimAssocUtilTest, UndoWatcherKeepsCopiesAndOwnsWhatItIsGiven)
{
    const KtDbObjectId lineId = addLine(KtGePoint3d(1, 2, 0), KtGePoint3d(10, 0, 0));
    std::unique_ptr<KtDbOsnapPointRef> original(startOf({lineId}));
    KtDbDimOopsWatcher watch(lineId);
    EXPECT_EQ(watch.assocId(), lineId);
    EXPECT_EQ(watch.getPointRefArray().count, 4);
    EXPECT_EQ(watch.addPointRef(nullptr, 0), Tavo::eInvalidInput);
    EXPECT_EQ(watch.addPointRef(original.get(), -1), Tavo::eInvalidInput);
    EXPECT_EQ(watch.addPointRef(original.get(), 4), Tavo::eInvalidInput);
    ASSERT_EQ(watch.addPointRef(original.get(), 2), Tavo::eOk);
    const KtDbPointRef *copy = watch.getPointRefArray().refs[2];
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original.get());
    KtGePoint3d point;
    ASSERT_EQ(copy->evalPoint(point), Tavo::eOk);
    EXPECT_EQ(point, KtGePoint3d(1, 2, 0));

    // A second copy in the same slot replaces the first; a reference handed over is kept as is.
    EXPECT_EQ(watch.addPointRef(original.get(), 2), Tavo::eOk);
    KtDbOsnapPointRef *given = startOf({lineId});
    EXPECT_EQ(watch.setPointRef(nullptr, 1), Tavo::eInvalidInput);
    EXPECT_EQ(watch.setPointRef(given, 1), Tavo::eOk);
    EXPECT_EQ(watch.setPointRef(given, 1), Tavo::eOk) << "the same reference again stays";
    EXPECT_EQ(watch.getPointRefArray().refs[1], given);
    EXPECT_EQ(watch.getPointRefArray().refs[0], nullptr);
}

// ---- Extended data --------------------------------------------------------------------------

TEST_F(KtDbDimAssocUtilTest, PrivateStyleDataIsFoundOnlyAmongTheOverridePairs)
{
    const KtDbObjectId dimId = addDimension(addStandard());
    KtDbDimension *dim = open(dimId, KtDb::kForWrite);
    ASSERT_NE(dim, nullptr);
    EXPECT_FALSE(KtDbDimAssocUtil::hasPrivateDimStyleXData(dim, 144));
    resbuf *data = ktutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, 40, 1040, 144.0,
                                 1070, 144, 1040, 2.0, 1002, L"}", 0);
    ASSERT_EQ(dim->setXData(data), Tavo::eOk);
    (void)ktutRelRb(data);
    EXPECT_TRUE(KtDbDimAssocUtil::hasPrivateDimStyleXData(dim, 144));
    EXPECT_TRUE(KtDbDimAssocUtil::hasPrivateDimStyleXData(dim, 40));
    EXPECT_FALSE(KtDbDimAssocUtil::hasPrivateDimStyleXData(dim, 147)) << "a value is no code";
    EXPECT_FALSE(KtDbDimAssocUtil::hasPrivateDimStyleXData(nullptr, 144));
    EXPECT_EQ(dim->close(), Tavo::eOk);
}

// Loads the editor's registration as the program would export it.
class DimAssocRegAppModule
{
public:
    DimAssocRegAppModule()
    {
        std::error_code error;
        const std::filesystem::path module =
                std::filesystem::read_symlink("/proc/self/exe", error).parent_path()
                / "libPvDimTestRegApp.so";
        m_handle = dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL);
    }

    ~DimAssocRegAppModule()
    {
        if (m_handle)
            (void)dlclose(m_handle);
    }

    bool loaded() const { return m_handle != nullptr; }

    std::wstring take() const
    {
        auto names =
                reinterpret_cast<const wchar_t *(*)()>(dlsym(m_handle, "pvDimTestTakeRegAppNames"));
        return names ? names() : L"?";
    }

private:
    void *m_handle = nullptr;
};

TEST_F(KtDbDimAssocUtilTest, OneValueDataIsRegisteredInTheObjectsOwnDatabase)
{
    resbuf value = {};
    value.restype = 1040;
    value.resval.rreal = 2.5;

    // A side drawing: its object's application goes into its own table, not the editor's.
    std::unique_ptr<KtDbDatabase> side(new KtDbDatabase(true, true));
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbObjectId sideSpace;
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(side->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(table->getAt(L"*Model_Space", sideSpace), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        KtDbBlockTableRecord *space = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(sideSpace, space, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        ASSERT_EQ(space->appendKtDbEntity(id, line), Tavo::eOk);
        ASSERT_EQ(space->close(), Tavo::eOk);
    }
    DimAssocRegAppModule editor;
    EXPECT_TRUE(editor.loaded()) << "the test module beside the program";
    KtDbDimAssocUtil::modifyXDataValueOfObject(line, L"PV_ASSOC_SIDE", value);
    EXPECT_TRUE(pvDimHasRegApp(side.get(), L"PV_ASSOC_SIDE"));
    EXPECT_FALSE(pvDimHasRegApp(db.get(), L"PV_ASSOC_SIDE"));
    EXPECT_EQ(pvDimXDataItems(line, L"PV_ASSOC_SIDE"),
              (std::vector<std::wstring>{L"1001:PV_ASSOC_SIDE", L"1040:2.500000"}));
    if (editor.loaded())
        EXPECT_EQ(editor.take(), L"") << "the editor's drawing is not the side drawing";
    EXPECT_EQ(line->close(), Tavo::eOk);

    // In the editor's drawing the editor registers the name; without the editor, the drawing
    // gets it all the same.
    const KtDbObjectId dimId = addDimension(addStandard());
    KtDbDimension *dim = open(dimId, KtDb::kForWrite);
    KtDbDimAssocUtil::modifyXDataValueOfObject(dim, L"PV_ASSOC_WORKING", value);
    if (editor.loaded())
        EXPECT_EQ(editor.take(), L"PV_ASSOC_WORKING;");
    EXPECT_TRUE(pvDimHasRegApp(db.get(), L"PV_ASSOC_WORKING"));
    EXPECT_EQ(pvDimXDataItems(dim, L"PV_ASSOC_WORKING"),
              (std::vector<std::wstring>{L"1001:PV_ASSOC_WORKING", L"1040:2.500000"}));

    // A last value of the same type is replaced in place; of another type, the whole data
    // becomes the name and the value.
    value.resval.rreal = 4.0;
    KtDbDimAssocUtil::modifyXDataValueOfObject(dim, L"PV_ASSOC_WORKING", value);
    EXPECT_EQ(pvDimXDataItems(dim, L"PV_ASSOC_WORKING"),
              (std::vector<std::wstring>{L"1001:PV_ASSOC_WORKING", L"1040:4.000000"}));
    resbuf *mixed = ktutBuildList(1001, L"PV_ASSOC_WORKING", 1000, L"old", 1070, 3, 0);
    ASSERT_EQ(dim->setXData(mixed), Tavo::eOk);
    (void)ktutRelRb(mixed);
    KtDbDimAssocUtil::modifyXDataValueOfObject(dim, L"PV_ASSOC_WORKING", value);
    EXPECT_EQ(pvDimXDataItems(dim, L"PV_ASSOC_WORKING"),
              (std::vector<std::wstring>{L"1001:PV_ASSOC_WORKING", L"1040:4.000000"}));
    EXPECT_EQ(dim->close(), Tavo::eOk);
}

// ---- The factor of a viewport ---------------------------------------------------------------

TEST_F(KtDbDimAssocUtilTest, ViewportFactorIsTheNegativeScaleOfTheViewport)
{
    KtDbObjectId viewportId;
    ASSERT_NO_FATAL_FAILURE(addViewport(50.0, 200.0, viewportId));
    const KtDbObjectId lineId = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));

    KtDbDimAssoc assoc;
    bool noReference = false;
    EXPECT_EQ(KtDbDimAssocUtil::getNewDimLFacFromVpHeight(impOf(&assoc), noReference), 1.0);
    EXPECT_TRUE(noReference);

    ASSERT_EQ(assoc.setPointRef(1, startOf({viewportId, lineId})), Tavo::eOk);
    EXPECT_EQ(KtDbDimAssocUtil::getNewDimLFacFromVpHeight(impOf(&assoc), noReference), 1.0)
            << "not trans-spatial";
    EXPECT_FALSE(noReference);
    ASSERT_EQ(assoc.setTransSpatial(true), Tavo::eOk);
    EXPECT_DOUBLE_EQ(KtDbDimAssocUtil::getNewDimLFacFromVpHeight(impOf(&assoc), noReference), -4.0);

    KtDbViewport *viewport = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(viewportId, viewport, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(viewport->setHeight(0.0), Tavo::eOk);
    ASSERT_EQ(viewport->close(), Tavo::eOk);
    EXPECT_EQ(KtDbDimAssocUtil::getNewDimLFacFromVpHeight(impOf(&assoc), noReference), 1.0);

    // A path that starts at no viewport.
    ASSERT_EQ(assoc.setPointRef(0, startOf({lineId})), Tavo::eOk);
    EXPECT_EQ(KtDbDimAssocUtil::getNewDimLFacFromVpHeight(impOf(&assoc), noReference), 1.0);
}

// ---- Geometry -------------------------------------------------------------------------------

TEST_F(KtDbDimAssocUtilTest, RadiusComesFromArcsAndCirclesOnly)
{
    const KtDbObjectId circle =
            appendToModelSpace(new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 5.0));
    const KtDbObjectId arc =
            appendToModelSpace(new KtDbArc(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 3.0, 0, 1));
    const KtDbObjectId line = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    double radius = 0.0;
    std::unique_ptr<KtDbOsnapPointRef> ref(startOf({circle}));
    EXPECT_TRUE(KtDbDimAssocUtil::getAssocObjectRadius(ref.get(), radius));
    EXPECT_EQ(radius, 5.0);
    ref.reset(startOf({arc}));
    EXPECT_TRUE(KtDbDimAssocUtil::getAssocObjectRadius(ref.get(), radius));
    EXPECT_EQ(radius, 3.0);
    ref.reset(startOf({line}));
    radius = -1.0;
    EXPECT_FALSE(KtDbDimAssocUtil::getAssocObjectRadius(ref.get(), radius));
    EXPECT_EQ(radius, -1.0);
    EXPECT_FALSE(KtDbDimAssocUtil::getAssocObjectRadius(nullptr, radius));
}

TEST_F(KtDbDimAssocUtilTest, ObjectCountsTellErasedIdsAndPolylineKinds)
{
    const KtDbObjectId line = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbObjectId other = addLine(KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0));
    auto *polyline = new KtDbPolyline(3);
    for (unsigned int i = 0; i < 3; ++i)
        ASSERT_EQ(polyline->addVertexAt(i, KtGePoint2d(i, i * i)), Tavo::eOk);
    const KtDbObjectId lw = appendToModelSpace(polyline);

    std::unique_ptr<KtDbOsnapPointRef> ref(startOf({line}));
    ASSERT_EQ(ref->setOsnapType(KtDbPointRef::kSnapIntersection), Tavo::eOk);
    ASSERT_EQ(ref->setIntIdPath(pathOf({other})), Tavo::eOk);
    int erased = -1;
    EXPECT_EQ(KtDbDimAssocUtil::getAssocObjectsCount(ref.get(), &erased), 2);
    EXPECT_EQ(erased, 0);
    eraseObject(other);
    EXPECT_EQ(KtDbDimAssocUtil::getAssocObjectsCount(ref.get(), &erased), 2);
    EXPECT_EQ(erased, 1);
    EXPECT_EQ(KtDbDimAssocUtil::getAssocObjectsCount(ref.get(), nullptr), 2);
    EXPECT_EQ(KtDbDimAssocUtil::getAssocObjectsCount(nullptr, &erased), 0);
    EXPECT_EQ(erased, 0);

    EXPECT_TRUE(KtDbDimAssocUtil::isPolylineEnt(lw));
    EXPECT_FALSE(KtDbDimAssocUtil::isPolylineEnt(line));
    EXPECT_TRUE(KtDbDimAssocUtil::isLWPolylineEnt(lw));
    int vertices = 0;
    EXPECT_TRUE(KtDbDimAssocUtil::isLWPolylineEntEx(lw, vertices));
    EXPECT_EQ(vertices, 3);
    EXPECT_FALSE(KtDbDimAssocUtil::isLWPolylineEntEx(line, vertices));
    KtDbObjectId owner;
    EXPECT_FALSE(KtDbDimAssocUtil::getPolylineByVertex(lw, owner));
    EXPECT_TRUE(KtDbDimAssocUtil::isPointOnCurveEnt(KtGePoint3d(0.5, 0, 0), line));
    EXPECT_FALSE(KtDbDimAssocUtil::isPointOnCurveEnt(KtGePoint3d(0.5, 3, 0), line));
    EXPECT_FALSE(KtDbDimAssocUtil::isPointOnCurveEnt(KtGePoint3d(0.5, 0, 0), KtDbObjectId()));
    KtGePoint3d end;
    EXPECT_FALSE(KtDbDimAssocUtil::getPolylineEndVertex(KtGePoint3d(), idsOf({}), idsOf({}), end));
}

// The vertex ids of a 2D polyline, in order.
KtArray<KtDbObjectId> dimAssocUtilVertexIds(const KtDbObjectId &polylineId)
{
    KtArray<KtDbObjectId> ids;
    KtDb2dPolyline *polyline = nullptr;
    EXPECT_EQ(ktdbOpenObjectAs(polylineId, polyline, KtDb::kForRead), Tavo::eOk);
    if (polyline == nullptr)
        return ids;
    std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
    for (it->start(); !it->done(); it->step())
        ids.append(it->objectId());
    EXPECT_EQ(polyline->close(), Tavo::eOk);
    return ids;
}

TEST_F(KtDbDimAssocUtilTest, PolylineEndMapsToTheSameEndOfTheNewPolyline)
{
    const KtArray<KtGePoint3d> oldPoints = pointsOf({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}});
    const KtArray<KtGePoint3d> newPoints = pointsOf({{1, 1, 0}, {6, 1, 0}, {8, 8, 0}});
    const KtDbObjectId oldId =
            appendToModelSpace(new KtDb2dPolyline(KtDb::kSimplePoly2d, oldPoints));
    const KtDbObjectId newId =
            appendToModelSpace(new KtDb2dPolyline(KtDb::kSimplePoly2d, newPoints));
    const KtArray<KtDbObjectId> oldVertices = dimAssocUtilVertexIds(oldId);
    const KtArray<KtDbObjectId> newVertices = dimAssocUtilVertexIds(newId);
    ASSERT_EQ(newVertices.length(), 3);
    KtDbObjectId owner;
    ASSERT_TRUE(KtDbDimAssocUtil::getPolylineByVertex(newVertices[1], owner));
    EXPECT_EQ(owner, newId);
    EXPECT_TRUE(KtDbDimAssocUtil::isPolylineEnt(newId));
    EXPECT_FALSE(KtDbDimAssocUtil::isLWPolylineEnt(newId));

    KtGePoint3d mapped;
    ASSERT_TRUE(KtDbDimAssocUtil::getPolylineEndVertex(KtGePoint3d(0, 0, 0), oldVertices,
                                                       newVertices, mapped));
    EXPECT_EQ(mapped, KtGePoint3d(1, 1, 0));
    ASSERT_TRUE(KtDbDimAssocUtil::getPolylineEndVertex(KtGePoint3d(5, 5, 0), oldVertices,
                                                       newVertices, mapped));
    EXPECT_EQ(mapped, KtGePoint3d(8, 8, 0));
    EXPECT_FALSE(KtDbDimAssocUtil::getPolylineEndVertex(KtGePoint3d(5, 0, 0), oldVertices,
                                                        newVertices, mapped))
            << "a middle vertex is no end";
    KtArray<KtDbObjectId> mixed = newVertices;
    mixed.append(oldVertices.first());
    EXPECT_FALSE(KtDbDimAssocUtil::getPolylineEndVertex(KtGePoint3d(0, 0, 0), oldVertices, mixed,
                                                        mapped))
            << "the new vertices belong to two polylines";
}

// ---- The audit ------------------------------------------------------------------------------

class DimAssocAuditInfo : public KtDbAuditInfo
{
public:
    void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        lines.push_back(std::wstring(name ? name : L"") + L"|" + (value ? value : L"") + L"|"
                        + (validation ? validation : L"") + L"|"
                        + (defaultValue ? defaultValue : L""));
    }

    void errorsFound(int count) override { found += count; }

    void errorsFixed(int count) override { fixed += count; }

    std::vector<std::wstring> lines;
    int found = 0;
    int fixed = 0;
};

// Points the association at another object, as a damaged file may.
void dimAssocUtilRetarget(const KtDbObjectId &assocId, const KtDbObjectId &served)
{
    KtDbDimAssoc *assoc = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(assocId, assoc, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(assoc->setDimObjId(served), Tavo::eOk);
    ASSERT_EQ(assoc->close(), Tavo::eOk);
}

Tavo::ErrorStatus dimAssocUtilAudit(const KtDbObjectId &assocId, DimAssocAuditInfo &info)
{
    KtDbDimAssoc *assoc = nullptr;
    EXPECT_EQ(ktdbOpenObjectAs(assocId, assoc, KtDb::kForRead), Tavo::eOk);
    if (assoc == nullptr)
        return Tavo::eNullObjectPointer;
    const Tavo::ErrorStatus es = assoc->audit(&info);
    EXPECT_EQ(assoc->close(), Tavo::eOk);
    return es;
}

TEST_F(KtDbDimAssocUtilTest, AuditRemovesAnAssociationWhoseDimensionIsGone)
{
    const KtDbObjectId dimId = addDimension(addStandard());
    const KtDbObjectId lineId = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId assocId = tie(dimId, lineId);

    DimAssocAuditInfo sound;
    sound.setFixErrors(true);
    EXPECT_EQ(dimAssocUtilAudit(assocId, sound), Tavo::eOk);
    EXPECT_TRUE(sound.lines.empty());

    const KtDbObjectId gone = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    eraseObject(gone);
    dimAssocUtilRetarget(assocId, gone);
    DimAssocAuditInfo looking;
    EXPECT_EQ(dimAssocUtilAudit(assocId, looking), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(looking.found, 1);
    EXPECT_EQ(looking.fixed, 0);
    ASSERT_EQ(looking.lines.size(), 1u);
    EXPECT_EQ(looking.lines[0], L"AcDbDimAssoc|Dimension Id "
                                        + std::wstring(ktdbGetObjectHNameI(gone).kwszPtr())
                                        + L"|Invalid|Removed");
    EXPECT_FALSE(assocId.isErased());

    // Erased, the drawing is sound again: the database audit goes on with the next object.
    DimAssocAuditInfo fixing;
    fixing.setFixErrors(true);
    EXPECT_EQ(dimAssocUtilAudit(assocId, fixing), Tavo::eFixedAllErrors);
    EXPECT_EQ(fixing.found, 1);
    EXPECT_EQ(fixing.fixed, 1);
    EXPECT_TRUE(assocId.isErased());
}

TEST_F(KtDbDimAssocUtilTest, AssociationOfAnObjectThatIsNoDimensionIsNeverUpdatedAndAudited)
{
    const KtDbObjectId dimId = addDimension(addStandard());
    const KtDbObjectId lineId = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId assocId = tie(dimId, lineId);
    dimAssocUtilRetarget(assocId, lineId);

    KtDbDimAssoc *assoc = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(assocId, assoc, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(assoc->updateDimension(true, false), Tavo::eWrongObjectType);
    EXPECT_EQ(assoc->close(), Tavo::eOk);
    KtDbLine *line = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(lineId, line, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(line->startPoint(), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(line->close(), Tavo::eOk);

    DimAssocAuditInfo fixing;
    fixing.setFixErrors(true);
    EXPECT_EQ(dimAssocUtilAudit(assocId, fixing), Tavo::eFixedAllErrors);
    ASSERT_EQ(fixing.lines.size(), 1u);
    EXPECT_NE(fixing.lines[0].find(L"|Not a dimension|Removed"), std::wstring::npos)
            << fixing.lines[0];
    EXPECT_TRUE(assocId.isErased());
}

} // namespace
