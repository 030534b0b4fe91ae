// The scale object: its values and filing, the name tests over the scale list, the placing of
// copied scales and the scales of the corpus drawings.

#include "KtDbScale.h"

#include "KtDbAnnotationScale.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbObjectContext.h"
#include "KtDbScaleImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadObject.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvXrecTestFiler.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// The values of one scale. Its ratio is paper over drawing, and the name need not agree with it:
// the append tests use the name 1:2 with units 1 and 3 to get a clash of names between different
// scales.
struct ScaleRow
{
    const wchar_t *name;
    double paper;
    double drawing;
};

// Turns a null string pointer into an empty string, because building a std::wstring from a null
// pointer is undefined.
std::wstring scaleTestName(const KtString &text)
{
    return text.kwszPtr() ? text.kwszPtr() : L"";
}

// Returns a new scale that is in no database yet. The caller either hands it to a database and
// closes it, or deletes it.
KtDbScale *scaleTestMake(const ScaleRow &row)
{
    auto *scale = new KtDbScale;
    scale->setScaleName(row.name);
    (void)scale->setPaperUnits(row.paper);
    (void)scale->setDrawingUnits(row.drawing);
    return scale;
}

// A drawing with its standard scales.
class ScaleListTest : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        db = std::make_unique<KtDbDatabase>(true, true);
        listId = KtDbImpDatabase::of(db.get())->scaleListDictionaryId(true);
        ASSERT_FALSE(listId.isNull());
    }

    // A scale added to list of the drawing under an anonymous key.
    KtDbObjectId addToList(const ScaleRow &row, KtDbDatabase *into = nullptr)
    {
        // Without an explicit target the scale goes into the fixture's own drawing. The append
        // tests pass their source drawing instead.
        KtDbDatabase *target = into ? into : db.get();
        KtDbDictionary *list = nullptr;
        EXPECT_EQ(target->getScaleListDictionary(list, KtDb::kForWrite), Tavo::eOk);
        KtDbScale *scale = scaleTestMake(row);
        KtDbObjectId id;
        // Once setAt has filed the scale, it belongs to the database and is closed, not deleted.
        // The returned id stays usable after both closes. As the key is anonymous, such a scale is
        // found by its scale name and not by a known key.
        EXPECT_EQ(list->setAt(L"*A", scale, id), Tavo::eOk);
        (void)scale->close();
        (void)list->close();
        return id;
    }

    // Name -> (paper, drawing) of every scale of the list of target.
    static std::map<std::wstring, std::pair<double, double>> scalesOf(KtDbDatabase *target)
    {
        // The map is keyed by scale name, so two scales of the same name count as one and the
        // later one wins. A list that does not open gives an empty map, and entries that do not
        // open or are no scales are left out.
        std::map<std::wstring, std::pair<double, double>> scales;
        KtDbDictionary *list = nullptr;
        if (target->getScaleListDictionary(list, KtDb::kForRead) != Tavo::eOk)
            return scales;
        std::unique_ptr<KtDbDictionaryIterator> it(list->newIterator());
        for (; !it->done(); it->next()) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            if (KtDbScale *scale = KtDbScale::cast(object))
                scales[scale->scaleName()] = {scale->paperUnits(), scale->drawingUnits()};
            (void)object->close();
        }
        (void)list->close();
        return scales;
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDbObjectId listId;
};

} // namespace

// Follows the ratio of a new scale while its drawing units change: 1 / 1 = 1, then 1 / 50 = 0.02.
// A new scale starts as temporary and not as the unit scale.
TEST(ScaleObject, RatioAndNewValues)
{
    pvXrecTestStartRuntime();
    KtDbScale scale;
    EXPECT_TRUE(scale.isTemporaryScale());
    EXPECT_FALSE(scale.isUnitScale());
    EXPECT_DOUBLE_EQ(scale.scale(), 1.0);
    EXPECT_EQ(scale.setDrawingUnits(50), Tavo::eOk);
    EXPECT_DOUBLE_EQ(scale.scale(), 0.02);
    // A divisor this close to zero counts as none: the setter still answers eOk, but scale() gives
    // 0.0 and not 1 / 1e-11 = 1e11.
    EXPECT_EQ(scale.setDrawingUnits(1e-11), Tavo::eOk);
    EXPECT_DOUBLE_EQ(scale.scale(), 0.0);
    // The output starts with a known text to show that this call leaves it as it was.
    KtString mangled(L"kept");
    scale.getXRefMangledName(KtString(L"1:2"), mangled, nullptr);
    EXPECT_EQ(scaleTestName(mangled), L"kept");
    ASSERT_NE(KtDbScale::desc(), nullptr);
    EXPECT_EQ(std::wstring(KtDbScale::desc()->dxfName()), L"SCALE");
}

// The temporary mark does not survive a write and a read of the DWG fields, while name, units and
// unit flag do.
TEST(ScaleObject, FilingGivesALastingScale)
{
    pvXrecTestStartRuntime();
    KtDbScale written;
    written.setScaleName(L"1:8");
    (void)written.setPaperUnits(1);
    (void)written.setDrawingUnits(8);
    (void)written.setIsUnitScale(true);
    // Asserted just before the write, so that the change seen at the end can come only from the
    // filing and not from the setters above.
    ASSERT_TRUE(written.isTemporaryScale());
    PvXrecTestFiler filer;
    ASSERT_EQ(written.dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDbScale read;
    ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(std::wstring(read.scaleName()), L"1:8");
    EXPECT_DOUBLE_EQ(read.paperUnits(), 1);
    EXPECT_DOUBLE_EQ(read.drawingUnits(), 8);
    EXPECT_TRUE(read.isUnitScale());
    EXPECT_FALSE(read.isTemporaryScale());
}

// The flag word has three cases. Without a 70 group the scale keeps the temporary state it was
// created with, 0 clears it and 1 sets it.
TEST_F(ScaleListTest, DxfFieldsWithAndWithoutTheFlagWord)
{
    struct Case
    {
        const char *flag;
        bool temporary;
    };

    for (const Case &c : {Case{"", true}, Case{"70\n0\n", false}, Case{"70\n1\n", true}}) {
        SCOPED_TRACE(c.flag);
        // The flag is inserted between the subclass marker and the name. With the empty string,
        // the 300 group follows the marker directly, and the rest of the object must read the same
        // way.
        PvXrecDxfObjects objects(db.get(), std::string("0\nSCALE\n5\n7F1\n100\nAcDbScale\n")
                                                   + c.flag
                                                   + "300\n1:7\n140\n1.0\n141\n7.0\n290\n1\n");
        KtDbScale scale;
        ASSERT_EQ(scale.dxfIn(objects.filer.get()), Tavo::eOk);
        EXPECT_EQ(std::wstring(scale.scaleName()), L"1:7");
        EXPECT_DOUBLE_EQ(scale.drawingUnits(), 7);
        EXPECT_TRUE(scale.isUnitScale());
        EXPECT_EQ(scale.isTemporaryScale(), c.temporary);
    }
}

// nameExists answers whether a name is held and can also offer a free one. A free name comes back
// unchanged, while a held one gets the first free number in brackets. The comparison is exact, so
// 1:2 with a trailing blank is another name.
TEST_F(ScaleListTest, NameTestsNumberFromOneAndCompareExactly)
{
    // With 1:2(1) taken, 1:2 has to go on to 1:2(2). The name 1:2(1) is itself treated as a whole
    // and not as a number to count up, which gives 1:2(1)(1).
    addToList({L"1:2(1)", 1, 2});

    struct Case
    {
        const wchar_t *name;
        bool exists;
        const wchar_t *unique;
    };

    const Case cases[] = {
            {L"1:2", true, L"1:2(2)"},       {L"1:3", false, L"1:3"},     {L"1:2 ", false, L"1:2 "},
            {L"1:2(1)", true, L"1:2(1)(1)"}, {L"10:1", true, L"10:1(1)"},
    };
    for (const Case &c : cases) {
        // Copies the wide name character by character into a narrow string for the trace, which is
        // enough because the names are plain ASCII.
        SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)));
        KtString unique;
        EXPECT_EQ(KtDbScale::nameExists(c.name, &unique, db.get()), c.exists);
        EXPECT_EQ(scaleTestName(unique), c.unique);
        EXPECT_EQ(KtDbScale::nameExists(c.name, nullptr, db.get()), c.exists);
    }
    KtString untouched(L"x");
    // Without a database there is no list to search. The answer is false even for the standard
    // name 1:2, and the output keeps its text.
    EXPECT_FALSE(KtDbScale::nameExists(L"1:2", &untouched, nullptr));
    EXPECT_EQ(scaleTestName(untouched), L"x");
}

TEST_F(ScaleListTest, NameOnlyChangesTheNameWithoutWriteAccess)
{
    KtDbScale *scale = nullptr;
    KtDbObject *object = nullptr;
    const KtDbObjectId id = addToList({L"1:9", 1, 9});
    // Opened for read on purpose: the name has to change in this state, and the last check shows
    // that the object was not quietly raised to write access on the way.
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    scale = KtDbScale::cast(object);
    ktdbSetScaleNameOnly(scale, KtString(L"1:9_1"));
    EXPECT_EQ(std::wstring(scale->scaleName()), L"1:9_1");
    EXPECT_FALSE(scale->isWriteEnabled());
    (void)scale->close();
}

namespace {

// Copies of scales of a second drawing, appended to the scale list of the first.
class ScaleAppendTest : public ScaleListTest
{
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because it creates the destination database that the
        // mapping is given below.
        ScaleListTest::SetUp();
        source = std::make_unique<KtDbDatabase>(true, true);
        ASSERT_FALSE(KtDbImpDatabase::of(source.get())->scaleListDictionaryId(true).isNull());
        ASSERT_EQ(map.setDestDb(db.get()), Tavo::eOk);
    }

    // Appends a copy of a source scale of row in clone context; the pair afterwards.
    KtDbIdPair append(const ScaleRow &row, KtDb::DeepCloneType context,
                      KtDb::DuplicateRecordCloning rule, Tavo::ErrorStatus &es)
    {
        KtDbImpIdMapping *imp = KtDbSystemInternals::getImpIdMapping(&map);
        // One mapping serves the whole test, so context and duplicate rule are set anew for each
        // append. The context has a say in whether a clashing name is numbered or gets the _XREF
        // suffix.
        imp->setDeepCloneContext(context);
        imp->setDuplicateRecordCloning(rule);
        // The source drawing gets a scale of its own, so the pair has a key from another database.
        // The clone is built by hand from the same row and not by a clone call, which leaves
        // appendToOwner as the one step under test.
        const KtDbObjectId key = addToList(row, source.get());
        KtDbScale *clone = scaleTestMake(row);
        KtDbObjectId value;
        EXPECT_EQ(db->addKtDbObject(value, clone), Tavo::eOk);
        KtDbIdPair pair(key, value, true, true, false);
        KtDbDictionary *list = nullptr;
        EXPECT_EQ(db->getScaleListDictionary(list, KtDb::kForWrite), Tavo::eOk);
        // The call may change the pair. If an equal scale is already in the list, value() leads to
        // that scale afterwards and no longer to the clone, so the pair is returned for the tests
        // to look at.
        es = KtDbScaleImp::of(clone)->appendToOwner(pair, list, map);
        (void)list->close();
        (void)clone->close();
        return pair;
    }

    // Gives a question mark for an id that does not open or is no scale. That matches none of the
    // expected names, so such a failure shows up as a plain mismatch. The name is copied before
    // the object is closed.
    std::wstring nameOf(const KtDbObjectId &id)
    {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            return L"?";
        KtDbScale *scale = KtDbScale::cast(object);
        std::wstring name = scale ? scale->scaleName() : L"?";
        (void)object->close();
        return name;
    }

    std::unique_ptr<KtDbDatabase> source;
    KtDbIdMapping map;
};

} // namespace

// A source scale with the name and units of a standard one adds nothing to the list. Its pair is
// turned to the scale already there, which a new drawing keeps under the key A1.
TEST_F(ScaleAppendTest, EqualScaleIsReused)
{
    const std::size_t before = scalesOf(db.get()).size();
    Tavo::ErrorStatus es = Tavo::eOk;
    const KtDbIdPair pair = append({L"1:2", 1, 2}, KtDb::kDcWblkObjects, KtDb::kDrcIgnore, es);
    EXPECT_EQ(es, Tavo::eOk);
    KtDbDictionary *list = nullptr;
    ASSERT_EQ(db->getScaleListDictionary(list, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId standard;
    EXPECT_EQ(list->getAt(L"A1", standard), Tavo::eOk);
    (void)list->close();
    EXPECT_EQ(pair.value(), standard);
    EXPECT_EQ(scalesOf(db.get()).size(), before);
}

// The cases run in this order on one list and build on each other. The first files 1:2(2), so
// numbering starts at 2 here and not at 1 as in nameExists. The fourth meets the 7:3_XREF left by
// the third with other units, and gets a number instead of a second suffix.
TEST_F(ScaleAppendTest, OtherUnitsAreNumberedOrSuffixedByContext)
{
    struct Case
    {
        ScaleRow row;
        KtDb::DeepCloneType context;
        const wchar_t *arrives;
    };

    const Case cases[] = {
            {{L"1:2", 1, 3}, KtDb::kDcWblkObjects, L"1:2(2)"},
            {{L"1:2", 1, 6}, KtDb::kDcReserved0, L"1:2_XREF"},
            {{L"7:3", 7, 3}, KtDb::kDcWblkObjects, L"7:3_XREF"},
            {{L"7:3_XREF", 1, 9}, KtDb::kDcReserved0, L"7:3_XREF(2)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.context);
        // Starts with a status other than eOk, so the check below can pass only if append stored
        // one.
        Tavo::ErrorStatus es = Tavo::eNotApplicable;
        const KtDbIdPair pair = append(c.row, c.context, KtDb::kDrcIgnore, es);
        EXPECT_EQ(es, Tavo::eOk);
        EXPECT_EQ(nameOf(pair.value()), c.arrives);
        EXPECT_EQ(scalesOf(db.get()).count(c.arrives), 1u);
    }
    // Equal units map onto a numbered or suffixed scale met on the way.
    const std::size_t count = scalesOf(db.get()).size();
    // 1:2 with units 1 and 3 is matched with the 1:2(2) of the first case, although this context
    // gave the second case a suffix. 7:3 with 7 and 3 is matched with the 7:3_XREF of the third.
    // The unchanged count shows that neither added an entry.
    Tavo::ErrorStatus es = Tavo::eNotApplicable;
    EXPECT_EQ(nameOf(append({L"1:2", 1, 3}, KtDb::kDcReserved0, KtDb::kDrcIgnore, es).value()),
              L"1:2(2)");
    const KtDbIdPair again = append({L"7:3", 7, 3}, KtDb::kDcWblkObjects, KtDb::kDrcIgnore, es);
    EXPECT_EQ(es, Tavo::eOk);
    EXPECT_EQ(nameOf(again.value()), L"7:3_XREF");
    EXPECT_EQ(scalesOf(db.get()).size(), count);
}

TEST_F(ScaleAppendTest, RefusesOwnersThatAreNoScaleList)
{
    KtDbScale *clone = scaleTestMake({L"1:2", 1, 2});
    KtDbIdPair pair;
    EXPECT_EQ(KtDbScaleImp::of(clone)->appendToOwner(pair, nullptr, map),
              Tavo::eInvalidOwnerObject);
    // The refused clone was not added to a database, so it is still the test's to delete.
    delete clone;
}

// Loads the corpus drawings, checks the class of their list entries, writes each drawing that has
// scales to DXF, reads it back and compares the scales by name. The comparison is between two
// loaded databases, not between the text of the files.
TEST_F(ScaleListTest, CorpusScalesLoadAsScalesAndSurviveDxf)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    const std::string corpus = pvDbCorpusPath();
    // The process id in the name keeps test processes that run at the same time from writing to
    // the same file. Within one run, the drawings overwrite it one after another.
    const std::string out = (std::filesystem::temp_directory_path()
                             / ("pv-scales-" + std::to_string(getpid()) + ".dxf"))
                                    .string();
    // Both totals are compared with fixed numbers at the end. The walk passes over drawings that
    // do not load or have no list, so a drawing that stops loading shows up in these totals and
    // nowhere else. A change to the corpus needs new numbers.
    int files = 0;
    int scales = 0;
    (void)pvDbForEachCorpusDxf(
            "AC1012", "AC1027", [&](const std::string &path, const std::string &) {
                KtDbDatabase read(false, true);
                if (read.dxfIn(std::filesystem::path(corpus + "/" + path).wstring().c_str())
                    != Tavo::eOk)
                    return true;
                KtDbObjectId list = read.scaleListDictionaryId();
                if (list.isNull())
                    return true;
                // Every entry of the list is a scale object.
                int here = 0;
                KtDbDictionary *dict = nullptr;
                EXPECT_EQ(read.getScaleListDictionary(dict, KtDb::kForRead), Tavo::eOk);
                if (!dict)
                    return true;
                std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
                for (; !it->done(); it->next()) {
                    KtDbObject *object = nullptr;
                    if (ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                        continue;
                    // Files of a version before the class that do not declare it keep their scales
                    // as placeholders, as the loader does for any class it cannot resolve.
                    EXPECT_TRUE(KtDbScale::cast(object) || KtDbUndeadObject::cast(object))
                            << it->name() << " " << (object->isA() ? object->isA()->name() : L"?");
                    // A placeholder passes the check above but is not counted, so the total covers
                    // real scale objects alone.
                    here += KtDbScale::cast(object) ? 1 : 0;
                    (void)object->close();
                }
                (void)dict->close();
                // A drawing whose list yields no real scale is left out of the file count and is
                // not written and read back.
                if (here == 0)
                    return true;
                ++files;
                scales += here;
                const auto before = scalesOf(&read);
                EXPECT_EQ(read.dxfOut(std::filesystem::path(out).wstring().c_str()), Tavo::eOk);
                KtDbDatabase back(false, true);
                EXPECT_EQ(back.dxfIn(std::filesystem::path(out).wstring().c_str()), Tavo::eOk);
                const auto after = scalesOf(&back);
                EXPECT_EQ(after.size(), before.size());
                for (const auto &entry : before) {
                    // find() is used so that a missing scale is reported and the loop goes on to
                    // the next one, where at() would throw and end the comparison.
                    const auto found = after.find(entry.first);
                    if (found == after.end()) {
                        ADD_FAILURE() << "scale lost";
                        continue;
                    }
                    EXPECT_DOUBLE_EQ(found->second.first, entry.second.first);
                    EXPECT_DOUBLE_EQ(found->second.second, entry.second.second);
                }
                return true;
            });
    std::filesystem::remove(out);
    // The R13 and R14 files keep their scales as proxy records of the scale class, which read
    // as scales, as from their DWG twins.
    EXPECT_EQ(files, 85);
    EXPECT_EQ(scales, 1978);
}

// Adds and removes a scale through the collection, but checks the result in the database's own
// scale list, so an entry known to the collection alone would not pass.
TEST_F(ScaleListTest, RegisteredCollectionAddsAndRemovesScaleObjects)
{
    KtDbObjectContextCollection *scales =
            db->objectContextManager()->contextCollection(KtString(L"ACDB_ANNOTATIONSCALES"));
    ASSERT_NE(scales, nullptr);
    auto *added = new KtDbAnnotationScale;
    // 1:3 is not among the standard scales, so the add has to file a new one. For a name already
    // held, addContext would answer eOk without filing anything.
    added->setName(KtString(L"1:3"));
    (void)added->setDrawingUnits(3);
    // The collection the database registers knows the database whose list it fills.
    ASSERT_EQ(scales->addContext(added), Tavo::eOk);
    EXPECT_TRUE(scales->hasContext(KtString(L"1:3")));
    const auto listed = scalesOf(db.get());
    // Asserted before at() is used below, since at() throws for a missing key.
    ASSERT_EQ(listed.count(L"1:3"), 1u);
    EXPECT_DOUBLE_EQ(listed.at(L"1:3").second, 3);
    // The id is copied before the removal, after which the added scale must no longer be touched.
    const KtDbObjectId scaleId = added->scaleId();
    ASSERT_FALSE(scaleId.isNull());

    EXPECT_EQ(scales->removeContext(KtString(L"1:3")), Tavo::eOk);
    EXPECT_FALSE(scales->hasContext(KtString(L"1:3")));
    EXPECT_TRUE(scaleId.isErased());
    EXPECT_EQ(scales->removeContext(KtString(L"1:3")), Tavo::eKeyNotFound);
}
