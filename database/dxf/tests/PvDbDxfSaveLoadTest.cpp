// A drawing with the default contents, a few entities of each kind, a block with its reference
// and a page setup saved as DXF of every version written, text and binary, and read into a fresh
// database: the same entities, layouts, page setup and handles come back, and the drawing saved
// is as it was.

#include "KtDb2dVertexImp.h"
#include "KtDbArc.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbImpXrecord.h"
#include "KtDbLayoutImp.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPoint.h"
#include "KtDbPolylineImp.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyInfo.h"
#include "KtDbSpline.h"
#include "KtDbSplineImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbXrecord.h"
#include "PvDbDwgClasses.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Saves a drawing as DXF or DWG, loads the file into a fresh database in many of the tests, and
// compares what comes back with what was there. Handles tie the two databases together: a test
// notes the handle of an object in the saved drawing and looks it up in the loaded one, since
// object ids belong to one database. The drawing in db lives for a whole test, so a loop over
// versions saves the same database repeatedly, and anything a save left behind would reach the
// next one. Precision 16 asks for text and -1 for binary.
class PvDbDxfSaveLoadTest : public PvDbSaveLoadDrawingTest
{};

// The drawing with class records, as DWG files need, and a text with strike-through codes.
class PvDbSaveOlderTest : public PvDbSaveLoadDrawingTest
{
protected:
    // The true asks the base fixture for the class records; the default constructor of the base,
    // used by the fixture above, goes without them.
    PvDbSaveOlderTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        // The base comes first, as it sets up the db that the rest of this method opens and fills.
        PvDbSaveLoadDrawingTest::SetUp();
        ktdbRxInitDwgClasses();
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
        auto *text = new KtDbText(KtGePoint3d(0, -8, 0), kStruck, KtDbObjectId::kNull, 2.5);
        append(model, text);
        // The id is read once the text is in the database, because an object outside a database
        // has none. Tests use it to open the text in db, and its handle to find the text in a
        // loaded file.
        textId = text->objectId();
        ASSERT_EQ(model->close(), Tavo::eOk);
    }

    // %%K switches strike-through on and %%% stands for one percent sign, so the text shows as
    // AB%C with the strike starting at B. Comparing the raw string finds a code that was dropped
    // or rewritten on the way.
    static constexpr const wchar_t *kStruck = L"A%%KB%%%C";
    KtDbObjectId textId;
};

} // namespace

TEST_F(PvDbDxfSaveLoadTest, EveryVersionTextAndBinaryReadsBackTheSameDrawing)
{
    // This one snapshot is the reference for both comparisons below: the drawing after each save,
    // and the database loaded from each file.
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());
    // The exact counts pin down the starting contents. Without them two snapshots that were both
    // empty would compare equal and the test would pass without showing anything.
    ASSERT_EQ(before.blocks.at("*Model_Space").size(), 7u);
    ASSERT_EQ(before.blocks.at("DOOR").size(), 2u);
    ASSERT_EQ(before.pageSetups.size(), 1u);
    ASSERT_EQ(before.layouts.size(), 3u);
    EXPECT_NE(before.layouts.at("Model").find("tab 0"), std::string::npos);
    EXPECT_NE(before.layouts.at("Layout1").find("tab 1"), std::string::npos);
    EXPECT_NE(before.layouts.at("Layout2").find("tab 2"), std::string::npos);

    struct Case
    {
        KtDb::KtDbDwgVersion version;
        const char *name;
    };

    // Five versions in two forms make ten rounds of save, check and load.
    for (const Case c : {Case{KtDb::kDwgAC1015, "AC1015"}, Case{KtDb::kDwgAC1018, "AC1018"},
                         Case{KtDb::kDwgAC1021, "AC1021"}, Case{KtDb::kDwgAC1024, "AC1024"},
                         Case{KtDb::kDwgAC1027, "AC1027"}}) {
        for (const int precision : {16, -1}) {
            SCOPED_TRACE(std::string(c.name) + (precision < 0 ? " binary" : " text"));
            // Version and precision are both in the name, as in AC101516 for text and AC1015-1 for
            // binary, so no two rounds share a file name.
            const std::wstring path = tempPath(std::string(c.name) + std::to_string(precision));
            ASSERT_EQ(db->dxfOut(path.c_str(), precision, c.version), Tavo::eOk);
            // The drawing saved is as it was.
            const SaveLoadSnapshot after = saveLoadSnapshot(db.get());
            // The check comes after each save and not once at the end, so the trace names the
            // version and form that changed the drawing.
            EXPECT_EQ(after.blocks, before.blocks);
            EXPECT_EQ(after.layouts, before.layouts);
            EXPECT_EQ(after.pageSetups, before.pageSetups);
            EXPECT_EQ(after.namedKeys, before.namedKeys);

            // The database starts without default contents, so what the snapshot finds in it came
            // from the file.
            KtDbDatabase read(false, true);
            const Tavo::ErrorStatus es = loadAndRemove(read, path);
            ASSERT_EQ(es, Tavo::eOk);
            // The version is taken from the file by the load, so this shows that the save wrote
            // the version it was asked for.
            EXPECT_EQ(read.originalFileVersion(), c.version);
            const SaveLoadSnapshot loaded = saveLoadSnapshot(&read);
            saveLoadExpectSame(before, loaded);
            EXPECT_EQ(loaded.namedKeys, before.namedKeys);
        }
    }
    // R12 leaves out the layouts, the second paper space and the objects, in the file only.
    for (const int precision : {16, -1}) {
        SCOPED_TRACE(precision < 0 ? "AC1009 binary" : "AC1009 text");
        const std::wstring path = tempPath("AC1009" + std::to_string(precision));
        ASSERT_EQ(db->dxfOut(path.c_str(), precision, KtDb::kDwgAC1009), Tavo::eOk);
        // The copy turns each wide character into one char, which holds for plain ASCII paths. The
        // file is removed here by hand because this loop does not load it.
        const std::string narrow(path.begin(), path.end());
        std::remove(narrow.c_str());
        const SaveLoadSnapshot after = saveLoadSnapshot(db.get());
        EXPECT_EQ(after.blocks, before.blocks);
        // The layouts are still compared in full: the writer may leave them out of the file, but
        // must not take them out of the drawing to do so.
        EXPECT_EQ(after.layouts, before.layouts);
        EXPECT_EQ(after.pageSetups, before.pageSetups);
        EXPECT_EQ(after.namedKeys, before.namedKeys);
    }
}

// The thickness stands in each entity's own groups of a file, after the properties that every
// entity shares.
TEST_F(PvDbDxfSaveLoadTest, EntitiesKeepTheirThickness)
{
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    auto *circle = new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 2);
    auto *arc = new KtDbArc(KtGePoint3d(0, 0, 0), 3, 0, 1);
    auto *point = new KtDbPoint(KtGePoint3d(4, 4, 0));
    auto *text = new KtDbText(KtGePoint3d(0, 5, 0), L"thick", KtDbObjectId::kNull, 1);
    // The five values differ from each other and from zero, so a thickness that is lost or lands
    // on the wrong entity shows up. The negative one also checks that the sign is kept.
    ASSERT_EQ(line->setThickness(5), Tavo::eOk);
    ASSERT_EQ(circle->setThickness(7), Tavo::eOk);
    ASSERT_EQ(arc->setThickness(-2), Tavo::eOk);
    ASSERT_EQ(point->setThickness(1.5), Tavo::eOk);
    ASSERT_EQ(text->setThickness(3), Tavo::eOk);
    for (KtDbEntity *entity : std::initializer_list<KtDbEntity *>{line, circle, arc, point, text})
        append(model, entity);
    // The handles are collected after the append, since an entity gets its handle when it joins
    // the database. Their order is the one the expected values below rely on.
    const KtDbHandle handles[] = {line->objectId().handle(), circle->objectId().handle(),
                                  arc->objectId().handle(), point->objectId().handle(),
                                  text->objectId().handle()};
    ASSERT_EQ(model->close(), Tavo::eOk);

    for (const int precision : {16, -1}) {
        SCOPED_TRACE(precision < 0 ? "binary" : "text");
        const std::wstring path = tempPath("thickness" + std::to_string(precision));
        ASSERT_EQ(db->dxfOut(path.c_str(), precision, KtDb::kDwgAC1027), Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(loadAndRemove(read, path), Tavo::eOk);
        // The index is shared with handles: for i = 2 the handle is that of the arc and the
        // expected value is -2.
        const double expected[] = {5, 7, -2, 1.5, 3};
        for (int i = 0; i < 5; ++i) {
            KtDbObjectId id;
            // With false the lookup does not make an id for an unknown handle, so an entity
            // missing from the file fails here.
            ASSERT_EQ(read.getKtDbObjectId(id, false, handles[i]), Tavo::eOk) << i;
            KtDbEntity *entity = nullptr;
            ASSERT_EQ(ktdbOpenObjectAs(id, entity, KtDb::kForRead), Tavo::eOk) << i;
            double thickness = 0;
            // Each class has its own thickness(), so the entity is cast to one class after
            // another. If none fits, the value stays 0, which matches none of the expected
            // numbers.
            if (auto *l = KtDbLine::cast(entity))
                thickness = l->thickness();
            else if (auto *c = KtDbCircle::cast(entity))
                thickness = c->thickness();
            else if (auto *a = KtDbArc::cast(entity))
                thickness = a->thickness();
            else if (auto *p = KtDbPoint::cast(entity))
                thickness = p->thickness();
            else if (auto *x = KtDbText::cast(entity))
                thickness = x->thickness();
            EXPECT_EQ(thickness, expected[i]) << i;
            ASSERT_EQ(entity->close(), Tavo::eOk);
        }
    }
}

TEST_F(PvDbDxfSaveLoadTest, RecordsOfClassesNotYetReadFromFilesStayAsPlaceholders)
{
    // The default materials are objects of a class not yet made from files: the load goes on,
    // and each stays in its dictionary under its handle.
    auto materials = [](KtDbDatabase *db) {
        // The list stays empty when the dictionary cannot be reached. The assertion on the saved
        // drawing rules that out there, and the final comparison then rules it out for the loaded
        // one.
        std::vector<std::string> entries;
        KtDbDictionary *named = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId dictId;
        // The status is put in a variable so that the named-object dictionary can be closed before
        // the early return.
        const Tavo::ErrorStatus es =
                named ? named->getAt(L"ACAD_MATERIAL", dictId) : Tavo::eNullPtr;
        if (named)
            (void)named->close();
        if (es != Tavo::eOk)
            return entries;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, dictId, KtDb::kForRead) != Tavo::eOk)
            return entries;
        for (const auto &entry : saveLoadEntries(KtDbDictionary::cast(object))) {
            KtDbObject *material = nullptr;
            const bool opens =
                    ktdbOpenKtDbObject(material, entry.second, KtDb::kForRead) == Tavo::eOk;
            // Each entry becomes its name and its handle, with the word missing added if the
            // object does not open. A placeholder opens like any other object and so gives the
            // same line as the material it stands for.
            entries.push_back(entry.first + " " + saveLoadHandle(entry.second)
                              + (opens ? "" : " missing"));
            if (opens)
                (void)material->close();
        }
        (void)object->close();
        return entries;
    };
    const std::vector<std::string> before = materials(db.get());
    ASSERT_FALSE(before.empty());
    KtDbDatabase read(false, true);
    EXPECT_EQ(saveAndLoad(read, "materials", 16, KtDb::kDwgAC1027), Tavo::eOk);
    // Names, handles and the ability to open are compared, but not the classes, which is why a
    // placeholder passes.
    EXPECT_EQ(materials(&read), before);
}

TEST_F(PvDbDxfSaveLoadTest, VertexIdentifiersTravelToOlderVersionsAndStayOffTheDrawing)
{
    // The vertices of the 2D polyline get identifiers, which files before 2010 carry in a
    // round-trip record of each vertex's extension dictionary.
    std::vector<KtDbObjectId> vertices;
    {
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecordIterator *it = nullptr;
        ASSERT_EQ(model->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            ASSERT_EQ(it->getEntity(entity, KtDb::kForRead), Tavo::eOk);
            // Entities of other classes are just closed again; only the vertices of 2D polylines
            // are collected.
            if (auto *poly = KtDb2dPolyline::cast(entity)) {
                // The caller owns the iterator. The unique_ptr frees it, while the block iterator
                // around it is deleted by hand after the loop.
                std::unique_ptr<KtDbObjectIterator> each(poly->vertexIterator());
                for (; !each->done(); each->step())
                    vertices.push_back(each->objectId());
            }
            ASSERT_EQ(entity->close(), Tavo::eOk);
        }
        delete it;
        ASSERT_EQ(model->close(), Tavo::eOk);
    }
    // An empty list would let the loops below pass without checking a single vertex.
    ASSERT_EQ(vertices.size(), 3u);
    const auto imp = [](KtDbObject *vertex) {
        // The cast is unchecked and holds because the ids passed in come from the vertex iterator
        // of a 2D polyline, or from the same handles in the loaded database.
        return static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex));
    };
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        KtDbObject *vertex = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(vertex, vertices[i], KtDb::kForWrite), Tavo::eOk);
        // The identifiers are 5, 6 and 7, so neither a default of 0 nor the plain position of a
        // vertex can pass for the stored value.
        imp(vertex)->setVertexIdentifier(static_cast<std::int32_t>(i + 5));
        ASSERT_EQ(vertex->close(), Tavo::eOk);
    }

    // The first three versions are older than 2010 and need the round-trip record; AC1027 is
    // newer, so both ways of carrying the identifiers are covered.
    for (const KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(version);
        KtDbDatabase read(false, true);
        ASSERT_EQ(saveAndLoad(read, "ids" + std::to_string(version), 16, version), Tavo::eOk);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // The drawing saved keeps its identifiers and no round-trip record.
            KtDbObject *vertex = nullptr;
            // The saved drawing is looked at inside the version loop, because the next save would
            // start from any record that this one left.
            ASSERT_EQ(ktdbOpenKtDbObject(vertex, vertices[i], KtDb::kForRead), Tavo::eOk);
            EXPECT_EQ(imp(vertex)->vertexIdentifier(), static_cast<std::int32_t>(i + 5));
            const KtDbObjectId dictionary = vertex->extensionDictionary();
            // Either state counts as no dictionary: the vertex has no id for one at all, or it
            // still holds the id of one that has been erased.
            EXPECT_TRUE(dictionary.isNull() || dictionary.isErased());
            ASSERT_EQ(vertex->close(), Tavo::eOk);
            // The file read gives them back.
            KtDbObjectId readId;
            // The id in vertices belongs to db, so the vertex of the loaded database is found
            // through its handle.
            ASSERT_EQ(read.getKtDbObjectId(readId, false, vertices[i].handle()), Tavo::eOk);
            ASSERT_EQ(ktdbOpenKtDbObject(vertex, readId, KtDb::kForRead), Tavo::eOk);
            EXPECT_EQ(imp(vertex)->vertexIdentifier(), static_cast<std::int32_t>(i + 5));
            const KtDbObjectId readDictionary = vertex->extensionDictionary();
            // The load has to use up the record too. If it stayed, the loaded drawing would differ
            // from the saved one by an extra dictionary on each vertex.
            EXPECT_TRUE(readDictionary.isNull() || readDictionary.isErased());
            ASSERT_EQ(vertex->close(), Tavo::eOk);
        }
    }
}

namespace {

// Degree, control points, knots and fit points of a spline, in one line.
std::string describeSpline(KtDbSpline *spline)
{
    int degree = 0;
    bool rational = false, closed = false, periodic = false;
    KtArray<KtGePoint3d> points;
    KtArray<double> knots, weights;
    double controlTol = 0, knotTol = 0;
    // The call fills all the lists at once. Flags, weights and tolerances are fetched because the
    // signature asks for them, but they do not go into the text.
    EXPECT_EQ(spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights,
                                   controlTol, knotTol),
              Tavo::eOk);
    // Two splines are compared as one string, so a failure prints both with their counts and
    // coordinates side by side.
    std::string text = "degree " + std::to_string(degree) + " fit "
                       + std::to_string(spline->numFitPoints()) + " points";
    for (int i = 0; i < points.length(); ++i)
        text += " " + saveLoadPoint(points[i]);
    text += " knots";
    for (int i = 0; i < knots.length(); ++i)
        text += " " + saveLoadNumber(knots[i]);
    return text;
}

} // namespace

TEST_F(PvDbDxfSaveLoadTest, SplinesSurviveTheBinaryForm)
{
    // The counts of a spline are 16-bit groups followed by its points: written any wider, every
    // group after them is misread.
    KtArray<KtGePoint3d> fit;
    fit.append(KtGePoint3d(0, 0, 0));
    fit.append(KtGePoint3d(3, 4, 0));
    fit.append(KtGePoint3d(7, 1, 0));
    fit.append(KtGePoint3d(10, 6, 0));
    auto *spline = new KtDbSpline(fit);
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    // The record is opened by name through the table. It stays open on its own, so the table can
    // be closed straight away.
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    KtDbObjectId splineId;
    // From here on the database owns the spline, so it is closed below and not deleted.
    ASSERT_EQ(model->appendKtDbEntity(splineId, spline), Tavo::eOk);
    // The description is taken after the append and while the spline is still open, so it shows
    // the spline as the database holds it.
    const std::string expected = describeSpline(spline);
    ASSERT_EQ(spline->close(), Tavo::eOk);
    ASSERT_EQ(model->close(), Tavo::eOk);
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());

    for (const KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(version);
        KtDbDatabase read(false, true);
        // Precision -1 matters here. In text a count is a line of digits whatever its width, but
        // in binary a count written in four bytes instead of two leaves two bytes that the reader
        // takes for the next group code.
        ASSERT_EQ(saveAndLoad(read, "spline" + std::to_string(version), -1, version), Tavo::eOk);
        saveLoadExpectSame(before, saveLoadSnapshot(&read));
        KtDbObjectId id;
        ASSERT_EQ(read.getKtDbObjectId(id, false, splineId.handle()), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        auto *loaded = KtDbSpline::cast(object);
        // An ASSERT would return with the object still open. With EXPECT and the test for null,
        // the close below is reached in either case.
        EXPECT_NE(loaded, nullptr);
        if (loaded) {
            EXPECT_EQ(describeSpline(loaded), expected);
        }
        (void)object->close();
    }
}

TEST_F(PvDbDxfSaveLoadTest, BlockRecordsAndBlocksCarryTheSameNames)
{
    // Layout1 and Layout2 each have a paper space: the second is *Paper_Space0 in the table.
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());
    ASSERT_EQ(before.blocks.count("*Paper_Space0"), 1u);
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(version);
        const std::wstring path = tempPath("names" + std::to_string(version));
        ASSERT_EQ(db->dxfOut(path.c_str(), 16, version), Tavo::eOk);
        const std::string narrow(path.begin(), path.end());
        // The group 2 of each BLOCK_RECORD and of each BLOCK, in file order.
        std::vector<std::string> records, blocks;
        {
            // The inner block ends the stream's life, so the file is closed before loadAndRemove
            // reads and removes it.
            std::ifstream in(narrow, std::ios::binary);
            std::string code, value, kind;
            // A text DXF file is a run of line pairs, a group code and then its value. Both lines
            // are read in one condition, so a lone last line ends the loop instead of being paired
            // with an old value.
            while (std::getline(in, code) && std::getline(in, value)) {
                // The file is opened in binary mode, where a line ending of CR LF leaves the CR at
                // the end of the value. It would spoil the comparisons with BLOCK and with the
                // names.
                if (!value.empty() && value.back() == '\r')
                    value.pop_back();
                // atoi skips the blanks that pad a code, so a line of two blanks and a 2 gives 2.
                const int group = std::atoi(code.c_str());
                if (group == 0) {
                    // Group 0 opens a record and gives its kind. The table of block records also
                    // carries BLOCK_RECORD as a group 2 value, but there the kind is TABLE, so it
                    // is not taken for a block name.
                    kind = value;
                } else if (group == 2 && (kind == "BLOCK_RECORD" || kind == "BLOCK")) {
                    (kind == "BLOCK" ? blocks : records).push_back(value);
                    // Clearing the kind limits each record to its first group 2; later ones are
                    // passed over until the next group 0.
                    kind.clear();
                }
            }
        }
        // Comparing the vectors asks for the same names in the same order and number, not just for
        // the same set.
        EXPECT_EQ(records, blocks);
        EXPECT_NE(std::find(records.begin(), records.end(), "*Paper_Space0"), records.end());

        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus es = loadAndRemove(read, path);
        ASSERT_EQ(es, Tavo::eOk);
        saveLoadExpectSame(before, saveLoadSnapshot(&read));
    }
}

TEST_F(PvDbDxfSaveLoadTest, ALayoutSelfReferenceOfTheDrawingStaysOnItsBlockRecord)
{
    // Only files of R14 and older carry the entry as round-trip data; in a newer file the
    // paper-space record's entry is the drawing's own.
    const auto paperSpace = [](KtDbDatabase &in) {
        // The id stays null if the table or the record is not found, and the open that follows
        // then fails its assertion.
        KtDbObjectId id;
        KtDbBlockTable *blocks = nullptr;
        if (in.getBlockTable(blocks, KtDb::kForRead) == Tavo::eOk) {
            (void)blocks->getAt(L"*Paper_Space", id);
            (void)blocks->close();
        }
        return id;
    };
    KtDbBlockTableRecord *paper = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(paperSpace(*db), paper, KtDb::kForWrite), Tavo::eOk);
    // The 1 has the entry made if it is not there. The 0 in the loop below only looks it up, so an
    // entry lost on the way gives null there.
    KtDbXrecord *self =
            KtDbImpXrecord::open(paper, KtString(L"ACAD_LAYOUTSELFREF"), 1, KtDb::kDrcIgnore);
    ASSERT_NE(self, nullptr);
    const KtDbHandle handle = self->objectId().handle();
    ASSERT_EQ(self->close(), Tavo::eOk);
    ASSERT_EQ(paper->close(), Tavo::eOk);
    for (const KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1024, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(version);
        KtDbDatabase read(false, true);
        ASSERT_EQ(saveAndLoad(read, "selfref" + std::to_string(version), 16, version), Tavo::eOk);
        KtDbBlockTableRecord *space = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(paperSpace(read), space, KtDb::kForWrite), Tavo::eOk);
        KtDbXrecord *kept =
                KtDbImpXrecord::open(space, KtString(L"ACAD_LAYOUTSELFREF"), 0, KtDb::kDrcIgnore);
        EXPECT_NE(kept, nullptr);
        if (kept) {
            // The handle shows that this is the record that was saved. One dropped by the load and
            // made anew would have a handle of its own.
            EXPECT_EQ(kept->objectId().handle(), handle);
            (void)kept->close();
        }
        (void)space->close();
    }
}

TEST_F(PvDbSaveOlderTest, ASplineFittedWithItsOwnParametersStaysAsItWas)
{
    // Files before 2013 carry the fit method and knot parameters in extended data.
    KtArray<KtGePoint3d> fit;
    for (const KtGePoint3d &p :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0), KtGePoint3d(6, 0, 0), KtGePoint3d(9, 3, 0)})
        fit.append(p);
    KtDbObjectId splineId;
    {
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
        auto *spline = new KtDbSpline(fit);
        auto *imp = static_cast<KtDbSplineImp *>(KtDbSystemInternals::getImpObject(spline));
        // The flag is added to those already set, so the rest of the spline's state is left as the
        // constructor made it.
        imp->setSplineFlags(imp->splineFlags() | KtDbSplineImp::kFitMethod);
        imp->setKnotParameterization(1);
        append(model, spline);
        splineId = spline->objectId();
        ASSERT_EQ(model->close(), Tavo::eOk);
    }
    // The text holds the fit points, a bar and the control points, with a remark if the extended
    // data is present. Any move of a point or leftover data therefore changes the string.
    const auto state = [&] {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, splineId, KtDb::kForRead), Tavo::eOk);
        auto *spline = KtDbSpline::cast(object);
        std::string text;
        // A failed cast leaves spline null, and both loops then end at once instead of reading
        // through it.
        for (int i = 0; spline && i < spline->numFitPoints(); ++i) {
            KtGePoint3d p;
            (void)spline->getFitPointAt(i, p);
            text += saveLoadPoint(p);
        }
        text += " |";
        for (int i = 0; spline && i < spline->numControlPoints(); ++i) {
            KtGePoint3d p;
            (void)spline->getControlPointAt(i, p);
            text += saveLoadPoint(p);
        }
        // The chain belongs to the caller, who releases it with ktutRelRb whether or not it holds
        // anything of interest.
        resbuf *data = object->xData(L"ACAD_SPLINE_DATA");
        // The first item of such a chain names the application, so there is real data only if a
        // second item follows.
        if (data && data->rbnext)
            text += " with the file's data";
        (void)ktutRelRb(data);
        (void)object->close();
        return text;
    };
    const std::string before = state();
    // AC1015 and AC1024 both precede 2013, so each save has to put the fit data into extended data
    // and take it off again.
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1024}) {
        SCOPED_TRACE(version);
        const std::wstring path = tempPath("spline" + std::to_string(version));
        ASSERT_EQ(db->dxfOut(path.c_str(), 16, version), Tavo::eOk);
        // The file is removed unread, as this test is about the drawing that was saved and not
        // about what a load makes of it.
        std::remove(std::string(path.begin(), path.end()).c_str());
        EXPECT_EQ(state(), before);
    }
}

TEST_F(PvDbSaveOlderTest, StruckTextsAndPolylineIdentifiersStayOffTheDrawing)
{
    // Older versions carry the text's strike-through codes and the lightweight polyline's
    // vertex identifiers in round-trip records of their extension dictionaries.
    KtDbObjectId lwId;
    {
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecordIterator *it = nullptr;
        ASSERT_EQ(model->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            // The entities are opened for writing because the loop sets identifiers on the
            // polyline it finds.
            ASSERT_EQ(it->getEntity(entity, KtDb::kForWrite), Tavo::eOk);
            if (KtDbPolyline::cast(entity)) {
                lwId = entity->objectId();
                auto *imp =
                        static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(entity));
                // The three vertices get 7, 8 and 9, which differ from their positions and from
                // zero.
                for (unsigned int i = 0; i < 3; ++i)
                    ASSERT_EQ(imp->setVertexIdentifierAt(i, static_cast<std::int32_t>(i + 7)),
                              Tavo::eOk);
            }
            ASSERT_EQ(entity->close(), Tavo::eOk);
        }
        delete it;
        ASSERT_EQ(model->close(), Tavo::eOk);
    }
    // Without a polyline the checks below would have nothing to look at, so the test stops here.
    ASSERT_FALSE(lwId.isNull());
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());

    // The text and the polyline as they are in a drawing: no extension dictionary left.
    const auto expectAsBefore = [&](KtDbDatabase &drawing, bool read) {
        KtDbObjectId text = textId;
        KtDbObjectId lw = lwId;
        // The stored ids open the objects of db. For a loaded database they have to be exchanged
        // by handle, or the checks would look at the saved drawing again and say nothing about the
        // file.
        if (read) {
            // A failed ASSERT returns from this lambda only, so the loop over the cases goes on to
            // the next version.
            ASSERT_EQ(drawing.getKtDbObjectId(text, false, textId.handle()), Tavo::eOk);
            ASSERT_EQ(drawing.getKtDbObjectId(lw, false, lwId.handle()), Tavo::eOk);
        }
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, text, KtDb::kForRead), Tavo::eOk);
        // The raw string is compared, so the strike-through codes have to be back in the text
        // itself and not just in a record beside it.
        EXPECT_STREQ(KtDbText::cast(object)->textStringConst(), kStruck);
        const KtDbObjectId textDictionary = object->extensionDictionary();
        EXPECT_TRUE(textDictionary.isNull() || textDictionary.isErased());
        ASSERT_EQ(object->close(), Tavo::eOk);
        ASSERT_EQ(ktdbOpenKtDbObject(object, lw, KtDb::kForRead), Tavo::eOk);
        const auto *imp = static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(object));
        for (unsigned int i = 0; i < 3; ++i)
            EXPECT_EQ(imp->getVertexIdentifierAt(i), static_cast<std::int32_t>(i + 7));
        const KtDbObjectId lwDictionary = object->extensionDictionary();
        EXPECT_TRUE(lwDictionary.isNull() || lwDictionary.isErased());
        ASSERT_EQ(object->close(), Tavo::eOk);
    };

    struct Case
    {
        KtDb::KtDbDwgVersion version;
        int precision; // -2 a DWG file
    };

    // Three cases are DXF and three DWG. AC1015 and AC1021 occur in both formats, while AC1014 is
    // written as DWG only.
    for (const Case c :
         {Case{KtDb::kDwgAC1015, 16}, Case{KtDb::kDwgAC1018, -1}, Case{KtDb::kDwgAC1021, 16},
          Case{KtDb::kDwgAC1014, -2}, Case{KtDb::kDwgAC1015, -2}, Case{KtDb::kDwgAC1021, -2}}) {
        const bool dwg = c.precision == -2;
        SCOPED_TRACE(std::to_string(c.version) + (dwg ? " DWG" : " DXF"));
        // The precision is part of the name as well as the suffix, so the two files of AC1015 end
        // in 16.dxf and -2.dwg.
        const std::wstring path =
                tempPath("older" + std::to_string(c.version) + std::to_string(c.precision),
                         dwg ? ".dwg" : ".dxf");
        ASSERT_EQ(dwg ? db->saveAs(path.c_str(), false, c.version)
                      : db->dxfOut(path.c_str(), c.precision, c.version),
                  Tavo::eOk);
        const SaveLoadSnapshot after = saveLoadSnapshot(db.get());
        EXPECT_EQ(after.blocks, before.blocks);
        // The snapshot is joined by this check because it looks directly at the identifiers, the
        // codes and the extension dictionaries.
        expectAsBefore(*db, false);
        // The file read gives them back, and its records go once they are taken.
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus es =
                dwg ? read.readDwgFile(path.c_str(), 32, false, nullptr) : read.dxfIn(path.c_str());
        // The file goes before the status is asserted, so a failed load does not leave it behind.
        std::remove(std::string(path.begin(), path.end()).c_str());
        ASSERT_EQ(es, Tavo::eOk);
        expectAsBefore(read, true);
    }
}

// The dimension-style table lists its styles once through any number of saves and loads. A load
// added every style the file's list named a second time, so the list grew at each load.
TEST_F(PvDbDxfSaveLoadTest, TheRecentDimensionStylesStayOneEachThroughSavesAndLoads)
{
    KtDbDimStyleTable *table = nullptr;
    ASSERT_EQ(db->getDimStyleTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *style = new KtDbDimStyleTableRecord;
    ASSERT_EQ(style->setName(L"Listed"), Tavo::eOk);
    KtDbObjectId styleId;
    ASSERT_EQ(table->add(styleId, style), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    KtArray<KtDbObjectId> listed;
    ASSERT_EQ(db->getDimRecentStyleList(listed), Tavo::eOk);
    std::vector<std::uint64_t> before;
    // The list is kept as handle values, since these can be compared between databases and object
    // ids cannot.
    for (const KtDbObjectId &id : listed)
        before.push_back(id.handle().value());
    // The new style has to be listed exactly once from the start; otherwise the comparisons below
    // would only show that a wrong list stays the same.
    ASSERT_EQ(std::count(before.begin(), before.end(), styleId.handle().value()), 1);

    KtDbDatabase *current = db.get();
    std::unique_ptr<KtDbDatabase> loaded;
    // The second pass saves the database that the first one loaded, so an entry added by each load
    // would add up and show.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const std::wstring path = tempPath("recent" + std::to_string(pass));
        ASSERT_EQ(current->dxfOut(path.c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
        auto next = std::make_unique<KtDbDatabase>(false, true);
        ASSERT_EQ(loadAndRemove(*next, path), Tavo::eOk);
        KtArray<KtDbObjectId> recent;
        ASSERT_EQ(next->getDimRecentStyleList(recent), Tavo::eOk);
        std::vector<std::uint64_t> handles;
        for (const KtDbObjectId &id : recent)
            handles.push_back(id.handle().value());
        // Equality covers order and length: a list of two styles that came back with each named
        // twice would have four entries and fail.
        EXPECT_EQ(handles, before);
        // The move frees the database of the pass before, which current still points to in the
        // second pass. The pointer is set anew on the next line, before anything uses it.
        loaded = std::move(next);
        current = loaded.get();
    }
}

// A damaged file whose layout dictionary names the named-object dictionary as one of its
// entries: the owners run in a circle, and the writer gives each object one record and ends.
TEST_F(PvDbDxfSaveLoadTest, OwnersInACircleGoToTheFileOnce)
{
    const std::string fixture = pvTestDataPath("owner_circle_binary.dxf");
    KtDbDatabase damaged(false, true);
    // The load itself has to succeed in spite of the damage; what is tested is the save that
    // follows it.
    ASSERT_EQ(damaged.dxfIn(std::wstring(fixture.begin(), fixture.end()).c_str()), Tavo::eOk);
    const std::wstring wide = tempPath("circle");
    ASSERT_EQ(damaged.dxfOut(wide.c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
    const std::string path(wide.begin(), wide.end());
    // Binary mode keeps the CR LF line ends, which the search pattern below contains.
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::remove(path.c_str());
    // The limit is one mebibyte, 1048576 bytes. A writer that kept following the circle would go
    // past it long before anyone looked at the records.
    ASSERT_LT(text.size(), std::size_t(1) << 20);
    // The named-object dictionary (handle A) has one record.
    std::size_t records = 0;
    // The line end in front makes the match start at a whole group, and the one after the A keeps
    // out longer handles such as A1. Each search starts one character past the last match, so
    // every further record is counted.
    for (std::size_t at = text.find("\r\n  0\r\nDICTIONARY\r\n  5\r\nA\r\n");
         at != std::string::npos; at = text.find("\r\n  0\r\nDICTIONARY\r\n  5\r\nA\r\n", at + 1))
        ++records;
    EXPECT_EQ(records, 1u);
}

// A proxy of an R14 file names the class of its data only in its round-trip items. The load
// takes them over as the read of a DWG file does: a save as R14, which attaches items of its
// own, then takes back exactly those, and the file gives the same proxy back.
TEST_F(PvDbSaveOlderTest, AProxyOfAnR14FileKeepsTheClassItsRoundTripItemsName)
{
    // The class its data are of and the round-trip items left beside it.
    auto proxyState = [](KtDbDatabase &drawing) {
        // The proxy is found by the handle 40 in hex, and a handle that is not there does not get
        // an id. Each way to fail gives its own words, so a failed comparison tells how far the
        // lookup got.
        KtDbObjectId id;
        if (drawing.getKtDbObjectId(id, false, KtDbHandle(0x40)) != Tavo::eOk)
            return std::string("no object");
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            return std::string("does not open");
        const KtDbProxyInfo *info = pvDbProxyInfoOf(object);
        // The chain of tests goes from the proxy information to its class and then to the name, so
        // an object that is no proxy, or has no class name, gives a plain answer instead of a null
        // access.
        std::string state = info && info->originalClass() && info->originalClass()->m_pClassName
                                    ? saveLoadNarrow(info->originalClass()->m_pClassName)
                                    : std::string("no proxy");
        resbuf *chain = object->xData(L"ACAD");
        // The items are recognised by a string item, code 1000, with the marker text. The null
        // test comes before the comparison, as wcscmp needs a real string.
        for (const resbuf *rb = chain; rb != nullptr; rb = rb->rbnext)
            if (rb->restype == 1000 && rb->resval.rstring
                && std::wcscmp(rb->resval.rstring, L"AcadProxyRoundTripData") == 0)
                state += " +round-trip items";
        (void)ktutRelRb(chain);
        (void)object->close();
        return state;
    };

    const std::string fixture = pvTestDataPath("proxy_r14_round_trip.dxf");
    KtDbDatabase drawing(false, true);
    ASSERT_EQ(drawing.dxfIn(std::wstring(fixture.begin(), fixture.end()).c_str()), Tavo::eOk);
    // The name alone is expected, so the equality also says that no round-trip items are left
    // beside the proxy.
    EXPECT_EQ(proxyState(drawing), "PvDbLaterThing");

    const std::wstring path = tempPath("proxy14", ".dwg");
    ASSERT_EQ(drawing.saveAs(path.c_str(), false, KtDb::kDwgAC1014), Tavo::eOk);
    // The save attaches items for the R14 file, so the same state afterwards shows that it removed
    // them from the drawing again.
    EXPECT_EQ(proxyState(drawing), "PvDbLaterThing");
    KtDbDatabase read(false, true);
    const Tavo::ErrorStatus es = read.readDwgFile(path.c_str(), 32, false, nullptr);
    std::remove(std::string(path.begin(), path.end()).c_str());
    ASSERT_EQ(es, Tavo::eOk);
    // The class name has now passed through a DWG file as well, and the load has again taken the
    // items over.
    EXPECT_EQ(proxyState(read), "PvDbLaterThing");
}

// An entity that a dictionary owns has no block to write it: the objects section holds its
// record, as the files of other programs do, and it comes back with its owner.
TEST_F(PvDbDxfSaveLoadTest, AnEntityADictionaryOwnsGoesToTheObjectsSection)
{
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
    auto *holder = new KtDbDictionary;
    KtDbObjectId holderId;
    // The holder joins the database through the named dictionary but stays open for writing, so
    // that the line can be put in it next.
    ASSERT_EQ(named->setAt(L"PV_HOLDER", holder, holderId), Tavo::eOk);
    ASSERT_EQ(named->close(), Tavo::eOk);
    auto *line = new KtDbLine(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6));
    KtDbObjectId lineId;
    // The dictionary becomes the owner of the line, which therefore does not appear in any block
    // that the writer goes through.
    ASSERT_EQ(holder->setAt(L"KEPT", line, lineId), Tavo::eOk);
    ASSERT_EQ(line->close(), Tavo::eOk);
    ASSERT_EQ(holder->close(), Tavo::eOk);

    for (const int precision : {16, -1}) {
        SCOPED_TRACE(precision);
        const std::wstring path = tempPath("held" + std::to_string(precision));
        ASSERT_EQ(db->dxfOut(path.c_str(), precision, KtDb::kDwgAC1027), Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(loadAndRemove(read, path), Tavo::eOk);
        KtDbObjectId id;
        ASSERT_EQ(read.getKtDbObjectId(id, false, lineId.handle()), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        const KtDbLine *back = KtDbLine::cast(object);
        ASSERT_NE(back, nullptr);
        // The owner is compared by handle because the two ids belong to different databases.
        EXPECT_EQ(saveLoadHandle(back->ownerId()), saveLoadHandle(holderId));
        // The end point shows that the line came back with its own data and not merely as an
        // object under the right handle.
        EXPECT_EQ(saveLoadPoint(back->endPoint()), saveLoadPoint(KtGePoint3d(4, 5, 6)));
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
}

// A layout whose block does not open (as in a damaged file) still takes back, after a save as
// R14, the self-reference that the save put in its own extension dictionary.
TEST_F(PvDbSaveOlderTest, ALayoutWhoseBlockDoesNotOpenIsAsBeforeAfterAnR14Save)
{
    KtDbDictionary *layouts = nullptr;
    ASSERT_EQ(db->getLayoutDictionary(layouts, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId layoutId;
    ASSERT_EQ(layouts->getAt(L"Layout2", layoutId), Tavo::eOk);
    ASSERT_EQ(layouts->close(), Tavo::eOk);
    // A handle of the drawing that no object stands for.
    KtDbObjectId missing;
    // With true the database makes an id for a handle it does not know. The id is not null, yet
    // there is nothing behind it to open.
    ASSERT_EQ(db->getKtDbObjectId(missing, true, KtDbHandle(0xFFFF0)), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, layoutId, KtDb::kForWrite), Tavo::eOk);
    // The field is set directly in the implementation object, which leaves the layout pointing at
    // the id that does not open.
    static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(object))->m_blockId = missing;
    // There must be no dictionary beforehand, or one found after the save could not be put down to
    // the save.
    ASSERT_TRUE(object->extensionDictionary().isNull());
    ASSERT_EQ(object->close(), Tavo::eOk);

    const std::wstring path = tempPath("noblock", ".dwg");
    // The status is checked only after the file has been removed, so no file stays behind if the
    // save fails.
    const Tavo::ErrorStatus saved = db->saveAs(path.c_str(), false, KtDb::kDwgAC1014);
    std::remove(std::string(path.begin(), path.end()).c_str());
    ASSERT_EQ(saved, Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId dictionary = object->extensionDictionary();
    // The save has to clean up through the layout itself, since the block that would lead to it
    // cannot be opened.
    EXPECT_TRUE(dictionary.isNull() || dictionary.isErased());
    ASSERT_EQ(object->close(), Tavo::eOk);
}
