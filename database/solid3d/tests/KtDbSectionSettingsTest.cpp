// Section settings: the defaults of a type, the DWG and DXF layouts with their faults, the id
// lists they share with the section manager, and the declared settings interface.

#include "KtDbSectionSettings.h"

#include "KtDbIdArrayFiling.h"
#include "KtDbSectionSettingsImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityHostedTest.h"
#include "PvSectionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hands back the implementation object that stores the values, which the tests need because the
// public getters answer neutral values whatever is stored. The cast is unchecked and the reference
// belongs to the settings object, so use it only while that object is open.
KtDbSectionSettingsImp &settingsImp(KtDbSectionSettings &settings)
{
    return *static_cast<KtDbSectionSettingsImp *>(KtDbSystemInternals::getImpObject(&settings));
}

// Fixture whose database, db, comes from the base class. newSettings and readSettings return
// objects that are still open for write, so a test has to close them itself; newObjectId closes
// its object and hands out just the id.
class KtDbSectionSettingsTest : public PvEntityHostedTest
{
protected:
    /// New settings in the drawing, open for write.
    KtDbSectionSettings *newSettings()
    {
        auto *settings = new KtDbSectionSettings;
        // The database takes the object over here and leaves it open, which is why the tests end
        // with close() and not with delete.
        EXPECT_EQ(db->addKtDbObject(settings), Tavo::eOk);
        return settings;
    }

    /// Settings read from the groups after their group 0, open for write; es gets the result.
    KtDbSectionSettings *readSettings(const std::string &groups, Tavo::ErrorStatus &es)
    {
        // The text and its filer live only for this call. The settings object outlives them
        // because it belongs to the drawing.
        PvSectionDxfText text(db.get(), "SECTION_SETTINGS", groups);
        KtDbSectionSettings *settings = newSettings();
        // The status is passed out instead of being checked here, since some tests feed in groups
        // that must be refused. The object is returned after a failed read too and still has to be
        // closed.
        es = settings->dxfInFields(text.filer());
        return settings;
    }

    /// A new object in the drawing whose id a list can hold; erased when asked.
    KtDbObjectId newObjectId(bool erased = false)
    {
        // Any database object would serve as a target for an id; a settings object is simply at
        // hand.
        auto *object = new KtDbSectionSettings;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        // Erasing needs the object open for write, so it comes before close(). The id stays
        // non-null afterwards, which lets a list hold an erased id as distinct from a null one.
        if (erased)
            EXPECT_EQ(object->erase(), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }
};

// After the subclass marker, group 90 is the current section type (1) and group 91 the number of
// type records that follow (1). A text built on this head should therefore supply one record.
const char *const kSettingsHead = "100\nAcDbSectionSettings\n90\n1\n91\n1\n";

// One type record of type 1 holding one geometry record whose groups are given.
std::string settingsWithGeometry(const std::string &geometry)
{
    // In the type record, 90 is the type, 91 the generation, 92 the number of source objects, the
    // empty group 1 the destination file and 93 the number of geometries. In the geometry record,
    // 91 is the kind (2) and 92 the flags (1). The blank line after a code is an empty value;
    // dropping it would shift every later code and value pair.
    return std::string(kSettingsHead)
           + "1\nSectionTypeSettings\n90\n1\n91\n1\n92\n0\n331\n0\n1\n\n93\n1\n"
             "2\nSectionGeometrySettings\n90\n1\n91\n2\n92\n1\n"
           + geometry + "3\nSectionGeometrySettingsEnd\n3\nSectionTypeSettingsEnd\n";
}

} // namespace

// The two fields are looked up from the end of the DWG items, because the base class files its own
// data first. A new object has current type 2 and a type count of 0, and DXF gives the same two
// values as groups 90 and 91.
TEST_F(KtDbSectionSettingsTest, ANewObjectFilesTheCurrentTypeAndNoTypeSettings)
{
    KtDbSectionSettings *settings = newSettings();
    PvSectionDwgFiler out;
    ASSERT_EQ(settings->dwgOutFields(&out), Tavo::eOk);
    // Keeps the unsigned subtraction below from wrapping when too few items were written.
    ASSERT_GE(out.items.size(), 2u);
    const PvSectionItem &type = out.items[out.items.size() - 2];
    const PvSectionItem &count = out.items.back();
    EXPECT_EQ(type.kind, 'i');
    EXPECT_EQ(type.number, 2);
    EXPECT_EQ(count.kind, 'i');
    EXPECT_EQ(count.number, 0);
    PvSectionDxfOut dxf;
    ASSERT_EQ(settings->dxfOutFields(&dxf), Tavo::eOk);
    // Cuts out the groups that follow the subclass marker. The marker itself is not among them, so
    // index 0 is already group 90.
    const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(dxf.groups, L"AcDbSectionSettings");
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].code, 90);
    EXPECT_EQ(own[0].numbers[0], 2.0);
    EXPECT_EQ(own[1].code, 91);
    EXPECT_EQ(own[1].numbers[0], 0.0);
    ASSERT_EQ(settings->close(), Tavo::eOk);
}

// The kinds are the powers of two from 1 to 16. Type 2 has no geometry of kind 1, and 3 is not a
// type init knows, so it adds no record at all.
TEST_F(KtDbSectionSettingsTest, InitFillsTheGeometryOfItsTypeInAscendingKind)
{
    struct Case
    {
        int type;
        std::vector<double> kinds;
    };

    // For type 3 the empty list means that no group 1 may appear, as a type record would open with
    // one.
    for (const Case &c : {Case{1, {1, 2, 4, 8, 16}}, Case{2, {2, 4, 8, 16}},
                          Case{4, {1, 2, 4, 8, 16}}, Case{3, {}}}) {
        SCOPED_TRACE(c.type);
        KtDbSectionSettings *settings = newSettings();
        settingsImp(*settings).init(c.type);
        PvSectionDxfOut dxf;
        ASSERT_EQ(settings->dxfOutFields(&dxf), Tavo::eOk);
        const std::vector<std::wstring> starts = dxf.textsOf(1);
        if (c.kinds.empty()) {
            EXPECT_TRUE(starts.empty());
            // The loop makes a new object for each case, so this early way out has to close it as
            // well.
            ASSERT_EQ(settings->close(), Tavo::eOk);
            continue;
        }
        // The type header, the destination file and each geometry's plot style.
        ASSERT_GE(starts.size(), 1u);
        EXPECT_EQ(starts[0], L"SectionTypeSettings");
        std::vector<double> kinds;
        // A geometry record opens with group 2, then group 90 (its type), then group 91 (its
        // kind), so the kind stands two groups after the header. The text is compared too because
        // group 2 also carries hatch pattern names. The bound adds 2 to i instead of subtracting
        // from the size, which could wrap below zero.
        for (std::size_t i = 0; i + 2 < dxf.groups.size(); ++i)
            if (dxf.groups[i].code == 2 && dxf.groups[i].text == L"SectionGeometrySettings")
                kinds.push_back(dxf.groups[i + 2].numbers[0]);
        EXPECT_EQ(kinds, c.kinds);
        // Every entry the type lists leaves the division lines out (bit 3 of the flags).
        for (double flags : dxf.numbersOf(92))
            if (flags != 0.0)
                EXPECT_EQ(static_cast<int>(flags) & 8, 0);
        ASSERT_EQ(settings->close(), Tavo::eOk);
    }
}

// Types are held in a map keyed by type number, and each type holds its geometries keyed by kind.
// The values checked here are what init(2) puts in without any file being read.
TEST_F(KtDbSectionSettingsTest, InitOfThe2dTypeGivesItsListedValues)
{
    KtDbSectionSettings *settings = newSettings();
    settingsImp(*settings).init(2);
    const auto &types = settingsImp(*settings).typeSettings();
    // at() throws for a missing key, so the entry is confirmed first.
    ASSERT_EQ(types.count(2), 1u);
    const auto &type = types.at(2);
    EXPECT_EQ(type.sectionType, 2);
    EXPECT_EQ(type.generation, 17);
    const auto &fill = type.geometries.at(2);
    EXPECT_TRUE(fill.visibility);
    EXPECT_TRUE(fill.hatchVisibility);
    EXPECT_EQ(fill.hatchPatternType, 1);
    EXPECT_STREQ(fill.hatchPatternName.kwszPtr(), L"SOLID");
    EXPECT_EQ(fill.color.colorIndex(), 8);
    EXPECT_STREQ(fill.layer.kwszPtr(), L"0");
    EXPECT_EQ(fill.lineWeight, -1);
    const auto &background = type.geometries.at(4);
    EXPECT_TRUE(background.visibility);
    EXPECT_TRUE(background.hiddenLine);
    EXPECT_FALSE(background.divisionLines);
    const auto &tangency = type.geometries.at(16);
    EXPECT_STREQ(tangency.linetype.kwszPtr(), L"DASHED");
    EXPECT_EQ(tangency.color.colorIndex(), 1);
    EXPECT_STREQ(tangency.plotStyleName.kwszPtr(), L"ByColor");
    ASSERT_EQ(settings->close(), Tavo::eOk);
}

// The same object is written three times and only the version of the filer changes, so the
// difference comes from the output format. Type 1 has five geometries, hence five groups 370 from
// AC1015 on and none for AC1014.
TEST_F(KtDbSectionSettingsTest, LineWeightsGoToDxfFrom2000On)
{
    KtDbSectionSettings *settings = newSettings();
    settingsImp(*settings).init(1);
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        PvSectionDxfOut dxf(version);
        ASSERT_EQ(settings->dxfOutFields(&dxf), Tavo::eOk);
        const std::vector<double> weights = dxf.numbersOf(370);
        EXPECT_EQ(weights.size(), version >= KtDb::kDwgAC1015 ? 5u : 0u);
        if (!weights.empty())
            EXPECT_EQ(weights[0], -3.0);
    }
    ASSERT_EQ(settings->close(), Tavo::eOk);
}

// Two types are filed so that the reader has to find the start of a second type record after the
// geometries of the first. The copy is compared through its DXF output, which covers the fields of
// both levels without naming them one by one.
TEST_F(KtDbSectionSettingsTest, TheDwgLayoutCarriesEveryTypeAndGeometryBack)
{
    KtDbSectionSettings *settings = newSettings();
    settingsImp(*settings).init(1);
    settingsImp(*settings).init(4);
    PvSectionDwgFiler filer;
    ASSERT_EQ(settings->dwgOutFields(&filer), Tavo::eOk);
    KtDbSectionSettings *back = newSettings();
    ASSERT_EQ(back->dwgInFields(&filer), Tavo::eOk);
    // The reader must take exactly as many items as were written; one too few or too many would
    // shift whatever is filed after this object.
    EXPECT_EQ(filer.next, filer.items.size());
    PvSectionDxfOut was;
    PvSectionDxfOut is;
    ASSERT_EQ(settings->dxfOutFields(&was), Tavo::eOk);
    ASSERT_EQ(back->dxfOutFields(&is), Tavo::eOk);
    // The loop indexes both lists with the same i, so their lengths have to agree first.
    ASSERT_EQ(is.groups.size(), was.groups.size());
    for (std::size_t i = 0; i < is.groups.size(); ++i) {
        EXPECT_EQ(is.groups[i].code, was.groups[i].code) << i;
        EXPECT_EQ(is.groups[i].numbers, was.groups[i].numbers) << i;
        EXPECT_EQ(is.groups[i].text, was.groups[i].text) << i;
    }
    ASSERT_EQ(back->close(), Tavo::eOk);
    ASSERT_EQ(settings->close(), Tavo::eOk);
}

TEST_F(KtDbSectionSettingsTest, AnUnnamedPredefinedPatternIsTheSolidFill)
{
    struct Case
    {
        const char *name;
        // The groups that follow the flags of the one geometry record, so their order here is the
        // order in which they are read.
        std::string geometry;
        const wchar_t *pattern;
    };

    // The rule applies when the name is read: a pattern type read after it changes nothing.
    for (const Case &c : {Case{"type 1, empty name", "72\n1\n2\n\n", L"SOLID"},
                          Case{"type 0, empty name", "72\n0\n2\n\n", L""},
                          Case{"type 1, named", "72\n1\n2\nANSI31\n", L"ANSI31"},
                          Case{"type after the name", "2\n\n72\n1\n", L""}}) {
        SCOPED_TRACE(c.name);
        Tavo::ErrorStatus es = Tavo::eOk;
        KtDbSectionSettings *settings = readSettings(settingsWithGeometry(c.geometry), es);
        ASSERT_EQ(es, Tavo::eOk);
        const auto &types = settingsImp(*settings).typeSettings();
        ASSERT_EQ(types.count(1), 1u);
        ASSERT_EQ(types.at(1).geometries.count(2), 1u);
        // In the first case type 1 is already known when the empty name arrives, so SOLID is
        // stored. In the last one the empty name arrives first, and the type read afterwards
        // leaves it empty.
        EXPECT_STREQ(types.at(1).geometries.at(2).hatchPatternName.kwszPtr(), c.pattern);
        ASSERT_EQ(settings->close(), Tavo::eOk);
    }
}

// A header under the wrong group code gives eBadDxfSequence, while a different text under the
// right code is passed over with eOk. Running out of groups inside a record is no error either,
// and a missing subclass marker asks for a proxy.
TEST_F(KtDbSectionSettingsTest, DxfRecordsWithoutTheirHeadersAreRefused)
{
    struct Case
    {
        const char *name;
        std::string groups;
        Tavo::ErrorStatus expected;
    };

    for (const Case &c :
         {Case{"no subclass", "90\n1\n", Tavo::eMakeMeProxy},
          Case{"type header of another code",
               std::string(kSettingsHead) + "2\nSectionTypeSettings\n", Tavo::eBadDxfSequence},
          Case{"geometry header of another code",
               std::string(kSettingsHead)
                       + "1\nSectionTypeSettings\n90\n1\n93\n1\n1\nSectionGeometrySettings\n",
               Tavo::eBadDxfSequence},
          Case{"other type text skipped", std::string(kSettingsHead) + "1\nSomethingElse\n",
               Tavo::eOk},
          Case{"record cut short", std::string(kSettingsHead) + "1\nsectiontypesettings\n90\n4\n",
               Tavo::eOk}}) {
        SCOPED_TRACE(c.name);
        Tavo::ErrorStatus es = Tavo::eOk;
        KtDbSectionSettings *settings = readSettings(c.groups, es);
        // An EXPECT lets the object be closed and the remaining cases run even when one status
        // differs.
        EXPECT_EQ(es, c.expected);
        ASSERT_EQ(settings->close(), Tavo::eOk);
    }
}

TEST_F(KtDbSectionSettingsTest, DxfReadsTheSourceObjectsAndTheGeometryValues)
{
    Tavo::ErrorStatus es = Tavo::eOk;
    // Several codes mean different things at the two levels: 92 is the source count and then the
    // flags, 1 the destination file and then the plot style, and 2 opens the geometry record and
    // later names the hatch pattern. The values differ from field to field so that a mix-up would
    // show.
    KtDbSectionSettings *settings = readSettings(
            std::string(kSettingsHead)
                    + "1\nSectionTypeSettings\n90\n4\n91\n18\n92\n2\n330\n1\n330\n2\n331\n0\n"
                      "1\nout.dwg\n93\n1\n2\nSectionGeometrySettings\n90\n4\n91\n8\n92\n5\n62\n3\n"
                      "8\nCut\n6\nDASHED\n40\n2.5\n1\nStyle1\n370\n30\n70\n10\n71\n20\n72\n2\n"
                      "2\nANSI31\n41\n0.5\n42\n3.0\n43\n4.0\n3\nSectionGeometrySettingsEnd\n"
                      "3\nSectionTypeSettingsEnd\n",
            es);
    ASSERT_EQ(es, Tavo::eOk);
    const KtDbSectionSettingsImp &imp = settingsImp(*settings);
    // The current type comes from the head of the object, not from its records: it is 1 here
    // although the one record is for type 4.
    EXPECT_EQ(imp.currentSectionType(), 1);
    ASSERT_EQ(imp.typeSettings().count(4), 1u);
    const auto &type = imp.typeSettings().at(4);
    EXPECT_EQ(type.generation, 18);
    EXPECT_EQ(type.sourceObjects.length(), 2);
    EXPECT_STREQ(type.destinationFile.kwszPtr(), L"out.dwg");
    ASSERT_EQ(type.geometries.count(8), 1u);
    const auto &geometry = type.geometries.at(8);
    // The flags are 5 = 1 + 4, which sets visibility and hidden line and leaves hatch visibility
    // (2) and division lines (8) off.
    EXPECT_TRUE(geometry.visibility);
    EXPECT_FALSE(geometry.hatchVisibility);
    EXPECT_TRUE(geometry.hiddenLine);
    EXPECT_FALSE(geometry.divisionLines);
    EXPECT_EQ(geometry.color.colorIndex(), 3);
    EXPECT_STREQ(geometry.layer.kwszPtr(), L"Cut");
    EXPECT_STREQ(geometry.linetype.kwszPtr(), L"DASHED");
    EXPECT_EQ(geometry.linetypeScale, 2.5);
    EXPECT_STREQ(geometry.plotStyleName.kwszPtr(), L"Style1");
    EXPECT_EQ(geometry.lineWeight, 30);
    EXPECT_EQ(geometry.faceTransparency, 10);
    EXPECT_EQ(geometry.edgeTransparency, 20);
    EXPECT_EQ(geometry.hatchPatternType, 2);
    EXPECT_STREQ(geometry.hatchPatternName.kwszPtr(), L"ANSI31");
    EXPECT_EQ(geometry.hatchAngle, 0.5);
    EXPECT_EQ(geometry.hatchSpacing, 3.0);
    EXPECT_EQ(geometry.hatchScale, 4.0);
    ASSERT_EQ(settings->close(), Tavo::eOk);
}

// The setters answer eNotImplementedYet and the getters give zero, false, empty or null. init(2)
// runs first so that the stored values differ from those answers; without it, a getter that did
// read the store might go unnoticed.
TEST_F(KtDbSectionSettingsTest, TheSettingsInterfaceIsDeclaredOnly)
{
    KtDbSectionSettings *settings = newSettings();
    settingsImp(*settings).init(2);
    using S = KtDbSectionSettings;
    const S::SectionType type = S::k2dSection;
    const S::Geometry geometry = S::kIntersectionFill;
    EXPECT_EQ(settings->setCurrentSectionType(S::k3dSection), Tavo::eNotImplementedYet);
    EXPECT_EQ(settings->setVisibility(type, geometry, false), Tavo::eNotImplementedYet);
    EXPECT_EQ(settings->setHatchPattern(type, geometry, 0, L"X"), Tavo::eNotImplementedYet);
    EXPECT_EQ(settings->reset(), Tavo::eNotImplementedYet);
    EXPECT_EQ(settings->currentSectionType(), 0);
    EXPECT_FALSE(settings->visibility(type, geometry));
    EXPECT_EQ(settings->hatchScale(type, geometry), 0.0);
    EXPECT_TRUE(settings->layer(type, geometry).isEmpty());
    EXPECT_TRUE(settings->destinationBlock(type).isNull());
    // Neither 7 nor "kept" matches the stored pattern, type 1 and SOLID, so any write to the
    // output arguments would be seen.
    int patternType = 7;
    KtString patternName(L"kept");
    EXPECT_EQ(settings->getHatchPattern(type, geometry, patternType, patternName),
              Tavo::eNotImplementedYet);
    EXPECT_EQ(patternType, 7);
    EXPECT_STREQ(patternName.kwszPtr(), L"kept");
    // The stored values stay as they were.
    EXPECT_EQ(settingsImp(*settings).currentSectionType(), 2);
    EXPECT_TRUE(settingsImp(*settings).typeSettings().at(2).geometries.at(2).visibility);
    ASSERT_EQ(settings->close(), Tavo::eOk);
}

// ---- Id lists -----------------------------------------------------------------------------------

TEST_F(KtDbSectionSettingsTest, IdListsToFilesLeaveOutErasedIdsAndOtherFilersKeepThemAll)
{
    // A live, an erased and a live id: the erased one sits in the middle so that leaving it out
    // moves the one after it.
    KtArray<KtDbObjectId> ids;
    ids.append(newObjectId());
    ids.append(newObjectId(true));
    ids.append(newObjectId());
    {
        PvSectionDwgFiler file(KtDb::kFileFiler);
        ASSERT_EQ(KtDbId::writeArray(&file, ids), Tavo::eOk);
        // A file filer gets the two live ids and then the count as an 'I' item. The count is 2,
        // the number of ids written, and not the array length of 3.
        ASSERT_EQ(file.items.size(), 3u);
        EXPECT_EQ(file.items[0].kind, 'p');
        EXPECT_EQ(file.items[0].id, ids[0]);
        EXPECT_EQ(file.items[1].id, ids[2]);
        EXPECT_EQ(file.items[2].kind, 'I');
        EXPECT_EQ(file.items[2].number, 2);
    }
    PvSectionDwgFiler copy;
    ASSERT_EQ(KtDbId::writeArray(&copy, ids), Tavo::eOk);
    // Any other filer kind gets the full length first, as an 'i' item, and then all three ids,
    // which makes four items.
    ASSERT_EQ(copy.items.size(), 4u);
    EXPECT_EQ(copy.items[0].kind, 'i');
    EXPECT_EQ(copy.items[0].number, 3);
    KtArray<KtDbObjectId> back;
    ASSERT_EQ(KtDbId::readArray(&copy, back), Tavo::eOk);
    ASSERT_EQ(back.length(), 3);
    // The erased id comes back at its old index, so positions in the list survive such a copy.
    EXPECT_EQ(back[1], ids[1]);
}

// Ids 0, 3, 6 and so on are live and the others null, which leaves (200000 + 2) / 3 = 66667 of
// them. They are all the same id, so this also shows that duplicates are kept.
TEST_F(KtDbSectionSettingsTest, ALongFileListKeepsOnlyItsLiveIds)
{
    const KtDbObjectId live = newObjectId();
    PvSectionDwgFiler file(KtDb::kFileFiler);
    constexpr int kCount = 200000;
    PvSectionItem count{'I'};
    count.number = kCount;
    file.items.push_back(count);
    for (int i = 0; i < kCount; ++i) {
        PvSectionItem id{'p'};
        if (i % 3 == 0)
            id.id = live;
        file.items.push_back(id);
    }
    KtArray<KtDbObjectId> ids;
    ASSERT_EQ(KtDbId::readArray(&file, ids), Tavo::eOk);
    EXPECT_EQ(ids.length(), (kCount + 2) / 3);
    // The null ids are left out of the array but still have to be read, or the next field would
    // start in the middle of the list.
    EXPECT_EQ(file.next, file.items.size());

    // A list cut short ends at the first failing read with its status.
    PvSectionDwgFiler shortList(KtDb::kFileFiler);
    // Ten items are the count and nine ids, of which numbers 0, 3 and 6 are live. The array still
    // holds 66667 ids from the first read, so a length of 3 also shows that readArray empties it
    // before filling it.
    shortList.items.assign(file.items.begin(), file.items.begin() + 10);
    EXPECT_EQ(KtDbId::readArray(&shortList, ids), Tavo::eEndOfFile);
    EXPECT_EQ(ids.length(), 3);
}

TEST_F(KtDbSectionSettingsTest, ACountBeyondTheRecordIsRefusedAtOnce)
{
    PvDbMemoryTestFiler filer;
    // The count is above 2147483647, the largest signed 32-bit value, and the record holds a
    // single id behind it.
    ASSERT_EQ(filer.writeUInt32(3000000000u), Tavo::eOk);
    ASSERT_EQ(filer.writeSoftPointerId(KtDbSoftPointerId()), Tavo::eOk);
    filer.rewindForRead();
    KtArray<KtDbObjectId> ids;
    EXPECT_EQ(KtDbId::readArray(&filer, ids), Tavo::eDwgObjectImproperlyRead);
    EXPECT_EQ(ids.length(), 0);
    // The array must not be given room for the promised count before that count has been checked
    // against the record.
    EXPECT_LT(ids.physicalLength(), 65536);

    PvDbMemoryTestFiler huge;
    // This count does fit a signed integer, so it has to be refused for exceeding the record and
    // not for its sign.
    ASSERT_EQ(huge.writeUInt32(1000000u), Tavo::eOk);
    ASSERT_EQ(huge.writeSoftPointerId(KtDbSoftPointerId()), Tavo::eOk);
    huge.rewindForRead();
    EXPECT_EQ(KtDbId::readArray(&huge, ids), Tavo::eDwgObjectImproperlyRead);
}

TEST_F(KtDbSectionSettingsTest, ADamagedTypeCountInDwgIsRefused)
{
    PvDbMemoryTestFiler filer;
    KtDbSectionSettings *source = newSettings();
    ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
    ASSERT_EQ(source->close(), Tavo::eOk);
    // The type count is the last value written, one byte for 0: make it huge.
    const int length = static_cast<int>(filer.bytes().size());
    ASSERT_TRUE(filer.buffer().setPosition(length - 1));
    int count = -1;
    ASSERT_EQ(filer.readInt32(&count), Tavo::eOk);
    // Confirms that the last byte really is the type count before it gets overwritten.
    ASSERT_EQ(count, 0);
    // The check has moved the position on, so it is set back. The larger value takes more bytes
    // than the 0 did, which does no harm because nothing follows it in the record.
    ASSERT_TRUE(filer.buffer().setPosition(length - 1));
    ASSERT_EQ(filer.writeInt32(50000000), Tavo::eOk);
    filer.rewindForRead();
    KtDbSectionSettings *settings = newSettings();
    EXPECT_EQ(settings->dwgInFields(&filer), Tavo::eDwgObjectImproperlyRead);
    // A refused count must leave no half-read types behind.
    EXPECT_TRUE(settingsImp(*settings).typeSettings().empty());
    ASSERT_EQ(settings->close(), Tavo::eOk);
}
