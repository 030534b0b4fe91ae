// Reading, walking, erasing and redrawing entities through lists.

#include "KtDb2dPolyline.h"
#include "KtDbDictionary.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSequenceEnd.h"
#include "KtEdFlatEntityTestSupport.h"
#include "KtEdFlatFunctions.h"
#include "PvTestSupport.h"
#include "TavoFlatUtil.h"
#include "TavoImpInternalServices.h"

#include <array>
#include <cmath>
#include <map>
#include <string>

namespace {

// Checks the functions that step through, erase, read and redraw entities by a name of two 64-bit
// words. A typical test appends entities through the fixture, turns their ids into names with
// nameOf, calls one function, and turns the name it writes back into an id with idOf. Drawing,
// graphics stub and host belong to the fixture, so each test begins with a fresh set. Helpers
// close the objects they open before the function under test runs. Throughout, 5100 goes with
// success and -5001 with refusal.
class KtEdFlatEntities : public PvEntityListTest
{
protected:
    // The line runs from (x, 0, 0) to (x, 1, 0). Left null, block means model space, a choice made
    // in append.
    KtDbObjectId addLine(double x, KtDbObjectId block = KtDbObjectId())
    {
        return append(new KtDbLine(KtGePoint3d(x, 0, 0), KtGePoint3d(x, 1, 0)), block);
    }

    /// A 2D polyline of three vertices, with the ids of its vertices in vertices.
    KtDbObjectId addPolyline(std::vector<KtDbObjectId> &vertices)
    {
        KtArray<KtGePoint3d> points;
        points.append(KtGePoint3d(0, 0, 0));
        points.append(KtGePoint3d(1, 0, 0));
        points.append(KtGePoint3d(1, 1, 0));
        const KtDbObjectId id = append(new KtDb2dPolyline(KtDb::kSimplePoly2d, points));
        KtDbObject *object = nullptr;
        // append closed the polyline and gave back only its id, so it is reopened for reading to
        // reach its vertices.
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        // The iterator belongs to this method, which deletes it while the polyline is still open.
        KtDbObjectIterator *it = KtDb2dPolyline::cast(object)->vertexIterator();
        for (it->start(); !it->done(); it->step())
            vertices.push_back(it->objectId());
        delete it;
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    /// The entity after id, or the null id with the failure in status.
    KtDbObjectId next(KtDbObjectId id, int &status)
    {
        std::vector<long long> name = nameOf(id);
        // Neither filler word is zero, so a null id from idOf shows that ktdbEntNext itself
        // cleared both words.
        long long out[2] = {7, 7};
        status = ktdbEntNext(name.data(), out);
        return idOf(out);
    }

    /// Adds a regapp record named name.
    void addApp(const wchar_t *name)
    {
        // A failed ASSERT returns from this helper alone; the calling test carries on after it.
        KtDbRegAppTable *table = nullptr;
        ASSERT_EQ(db()->getRegAppTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbRegAppTableRecord;
        ASSERT_EQ(record->setName(name), Tavo::eOk);
        ASSERT_EQ(table->add(record), Tavo::eOk);
        ASSERT_EQ(record->close(), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
    }
};

} // namespace

TEST_F(KtEdFlatEntities, NextWalksIntoAPolylineAndOutThroughItsSequenceEnd)
{
    const KtDbObjectId first = addLine(0);
    std::vector<KtDbObjectId> vertices;
    const KtDbObjectId polyline = addPolyline(vertices);
    ASSERT_EQ(vertices.size(), 3u);
    // Append order fixes the expected walk: first line, polyline, three vertices, sequence end,
    // then this line.
    const KtDbObjectId after = addLine(5);

    int status = 0;
    EXPECT_EQ(next(first, status), polyline);
    EXPECT_EQ(next(polyline, status), vertices[0]);
    EXPECT_EQ(status, 5100);
    EXPECT_EQ(next(vertices[0], status), vertices[1]);
    // addPolyline does not collect the entity that follows the last vertex, so it is opened below
    // to check its class.
    const KtDbObjectId end = next(vertices[2], status);
    EXPECT_EQ(status, 5100);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, end, KtDb::kForRead), Tavo::eOk);
    EXPECT_NE(KtDbSequenceEnd::cast(object), nullptr);
    EXPECT_EQ(object->close(), Tavo::eOk);
    // Stepping from the sequence end leaves the polyline and continues with the entity after its
    // owner.
    EXPECT_EQ(next(end, status), after);
    EXPECT_EQ(status, 5100);

    // The last entity of model space has no successor; a bad check word is no name.
    EXPECT_TRUE(next(after, status).isNull());
    EXPECT_EQ(status, -5001);
    std::vector<long long> bad = nameOf(after);
    // XOR with 1 changes the word whatever its value, so this name surely differs from the real
    // one.
    bad[1] ^= 1;
    long long out[2] = {7, 7};
    EXPECT_EQ(ktdbEntNext(bad.data(), out), -5001);
    // A failed step overwrites the fillers with zeros, so a caller cannot go on with a stale name.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

TEST_F(KtEdFlatEntities, NextFromNullStartsTheSpaceTheViewShows)
{
    const KtDbObjectId first = addLine(0);
    long long out[2] = {7, 7};
    ASSERT_EQ(ktdbEntNext(nullptr, out), 5100);
    EXPECT_EQ(idOf(out), first);
    // The written name also passes the key check, so both of its words are filled in properly.
    EXPECT_EQ(ktdbValKey(out), Tavo::eOk);

    // An empty paper space: no name, and no failure.
    graphics.paper = true;
    // The earlier call left a real name here; refilling makes the zeros below proof of a new
    // write.
    out[0] = out[1] = 7;
    // The status is the same as for a found entity, so a caller that loops must test the name as
    // well.
    EXPECT_EQ(ktdbEntNext(nullptr, out), 5100);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);

    // Without an active view there is no space to start from, and the same null name now fails.
    graphics.withView = false;
    EXPECT_EQ(ktdbEntNext(nullptr, out), -5001);
    EXPECT_EQ(ktdbEntNext(nullptr, nullptr), -5001);
}

TEST_F(KtEdFlatEntities, DelErasesAndRestoresButRefusesRecordsVerticesAndLayouts)
{
    const KtDbObjectId line = addLine(0);
    std::vector<long long> name = nameOf(line);
    EXPECT_EQ(ktdbEntDel(name.data()), 5100);
    EXPECT_TRUE(line.isErased());
    // The call is a toggle: the name stays usable after the erase, and a second call with it
    // restores the line.
    EXPECT_EQ(ktdbEntDel(name.data()), 5100);
    EXPECT_FALSE(line.isErased());

    std::vector<KtDbObjectId> vertices;
    (void)addPolyline(vertices);
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db()->getLayerTable(layers, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId layer;
    ASSERT_EQ(layers->getAt(L"0", layer), Tavo::eOk);
    ASSERT_EQ(layers->close(), Tavo::eOk);
    for (const KtDbObjectId &refused : {layer, vertices[1], db()->layoutDictionaryId()}) {
        std::vector<long long> refusedName = nameOf(refused);
        EXPECT_EQ(ktdbEntDel(refusedName.data()), -5001);
        // Checked besides the status, to catch a call that erases the object and then reports
        // failure.
        EXPECT_FALSE(refused.isErased());
    }
    EXPECT_EQ(ktdbEntDel(nullptr), -5001);
}

TEST_F(KtEdFlatEntities, RestoringAnEntityWhoseLayerWentPutsItOnLayerZero)
{
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db()->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    auto *gone = new KtDbLayerTableRecord;
    ASSERT_EQ(gone->setName(L"GONE"), Tavo::eOk);
    KtDbObjectId goneId;
    ASSERT_EQ(layers->add(goneId, gone), Tavo::eOk);
    ASSERT_EQ(gone->close(), Tavo::eOk);
    ASSERT_EQ(layers->close(), Tavo::eOk);
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    ASSERT_EQ(line->setLayer(goneId), Tavo::eOk);
    const KtDbObjectId id = append(line);
    std::vector<long long> name = nameOf(id);
    // The line is erased before its layer, which leaves an erased entity pointing at an erased
    // layer. Restoring it then has to choose another layer.
    ASSERT_EQ(ktdbEntDel(name.data()), 5100);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, goneId, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);

    ASSERT_EQ(ktdbEntDel(name.data()), 5100);
    PvEntityList list(ktdbEntGet(name.data()));
    // Group 8 is the layer name in DXF, so the new layer is read from the entity's own list.
    const resbuf *layer = pvEntityGroup(list.head, 8);
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->resval.rstring, L"0");
}

TEST_F(KtEdFlatEntities, GetReadsTheGroupsTheEntityWrites)
{
    const KtDbObjectId id = addLine(3);
    std::vector<long long> name = nameOf(id);
    // The wrapper releases the list when the test ends, even if an ASSERT returns early.
    PvEntityList list(ktdbEntGet(name.data()));
    ASSERT_NE(list.head, nullptr);
    // The list opens with the entity's own name under -1, ahead of the DXF groups, so a list can
    // be traced back to its entity.
    EXPECT_EQ(list.head->restype, -1);
    EXPECT_EQ(list.head->resval.rlname[0], name[0]);
    EXPECT_EQ(list.head->resval.rlname[1], name[1]);
    const resbuf *type = pvEntityGroup(list.head, 0);
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->resval.rstring, L"LINE");
    const resbuf *start = pvEntityGroup(list.head, 10);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->resval.rpoint[0], 3.0);
    // No extended data was attached to this line, so the -3 group that introduces it is absent.
    EXPECT_EQ(pvEntityGroup(list.head, -3), nullptr);

    std::vector<long long> bad = name;
    bad[1] ^= 1;
    EXPECT_EQ(ktdbEntGet(bad.data()), nullptr);
    EXPECT_EQ(ktdbEntGet(nullptr), nullptr);
}

TEST_F(KtEdFlatEntities, GetXAddsTheExtendedDataOfTheMatchingApplications)
{
    addApp(L"APP_ONE");
    addApp(L"APP_TWO");
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbObjectId id = append(line);
    // Arguments are pairs of type and value up to the closing 0. Each 1001 opens the section of
    // one application. The wrapper keeps ownership of the list after setXData has read it.
    PvEntityList xdata(ktutBuildList(1001, L"APP_ONE", 1000, L"one", 1001, L"APP_TWO", 1070, 2, 0));
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->setXData(xdata.head), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    std::vector<long long> name = nameOf(id);

    struct Case
    {
        const wchar_t *pattern;
        std::vector<std::wstring> apps;
    };

    // Matching ignores case: "app_t*" takes APP_TWO, the star covering "WO", but not APP_ONE,
    // which differs at the T. Expected names stand in the order they were attached.
    const Case cases[] = {
            {L"*", {L"APP_ONE", L"APP_TWO"}}, {L"app_t*", {L"APP_TWO"}}, {L"NOTHING", {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern, c.pattern + std::wcslen(c.pattern)));
        PvEntityList apps(ktutBuildList(RB_STRING, c.pattern, 0));
        PvEntityList list(ktdbEntGetX(name.data(), apps.head));
        ASSERT_NE(list.head, nullptr);
        std::vector<std::wstring> found;
        // The scan starts at the -3 group. If there is none, the loop does not run and found stays
        // empty, as for "NOTHING".
        for (const resbuf *item = pvEntityGroup(list.head, -3); item; item = item->rbnext)
            if (item->restype == 1001)
                found.emplace_back(item->resval.rstring);
        EXPECT_EQ(found, c.apps);
        // When no application matches, the marker is left out altogether; an empty section would
        // fail here.
        EXPECT_EQ(pvEntityGroup(list.head, -3) != nullptr, !c.apps.empty());
    }
}

TEST_F(KtEdFlatEntities, LastPassesOverHiddenLayers)
{
    long long out[2] = {7, 7};
    EXPECT_EQ(ktdbEntLast(out), -5001); // nothing drawn
    EXPECT_EQ(out[0], 0);

    // Appended before the hidden line, so an answer that merely took the newest entity would be
    // wrong.
    const KtDbObjectId visible = addLine(0);
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db()->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    auto *frozen = new KtDbLayerTableRecord;
    ASSERT_EQ(frozen->setName(L"FROZEN"), Tavo::eOk);
    frozen->setIsFrozen(true);
    KtDbObjectId frozenId;
    ASSERT_EQ(layers->add(frozenId, frozen), Tavo::eOk);
    ASSERT_EQ(frozen->close(), Tavo::eOk);
    ASSERT_EQ(layers->close(), Tavo::eOk);
    auto *hidden = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    ASSERT_EQ(hidden->setLayer(frozenId), Tavo::eOk);
    (void)append(hidden);

    ASSERT_EQ(ktdbEntLast(out), 5100);
    EXPECT_EQ(idOf(out), visible);
    EXPECT_EQ(ktdbEntLast(nullptr), -5001);
}

TEST_F(KtEdFlatEntities, LastLooksInPaperSpaceOnlyWhenModelSpaceIsEmpty)
{
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db()->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    auto *off = new KtDbLayerTableRecord;
    ASSERT_EQ(off->setName(L"OFF"), Tavo::eOk);
    off->setIsOff(true);
    KtDbObjectId offId;
    ASSERT_EQ(layers->add(offId, off), Tavo::eOk);
    ASSERT_EQ(off->close(), Tavo::eOk);
    ASSERT_EQ(layers->close(), Tavo::eOk);

    long long out[2] = {7, 7};
    // Model space is still empty here, so the search goes on to paper space.
    const KtDbObjectId paper = addLine(0, paperSpace());
    ASSERT_EQ(ktdbEntLast(out), 5100);
    EXPECT_EQ(idOf(out), paper);
    EXPECT_EQ(ktdbValKey(out), Tavo::eOk);

    // A model space whose only entity is hidden still answers: the walk ran off its beginning.
    auto *hidden = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    ASSERT_EQ(hidden->setLayer(offId), Tavo::eOk);
    const KtDbObjectId hiddenId = append(hidden);
    ASSERT_EQ(ktdbEntLast(out), 5100);
    EXPECT_EQ(idOf(out), hiddenId);

    // Erased entities are passed over.
    std::vector<long long> name = nameOf(hiddenId);
    // Once its only entity is erased, model space counts as empty again, and the paper space line
    // is the answer once more.
    ASSERT_EQ(ktdbEntDel(name.data()), 5100);
    ASSERT_EQ(ktdbEntLast(out), 5100);
    EXPECT_EQ(idOf(out), paper);
}

TEST_F(KtEdFlatEntities, UpdRedrawsTheOwnerOfAVertexAndRefusesTheSequenceEnd)
{
    std::vector<KtDbObjectId> vertices;
    const KtDbObjectId polyline = addPolyline(vertices);
    std::vector<long long> name = nameOf(vertices[0]);
    ASSERT_EQ(ktdbEntUpd(name.data()), 5100);
    // The graphics stub records each regeneration. This ASSERT also guards the index used on the
    // next line.
    ASSERT_EQ(graphics.regenerated.size(), 1u);
    EXPECT_EQ(graphics.regenerated[0]->objectId(), polyline);
    EXPECT_EQ(graphics.repairs, 1);

    int status = 0;
    // The sequence end is not in vertices, so its name is obtained by stepping on from the last
    // one.
    std::vector<long long> end = nameOf(next(vertices[2], status));
    EXPECT_EQ(ktdbEntUpd(end.data()), -5001);
    // The count has not moved, so the refusal came without redrawing anything.
    EXPECT_EQ(graphics.regenerated.size(), 1u);
}

TEST(KtEdFlatEntityLists, ConvertCopiesEveryElementWithGroupZeroForTheMarker)
{
    // The temporary array lives only until this statement ends, so the point has to be copied
    // while the list is built.
    PvEntityList filter(ktutBuildList(RB_DXF0, L"LINE", 1, L"text", 10,
                                      std::array<double, 3>{1, 2, 3}.data(), 0));
    ASSERT_NE(filter.head, nullptr);
    filter.head->restype = RB_DXF0; // the list as a plug-in writes it
    resbuf *out = nullptr;
    ASSERT_EQ(convertDxfResbufToResType(filter.head, &out), 5100);
    // Takes ownership before the checks, so the converted list is released even when one fails.
    PvEntityList converted(out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->restype, 0);
    EXPECT_STREQ(out->resval.rstring, L"LINE");
    const resbuf *text = out->rbnext;
    ASSERT_NE(text, nullptr);
    // Different pointers show that the text was duplicated. Both lists are released separately, so
    // a shared string would be freed twice.
    EXPECT_NE(text->resval.rstring, filter.head->rbnext->resval.rstring);
    EXPECT_STREQ(text->resval.rstring, L"text");
    EXPECT_EQ(text->rbnext->resval.rpoint[2], 3.0);

    PvEntityList unknown(ktutNewRb(5015));
    unknown.head->restype = 5015;
    // A non-null value that is never dereferenced; it shows that a failed conversion resets the
    // output to null.
    out = reinterpret_cast<resbuf *>(1);
    EXPECT_EQ(convertDxfResbufToResType(unknown.head, &out), -5001);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(convertDxfResbufToResType(nullptr, &out), -5001);

    EXPECT_EQ(convertDxfTypeToResType(85), RB_SHORT);
    EXPECT_EQ(convertDxfTypeToResType(-3), RB_STRING);
    EXPECT_EQ(convertDxfTypeToResType(RB_DXF0), RB_STRING);
    // Unlike 85, which maps to RB_SHORT, 5010 comes back unchanged.
    EXPECT_EQ(convertDxfTypeToResType(5010), 5010);
}

// Walking a real drawing from a null name visits each entity of model space once.
TEST_F(KtEdFlatEntities, WalkingARealDrawingReachesEveryEntityOnce)
{
    KtDbDatabase corpus(false, true);
    ASSERT_EQ(corpus.dxfIn(pvWiden(pvCorpusPath("dxf/libredwg/test__test-data__example_2000.dxf"))
                                   .c_str()),
              Tavo::eOk);
    // A walk from a null name starts in the working database, so the loaded drawing has to take
    // that place first.
    drawing.host().setWorkingDatabase(&corpus);
    std::map<std::wstring, int> types;
    std::map<long long, int> visits;
    long long name[2] = {0, 0};
    ASSERT_EQ(ktdbEntNext(nullptr, name), 5100);
    // A null name ends the walk. The guard stops names that run in a circle from hanging the test,
    // and the visit counts would then exceed one.
    for (int guard = 0; (name[0] || name[1]) && guard < 100000; ++guard) {
        PvEntityList list(ktdbEntGet(name));
        ASSERT_NE(list.head, nullptr);
        const resbuf *type = pvEntityGroup(list.head, 0);
        ASSERT_NE(type, nullptr);
        const std::wstring typeName = type->resval.rstring;
        // Parts of other entities count as visits but not as types: a polyline with three vertices
        // adds one to POLYLINE and nothing for its vertices or sequence end.
        if (typeName != L"VERTEX" && typeName != L"SEQEND" && typeName != L"ATTRIB")
            ++types[typeName];
        ++visits[name[0]];
        // The next name goes to a separate buffer, so the current one stays intact while it is
        // being read.
        long long following[2] = {0, 0};
        if (ktdbEntNext(name, following) != 5100)
            break;
        name[0] = following[0];
        name[1] = following[1];
    }
    // The fixture's drawing takes over again before corpus, a local, is destroyed.
    drawing.host().setWorkingDatabase(db());
    // Indexing a type that was never met yields 0, so a missing kind fails the comparison.
    EXPECT_EQ(types[L"LINE"], 8);
    EXPECT_EQ(types[L"ARC"], 2);
    EXPECT_EQ(types[L"LWPOLYLINE"], 11);
    EXPECT_EQ(types[L"POLYLINE"], 2);
    EXPECT_EQ(types[L"TEXT"], 2);
    EXPECT_EQ(types[L"INSERT"], 10);
    for (const auto &visit : visits)
        EXPECT_EQ(visit.second, 1);
}

// The database's extended-data room asks the application's services, which read the entity
// through ktdbEntGetX.
TEST_F(KtEdFlatEntities, XdRoomReadsTheEntityThroughTheApplicationServices)
{
    addApp(L"APP_ONE");
    const KtDbObjectId id = addLine(0);
    PvEntityList xdata(ktutBuildList(1001, L"APP_ONE", 1000, L"abc", 1070, 4, 0));
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->setXData(xdata.head), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    long size = 0;
    // Measures the same list that was attached, so the expected room is worked out from it and not
    // written as a fixed number.
    ASSERT_EQ(ktdbXdSize(xdata.head, &size), RS_NORMAL);
    ASSERT_GT(size, 0);

    TavoImpInternalServices services;
    // The host holds a plain pointer to this local, so the fixture's services are put back before
    // the test ends.
    drawing.host().internal = &services;
    std::vector<long long> name = nameOf(id);
    long room = 0;
    EXPECT_EQ(ktdbXdRoom(name.data(), &room), RS_NORMAL);
    EXPECT_EQ(room, kMaxXDataSize - size);
    drawing.host().internal = &internal;
}
