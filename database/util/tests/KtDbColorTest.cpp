// The colour object: its colour, DWG and DXF filing by version, and its fuzz seeds.
#include "KtDbColor.h"

#include "KtDbCloneHooks.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbImpObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbColorObjectFuzzDriver.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbXDataTestSupport.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both guards are needed because SetUp calls this before every test of the process. The runtime is
// started only when no module global exists yet, and the static flag keeps the predefined classes
// from being registered again by the second and later tests.
void startColorRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    static bool registered = false;
    if (!registered) {
        ktdbRxInitPredefinedClasses();
        registered = true;
    }
}

// Services that keep no count of class instances: adding answers true and removing does nothing.
// The fixture installs them before any database is made.
struct ColorDbServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
};

// A memory filer that calls itself a file filer and reports a fixed version, so an object picks
// the fields it would file to a drawing of that version. One instance serves both directions, with
// rewind() between writing and reading.
class VersionedMemoryFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    explicit VersionedMemoryFiler(KtDb::KtDbDwgVersion version) : m_version(version) {}

    int filerType() const override { return KtDb::kFileFiler; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // Writing leaves the position behind the last byte, so a read without this step would find
    // nothing of the record.
    void rewind() { (void)buffer().setPosition(0); }

private:
    KtDb::KtDbDwgVersion m_version;
};

// Records the codes and texts written, at a chosen version.
class DxfGroupLog : public PvDbDxfFilerStub
{
public:
    explicit DxfGroupLog(KtDb::KtDbDwgVersion version) : m_version(version) {}

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // A null text is logged as an empty one. texts grows only here while codes grows with every
    // write, so the two vectors do not share indexes; the tests look at texts.back() only.
    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        texts.emplace_back(text ? text : L"");
        return add(code);
    }

    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &) override { return add(code); }

    Tavo::ErrorStatus writeKtDbHandle(short code, const KtDbHandle &) override { return add(code); }

    Tavo::ErrorStatus writeInt16(short code, short) override { return add(code); }

    Tavo::ErrorStatus writeInt32(short code, int) override { return add(code); }

    // Every write override ends here, so codes holds the groups in the order of the calls. The
    // answer is eOk each time, and the object under test never stops early because of the log.
    Tavo::ErrorStatus add(short code)
    {
        codes.push_back(code);
        return Tavo::eOk;
    }

    std::vector<short> codes;
    std::vector<std::wstring> texts;

private:
    KtDb::KtDbDwgVersion m_version;
};

// One object after a header, read through the real input filer up to its group 0.
struct DxfObject
{
    // The stream is opened on this string's memory, so the string must outlive it. Members are
    // destroyed in reverse order: the filer first, then the stream it points to, then these bytes.
    std::string bytes;
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;

    // Wraps the object text in a small DXF with a header that carries the version. The text must
    // end with a newline, as the closing ENDSEC is appended straight to it. Afterwards the filer
    // stands just behind the object's group 0, so the next group read is its handle, group 5.
    DxfObject(KtDbDatabase *db, const char *version, const std::string &object)
    {
        bytes = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + version
                + "\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n" + object + "0\nENDSEC\n0\nEOF\n";
        stream.openBytes(bytes.data(), bytes.size());
        EXPECT_EQ(stream.setUp(), Tavo::eOk);
        EXPECT_EQ(stream.preParseHeader(false), Tavo::eOk);
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, db);
        resbuf rb{};
        // Sections open and close with group 0 as well, so a group 0 counts as the object's start
        // only once the name OBJECTS has gone by.
        bool inObjects = false;
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            // The code is tested before the text because rstring is the valid member of the union
            // only for string groups.
            if (rb.restype == 2 && std::wcscmp(rb.resval.rstring, L"OBJECTS") == 0)
                inObjects = true;
            else if (inObjects && rb.restype == 0)
                break;
        }
    }
};

// Red 255, green 0, blue 255 under the name MAGENTA of the book BOOK. As one number that is 255 *
// 65536 + 255 = 16711935, the value of group 420 in the DXF input below.
KtCmColor namedTrueColor()
{
    KtCmColor color;
    EXPECT_EQ(color.setRGB(255, 0, 255), Tavo::eOk);
    EXPECT_EQ(color.setNames(L"MAGENTA", L"BOOK"), Tavo::eOk);
    return color;
}

class DbColor : public ::testing::Test
{
protected:
    // The order matters: classes are registered first, then the services are installed, and only
    // then is the database created that relies on both.
    void SetUp() override
    {
        startColorRuntime();
        former = KtDbImpObject::setDatabaseServices(&services);
        db = new KtDbDatabase(false, true);
    }

    // The database goes while its services are still installed. The former ones must be back
    // before the fixture ends, because services is a member and dies with it.
    void TearDown() override
    {
        delete db;
        KtDbImpObject::setDatabaseServices(former);
    }

    // The colour comes back open and belongs to the database, so a test ends its use with close()
    // and never deletes it.
    KtDbColor *added()
    {
        auto *color = new KtDbColor;
        EXPECT_EQ(db->addKtDbObject(color), Tavo::eOk);
        return color;
    }

    ColorDbServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbDatabase *db = nullptr;
};

} // namespace

TEST_F(DbColor, ANewObjectIsByLayerAndTheEntityColourFollowsEveryChange)
{
    KtDbColor color;
    EXPECT_EQ(color.isA(), KtDbColor::desc());
    EXPECT_STREQ(KtDbColor::desc()->dxfName(), L"DBCOLOR");
    KtCmColor value;
    color.getColor(value);
    EXPECT_TRUE(value.isByLayer());
    EXPECT_FALSE(value.hasColorName());
    EXPECT_TRUE(color.entityColor().isByLayer());

    // The object answers with a full colour and with an entity colour. Both are checked after the
    // change, since a setter that updated only one would leave them disagreeing.
    ASSERT_EQ(color.setColor(namedTrueColor()), Tavo::eOk);
    color.getColor(value);
    EXPECT_STREQ(value.colorName(), L"MAGENTA");
    EXPECT_EQ(color.entityColor().color(), namedTrueColor().color());
}

TEST_F(DbColor, DwgRoundTripKeepsTheTrueColourFromThe2004FormatOn)
{
    struct Case
    {
        KtDb::KtDbDwgVersion version;
        bool keepsName;
    };

    // AC1015 is the 2000 format, AC1018 the 2004 format and AC1027 the 2013 format. The name is
    // expected back from AC1018 on.
    const Case cases[] = {
            {KtDb::kDwgAC1015, false}, {KtDb::kDwgAC1018, true}, {KtDb::kDwgAC1027, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        KtDbColor *source = added();
        ASSERT_EQ(source->setColor(namedTrueColor()), Tavo::eOk);
        VersionedMemoryFiler filer(c.version);
        ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
        EXPECT_EQ(source->close(), Tavo::eOk);

        // The target is a fresh object, by layer and without a name, so a name found after reading
        // can only have come through the filer.
        KtDbColor *target = added();
        filer.rewind();
        ASSERT_EQ(target->dwgInFields(&filer), Tavo::eOk);
        KtCmColor value;
        target->getColor(value);
        EXPECT_EQ(value.hasColorName(), c.keepsName);
        // For the 2000 format the exact colour is left open. The check after this block holds for
        // every version: the entity colour must agree with whatever was read.
        if (c.keepsName) {
            EXPECT_EQ(value.color(), namedTrueColor().color());
        }
        EXPECT_EQ(target->entityColor().color(), value.color());
        EXPECT_EQ(target->close(), Tavo::eOk);
    }
}

// A record cut short used to read as a stored colour with eOk.
TEST_F(DbColor, ATruncatedDwgRecordIsAFailedRead)
{
    KtDbColor *source = added();
    // The qualified call below bypasses the colour's own override, so the record ends exactly
    // where the colour fields would begin.
    VersionedMemoryFiler full(KtDb::kDwgAC1018); // the object part only
    ASSERT_EQ(source->KtDbObject::dwgOutFields(&full), Tavo::eOk);
    EXPECT_EQ(source->close(), Tavo::eOk);

    KtDbColor *target = added();
    full.rewind();
    // Any status but eOk will do. The target must still close normally after the failed read.
    EXPECT_NE(target->dwgInFields(&full), Tavo::eOk);
    EXPECT_EQ(target->close(), Tavo::eOk);
}

TEST_F(DbColor, DxfGroupsOutByVersion)
{
    KtDbColor *color = added();
    ASSERT_EQ(color->setColor(namedTrueColor()), Tavo::eOk);
    DxfGroupLog r2000(KtDb::kDwgAC1015);
    EXPECT_EQ(color->dxfOutFields(&r2000), Tavo::eOk);
    // Class name, handle, owner and subclass marker. In the 2000 format nothing follows the
    // marker, so the marker is also the last text written.
    EXPECT_EQ(r2000.codes, (std::vector<short>{0, 5, 330, 100}));
    EXPECT_EQ(r2000.texts.back(), L"AcDbColor");

    DxfGroupLog r2004(KtDb::kDwgAC1018);
    EXPECT_EQ(color->dxfOutFields(&r2004), Tavo::eOk);
    // From the 2004 format on the marker is followed by the colour index (62), the true colour
    // (420) and the key (430).
    EXPECT_EQ(r2004.codes, (std::vector<short>{0, 5, 330, 100, 62, 420, 430}));
    // The key is the book name, a dollar sign and the colour name, although setNames takes the
    // colour name first.
    EXPECT_EQ(r2004.texts.back(), L"BOOK$MAGENTA");
    EXPECT_EQ(color->close(), Tavo::eOk);
}

TEST_F(DbColor, DxfInReadsTheSubclassSection)
{
    struct Case
    {
        const char *name;
        const char *version;
        std::string object;
        bool byLayer;
        const wchar_t *colorName;
    };

    // A section holding only its marker resets the colour to by layer, while an object with no
    // section at all leaves it alone. The third case therefore expects MAGENTA although its input
    // never mentions it.
    const Case cases[] = {
            {"2000: marker only", "AC1015", "0\nDBCOLOR\n5\n2A\n330\n1F\n100\nAcDbColor\n", true,
             nullptr},
            {"2004: index, true colour, key", "AC1018",
             "0\nDBCOLOR\n5\n2A\n330\n1F\n100\nAcDbColor\n62\n6\n420\n16711935\n430\n"
             "BOOK$MAGENTA\n",
             false, L"MAGENTA"},
            {"no subclass section keeps the colour", "AC1018", "0\nDBCOLOR\n5\n2A\n330\n1F\n",
             false, L"MAGENTA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbColor *color = added();
        // Every case starts from a named colour, so a reset by the input shows and an untouched
        // colour can be told from a default one.
        ASSERT_EQ(color->setColor(namedTrueColor()), Tavo::eOk);
        DxfObject in(db, c.version, c.object);
        EXPECT_EQ(color->dxfIn(in.filer.get()), Tavo::eOk);
        KtCmColor value;
        color->getColor(value);
        EXPECT_EQ(value.isByLayer(), c.byLayer);
        EXPECT_EQ(color->entityColor().color(), value.color());
        if (c.colorName)
            EXPECT_STREQ(value.colorName(), c.colorName);
        else
            EXPECT_FALSE(value.hasColorName());
        EXPECT_EQ(color->close(), Tavo::eOk);
    }
}

namespace {

// The groups of a chain as (code, text or number) lines, for comparison.
std::vector<std::wstring> describe(const resbuf *chain)
{
    std::vector<std::wstring> out;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        // The code decides which member of the value union may be read. Other codes get no value,
        // so a group 1070 becomes "1070 " with the trailing space, as the expected list below has
        // it.
        std::wstring line = std::to_wstring(rb->restype) + L" ";
        if (rb->restype == 1000 || rb->restype == 1001)
            line += rb->resval.rstring ? rb->resval.rstring : L"";
        else if (rb->restype == 1071)
            line += std::to_wstring(rb->resval.rlong);
        out.push_back(line);
    }
    return out;
}

} // namespace

// Each save to the 2000 format used to put one more run in front of the "ACAD" data.
TEST_F(DbColor, SavingToThe2000FormatKeepsOneColourRunInFrontOfTheAcadData)
{
    pvXdRegisterApps(db, {L"ACAD"});
    KtDbColor *color = added();
    ASSERT_EQ(color->setColor(namedTrueColor()), Tavo::eOk);
    // The list is released right after setXData, so the object has to live on its own copy from
    // then on.
    resbuf *earlier = ktutBuildList(1001, L"ACAD", 1000, L"earlier", 0);
    ASSERT_EQ(color->setXData(earlier), Tavo::eOk);
    (void)ktutRelRb(earlier);

    // The cast makes the colour word print as a signed number, to match the text describe() makes
    // of group 1071. With the top bit set the two forms differ: 2147483648 uncast is -2147483648
    // cast.
    const std::wstring word = std::to_wstring(static_cast<int>(namedTrueColor().color()));
    // The application name stays first, the four groups of the colour run come next, and the data
    // that was there before moves behind them.
    const std::vector<std::wstring> expected = {
            L"1001 ACAD",    L"1000 DBColXD",      L"1070 ",
            L"1071 " + word, L"1000 BOOK$MAGENTA", L"1000 earlier"};
    // The first pass inserts the run and the second finds it already there. Both must give the
    // same six groups; a run added blindly would make ten on the second pass.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        bool exchange = false;
        ASSERT_EQ(color->decomposeForSave(KtDb::kDwgAC1015, replacement, replacementId, exchange),
                  Tavo::eOk);
        resbuf *acad = color->xData(L"ACAD");
        EXPECT_EQ(describe(acad), expected);
        (void)ktutRelRb(acad);
    }
    // Later formats keep the colour in the object itself.
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(color->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange),
              Tavo::eOk);
    resbuf *acad = color->xData(L"ACAD");
    // The run left by the earlier saves is still there, so six groups are expected: this save
    // neither adds another run nor takes the old one away.
    EXPECT_EQ(describe(acad).size(), expected.size());
    (void)ktutRelRb(acad);
    EXPECT_EQ(color->close(), Tavo::eOk);
}

namespace {

// The stand-in wblock-clone filer: the object's data through memory, ids as they are.
class ColorCloneFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    int filerType() const override { return KtDb::kWblockCloneFiler; }
};

// Installed as a hook, it hands out a new filer on each call. The mapping is not used, since ids
// pass through unchanged.
KtDbDwgFiler *newColorCloneFiler(KtDbIdMapping &)
{
    return new ColorCloneFiler;
}

class DbColorClone : public DbColor
{
protected:
    // The base fixture comes first because the second database needs the same runtime and
    // services. install() returns the hooks it replaces, which are kept for TearDown.
    void SetUp() override
    {
        DbColor::SetUp();
        KtDbCloneHooks hooks;
        hooks.newWblockCloneFiler = newColorCloneFiler;
        formerHooks = KtDbCloneHooks::install(&hooks);
        destination = new KtDbDatabase(false, true);
        // The source colour stands under its name in a dictionary of the source.
        source = added();
        EXPECT_EQ(source->setColor(namedTrueColor()), Tavo::eOk);
        sourceDictionary = enter(db, L"MAGENTA", source);
    }

    // The destination goes before the base TearDown, which takes away the services that both
    // databases use.
    void TearDown() override
    {
        delete destination;
        KtDbCloneHooks::install(&formerHooks);
        DbColor::TearDown();
    }

    // A new dictionary of into, open for write, holding object under key when given.
    static KtDbDictionary *enter(KtDbDatabase *into, const wchar_t *key, KtDbObject *object)
    {
        auto *dictionary = new KtDbDictionary;
        EXPECT_EQ(into->addKtDbObject(dictionary), Tavo::eOk);
        KtDbObjectId id;
        // With a null key the dictionary stays empty, which is how the tests make a plain owner
        // for clones.
        if (key) {
            EXPECT_EQ(dictionary->setAt(key, object, id), Tavo::eOk);
        }
        return dictionary;
    }

    KtDbCloneHooks formerHooks;
    KtDbDatabase *destination = nullptr;
    KtDbColor *source = nullptr;
    KtDbDictionary *sourceDictionary = nullptr;
};

} // namespace

// A primary clone used to be left without owner unless its owner was a block table record.
TEST_F(DbColorClone, AClonePrimaryOrNotTakesTheOwnerItIsClonedFor)
{
    EXPECT_EQ(sourceDictionary->close(), Tavo::eOk);
    KtDbDictionary *target = enter(destination, nullptr, nullptr);
    // Both kinds of clone must end with the same owner, database and colour; only the primary flag
    // of the mapped pair may differ.
    for (bool primary : {true, false}) {
        SCOPED_TRACE(primary);
        // A new mapping for each pass, so the source has no entry left from the pass before.
        KtDbIdMapping idMap;
        ASSERT_EQ(idMap.setDestDb(destination), Tavo::eOk);
        KtDbObject *clone = nullptr;
        ASSERT_EQ(source->wblockClone(target, clone, idMap, primary), Tavo::eOk);
        auto *color = KtDbColor::cast(clone);
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(color->database(), destination);
        EXPECT_EQ(color->ownerId(), target->objectId());
        KtCmColor copied;
        (void)color->getColor(copied);
        EXPECT_EQ(copied, namedTrueColor());
        // The pair goes in with the source id as key and a null value; compute() looks the key up
        // and fills in the clone's id and flags.
        KtDbIdPair pair(source->objectId(), KtDbObjectId(), false);
        ASSERT_TRUE(idMap.compute(pair));
        EXPECT_EQ(pair.value(), color->objectId());
        EXPECT_TRUE(pair.isCloned());
        EXPECT_EQ(pair.isPrimary(), primary);
        EXPECT_EQ(color->close(), Tavo::eOk);
    }
    KtDbObject *clone = nullptr;
    KtDbIdMapping idMap;
    // Without an owner the call has to fail with this status.
    EXPECT_EQ(source->wblockClone(nullptr, clone, idMap, false), Tavo::eInvalidOwnerObject);
    EXPECT_EQ(target->close(), Tavo::eOk);
    EXPECT_EQ(source->close(), Tavo::eOk);
}

// The destination's colour dictionary is where an entry of the same name is looked for.
TEST_F(DbColorClone, UnderRuleOneAColourOfTheSameNameInTheColourDictionaryStandsForTheClone)
{
    auto *existing = new KtDbColor;
    // The entry is "magenta" while the source colour is named "MAGENTA", so the first case passes
    // only if the lookup ignores case.
    KtDbDictionary *colors = enter(destination, L"magenta", existing);
    KtDbDictionary *target = enter(destination, nullptr, nullptr);
    // The dictionaries are read while cloning.
    const KtDbObjectId existingId = existing->objectId();
    // Ids are taken while the objects are open; after close() the tests go by these ids and no
    // longer by the pointers.
    const KtDbObjectId colorsId = colors->objectId();
    EXPECT_EQ(existing->close(), Tavo::eOk);
    EXPECT_EQ(colors->close(), Tavo::eOk);
    EXPECT_EQ(sourceDictionary->close(), Tavo::eOk);

    struct Case
    {
        const char *what;
        bool colorDictionary;
        KtDb::DuplicateRecordCloning rule;
        bool cloned;
    };

    // An existing entry replaces the clone only when both conditions hold: the rule is kDrcIgnore
    // and the database has a colour dictionary. Each of the other two cases drops one condition
    // and expects a real copy.
    const Case cases[] = {{"mapped to the entry", true, KtDb::kDrcIgnore, false},
                          {"rule 0 copies", true, KtDb::kDrcNotApplicable, true},
                          {"no colour dictionary", false, KtDb::kDrcIgnore, true}};
    KtDbImpDatabase *destinationImp = KtDbSystemInternals::getImpDatabase(destination);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A null id stands for a database without a colour dictionary. It is set anew for each
        // case, because the destination is shared by all three.
        destinationImp->setColorDictionaryId(c.colorDictionary ? colorsId : KtDbObjectId());
        KtDbIdMapping idMap;
        ASSERT_EQ(idMap.setDestDb(destination), Tavo::eOk);
        KtDbSystemInternals::getImpIdMapping(&idMap)->setDuplicateRecordCloning(c.rule);
        // The count shows whether an object was really added: one more for a copy, none when the
        // existing entry is used.
        const std::int32_t before = destination->approxNumObjects();
        KtDbObject *clone = nullptr;
        ASSERT_EQ(source->wblockClone(target, clone, idMap, false), Tavo::eOk);
        KtDbIdPair pair(source->objectId(), KtDbObjectId(), false);
        ASSERT_TRUE(idMap.compute(pair));
        EXPECT_EQ(pair.isCloned(), c.cloned);
        if (c.cloned) {
            ASSERT_NE(clone, nullptr);
            EXPECT_EQ(pair.value(), clone->objectId());
            EXPECT_EQ(destination->approxNumObjects(), before + 1);
            EXPECT_EQ(clone->close(), Tavo::eOk);
        } else {
            // No clone is handed back, yet the call succeeds and the source id maps to the
            // existing entry, so references to the source can still be translated.
            EXPECT_EQ(clone, nullptr);
            EXPECT_EQ(pair.value(), existingId);
            EXPECT_EQ(destination->approxNumObjects(), before);
        }
    }
    EXPECT_EQ(target->close(), Tavo::eOk);
    EXPECT_EQ(source->close(), Tavo::eOk);
}

// Every seed of the colour-object fuzzer runs through its driver.
TEST(PvDbColorObjectFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("db-color-object");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbColorObject(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // With no seeds the loop would run zero times and the test would pass without trying anything.
    EXPECT_FALSE(seeds.empty());
}
