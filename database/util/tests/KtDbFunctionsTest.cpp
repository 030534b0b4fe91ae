#include "KtDbFunctions.h"

#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbExUtil.h"
#include "KtDbGroup.h"
#include "KtDbHandle.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbObjectPointer.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbProxyClass.h"
#include "KtDbReactorCollection.h"
#include "KtDbReservedStringHooks.h"
#include "KtDbStub.h"
#include "KtDbUndeadObject.h"
#include "KtRxClass.h"
#include "PvDbTestHost.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A plug-in object class, numbered 500 in the test's database.
class PvTestObject500 : public KtDbObject
{
    KTRX_DECLARE_CLASS(PvTestObject500)
};

KTRX_DEFINE_CLASS(PvTestObject500, KtDbObject, L"PvTestObject500", L"AcDbObject", 0, 0, 0, nullptr,
                  L"PVTEST500", nullptr)

class KtDbFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        db.reset(new KtDbDatabase(false, true));
    }

    // Adds object to the database and closes it.
    KtDbObjectId add(KtDbObject *object)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    static bool isClosed(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk)
            return false;
        return object->close() == Tavo::eOk;
    }

    std::unique_ptr<KtDbDatabase> db;
};

// A placeholder whose class record must allow erasing; it notes the flags it saw.
class GuardedUndead : public KtDbUndeadObject
{
public:
    Tavo::ErrorStatus subErase(bool erasing) override
    {
        const KtDbProxyClass *record = classRecord();
        seen.push_back(record ? record->m_proxyFlags : ~0u);
        if (!record || !(record->m_proxyFlags & 0x1))
            return Tavo::eNotAllowedForThisProxy;
        return KtDbUndeadObject::subErase(erasing);
    }

    KtDbProxyClass *classRecord() const
    {
        const KtDbImpDatabase *imp = KtDbImpDatabase::of(database());
        return imp->classDictionary()->getProxyClassAtClassId(database()->classId(isA()));
    }

    std::vector<unsigned int> seen;
};

// Two reserved names in both forms; the other entries are empty.
const wchar_t *fakeReserved(int index, bool localised)
{
    switch (index) {
    case KtDb::kReservedDefpoints:
        return localised ? L"Definitionspunkte" : L"Defpoints";
    case KtDb::kReservedStandard:
        return localised ? L"Norm" : L"Standard";
    default:
        return nullptr;
    }
}

class ShowingHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

} // namespace

TEST_F(KtDbFunctionsTest, ClassTestedOpens)
{
    const KtDbObjectId dictId = add(new KtDbDictionary);
    const KtDbObjectId lineId = add(new KtDbLine);

    KtDbEntity *ent = reinterpret_cast<KtDbEntity *>(1);
    EXPECT_EQ(ktdbOpenKtDbEntity(ent, dictId, KtDb::kForRead), Tavo::eNotAnEntity);
    EXPECT_EQ(ent, nullptr);
    EXPECT_TRUE(isClosed(dictId));

    ASSERT_EQ(ktdbOpenKtDbEntity(ent, lineId, KtDb::kForWrite), Tavo::eOk);
    ASSERT_NE(ent, nullptr);
    EXPECT_EQ(ent->close(), Tavo::eOk);

    KtDbObject *obj = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(obj, lineId, KtDb::kForRead, KtDbDictionary::desc()),
              Tavo::eNotThatKindOfClass);
    EXPECT_EQ(obj, nullptr);
    EXPECT_TRUE(isClosed(lineId));
    // No class given: any object.
    ASSERT_EQ(ktdbOpenKtDbObject(obj, dictId, KtDb::kForRead, nullptr), Tavo::eOk);
    EXPECT_EQ(obj->close(), Tavo::eOk);
    EXPECT_EQ(ktdbOpenKtDbObject(obj, KtDbObjectId(), KtDb::kForRead, KtDbEntity::desc()),
              Tavo::eNullObjectId);
    EXPECT_EQ(ktdbOpenKtDbEntity(ent, KtDbObjectId(), KtDb::kForRead), Tavo::eNullObjectId);
}

TEST_F(KtDbFunctionsTest, OpenIgnoringALockedLayerUpgradesARead)
{
    const KtDbObjectId lineId = add(new KtDbLine);
    KtDbObject *obj = nullptr;
    ASSERT_EQ(ktdbForceOpenObjectOnLockedLayer(obj, lineId, KtDb::kForWrite), Tavo::eOk);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->isWriteEnabled());
    EXPECT_EQ(obj->close(), Tavo::eOk);

    // A second reader keeps the upgrade from happening: the read is undone.
    KtDbObject *reader = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(reader, lineId, KtDb::kForRead), Tavo::eOk);
    EXPECT_NE(ktdbOpenKtDbObjectEx(obj, lineId, KtDb::kForWrite, false, true), Tavo::eOk);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(reader->close(), Tavo::eOk);
    EXPECT_TRUE(isClosed(lineId));

    // Without the flag it is the plain open.
    ASSERT_EQ(ktdbOpenKtDbObjectEx(obj, lineId, KtDb::kForRead, false, true), Tavo::eOk);
    EXPECT_FALSE(obj->isWriteEnabled());
    EXPECT_EQ(obj->close(), Tavo::eOk);
    EXPECT_EQ(ktdbOpenKtDbObjectEx(obj, KtDbObjectId(), KtDb::kForWrite, false, true),
              Tavo::eNullObjectId);
    EXPECT_FALSE(isLockViolation(db.get()));
    EXPECT_FALSE(isLockViolation(nullptr));
}

TEST_F(KtDbFunctionsTest, IdsFromHandles)
{
    const KtDbObjectId dictId = add(new KtDbDictionary);
    KtDbObjectId id = dictId;
    EXPECT_TRUE(ktdbValidateObjectIdFromHandle(id, dictId.handle(), db.get()));
    EXPECT_EQ(id, dictId);
    EXPECT_FALSE(ktdbValidateObjectIdFromHandle(id, KtDbHandle(0x7FFFFF), db.get()));
    EXPECT_TRUE(id.isNull());
    EXPECT_FALSE(ktdbValidateObjectIdFromHandle(id, dictId.handle(), nullptr)); // no database

    // Open for write: not valid now.
    KtDbObject *obj = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(obj, dictId, KtDb::kForWrite), Tavo::eOk);
    EXPECT_FALSE(ktdbValidateObjectIdFromHandle(id, dictId.handle(), db.get()));
    EXPECT_EQ(obj->close(), Tavo::eOk);

    // An object whose creation was undone.
    KtDbStub *stub = dictId;
    stub->setBits(KtDbStub::kUnappended);
    EXPECT_FALSE(ktdbValidateObjectIdFromHandle(id, dictId.handle(), db.get()));
    stub->clearBits(KtDbStub::kUnappended);

    EXPECT_FALSE(ktdbIsInLongTransaction(dictId));
    stub->setBits(KtDbStub::kLongTransaction);
    EXPECT_TRUE(ktdbIsInLongTransaction(dictId));
    stub->clearBits(KtDbStub::kLongTransaction);
    EXPECT_FALSE(ktdbIsInLongTransaction(KtDbObjectId()));

    // Predefined classes have numbers below 500.
    EXPECT_FALSE(ktdbIsCustomObject(dictId));
    EXPECT_FALSE(ktdbIsCustomObject(KtDbObjectId()));
}

TEST_F(KtDbFunctionsTest, MessageTexts)
{
    KtDbObjectId id;
    ASSERT_EQ(db->getKtDbObjectId(id, true, KtDbHandle(0x1A)), Tavo::eOk);
    EXPECT_STREQ(ktdbGetObjectHNameI(KtDbObjectId()).kwszPtr(), L"(0)");
    EXPECT_STREQ(ktdbGetObjectHNameI(id).kwszPtr(), L"(1A)");
    EXPECT_STREQ(ktdbGetHandleName(KtDbHandle(0xABC0)).kwszPtr(), L"ABC0");
    EXPECT_STREQ(ktdbAuditGenName(id).kwszPtr(), L"$KTDB_AUDIT_GENERATED_1A");
    EXPECT_TRUE(ktdbGetObjectHName(nullptr).isEmpty());
    auto *line = new KtDbLine;
    const KtDbObjectId lineId = add(line);
    const std::wstring expected =
            std::wstring(KtDbLine::desc()->name()) + ktdbGetObjectHNameI(lineId).kwszPtr();
    EXPECT_EQ(std::wstring(ktdbGetObjectHName(line).kwszPtr()), expected);

    EXPECT_STREQ(ktdbFormatErrMessage(L"%d of %s", 3, L"four").kwszPtr(), L"3 of four");
    EXPECT_STREQ(ktdbFormatErrMessage(L"%s", L"").kwszPtr(), L"%s");
    EXPECT_TRUE(ktdbFormatErrMessage(nullptr).isEmpty());
    // Longer than the buffer: cut, never written past it.
    const std::wstring big(2000, L'x');
    EXPECT_LT(ktdbFormatErrMessage(L"%s", big.c_str()).length(), 512);
}

TEST_F(KtDbFunctionsTest, Replace)
{
    struct Case
    {
        const wchar_t *text, *from, *to, *result;
        int count;
    };

    const Case cases[] = {
            {L"aaa", L"aa", L"b", L"ba", 1}, {L"aaa", L"a", L"aa", L"aaaaaa", 3},
            {L"abc", L"x", L"y", L"abc", 0}, {L"a.b.c", L".", L"", L"abc", 2},
            {L"abc", L"", L"y", L"abc", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        KtString text(c.text);
        EXPECT_EQ(replace(text, c.from, c.to), c.count);
        EXPECT_STREQ(text.kwszPtr(), c.result);
    }
}

TEST_F(KtDbFunctionsTest, EscapedCharactersDecodeInPlace)
{
    std::wstring text(L"a\\U+0042c");
    EXPECT_EQ(ktGetUniStringFromMIFCIF(&text[0]), -6);
    EXPECT_STREQ(text.c_str(), L"aBc");
    EXPECT_EQ(ktGetUniStringFromMIFCIF(nullptr), 0);
}

TEST_F(KtDbFunctionsTest, HostValues)
{
    long long name[2] = {0, 0};
    EXPECT_EQ(ktdbHostAppMinorVersion(), 1);
    EXPECT_EQ(ktdbNamedObjDict(name), RS_ERROR);
    {
        PvDbTestHostScope scope;
        scope.host.internal.minorVersion = 7;
        EXPECT_EQ(ktdbHostAppMinorVersion(), 7);
        scope.host.setWorkingDatabase(db.get());
        // A database without default contents has no named-objects dictionary.
        EXPECT_EQ(ktdbNamedObjDict(name), RS_ERROR);
        scope.host.setWorkingDatabase(nullptr);
    }
    {
        ShowingHost host;
        (void)ktdbSetHostApplicationServices(&host);
        ktdbFail(L"bad");
        (void)ktdbSetHostApplicationServices(nullptr);
        EXPECT_EQ(host.shown, L"Error: bad\n");
    }
    EXPECT_EQ(ktdbValidateSetup(0), Tavo::eNotImplementedYet);
    EXPECT_EQ(ktdbCleanUp(), Tavo::eNotImplementedYet);
    EXPECT_TRUE(ktdbGetViewportVisualStyle().isNull());
    EXPECT_EQ(ktdbOriginalXrefFullPathFor(db.get()), nullptr);
}

TEST_F(KtDbFunctionsTest, LayerNames)
{
    KtDbLayerTableRecord layer, defpoints, unnamed;
    ASSERT_EQ(layer.setName(L"Walls\u00e9"), Tavo::eOk);
    ASSERT_EQ(defpoints.setName(L"DEFPOINTS"), Tavo::eOk);
    EXPECT_TRUE(ktdbMatchLayerName(&layer, L"Walls\u00e9", false));
    EXPECT_FALSE(ktdbMatchLayerName(&layer, L"WALLS\u00c9", false));
    EXPECT_TRUE(ktdbMatchLayerName(&layer, L"WALLS\u00c9", true));
    EXPECT_FALSE(ktdbMatchLayerName(&layer, L"Wall", true));
    EXPECT_FALSE(ktdbMatchLayerName(&layer, nullptr, true));
    EXPECT_FALSE(ktdbMatchLayerName(nullptr, L"Walls", true));
    EXPECT_TRUE(ktdbIsDefPointsLayer(&defpoints));
    EXPECT_FALSE(ktdbIsDefPointsLayer(&layer));
    EXPECT_FALSE(ktdbIsDefPointsLayer(&unnamed));

    bool extnames = false;
    EXPECT_EQ(ktdbGetExtnames(extnames, nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(ktdbGetExtnames(extnames, db.get()), Tavo::eOk);
    EXPECT_TRUE(extnames);
}

TEST_F(KtDbFunctionsTest, ObjectPointerClosesWhatItOpened)
{
    const KtDbObjectId lineId = add(new KtDbLine);
    const KtDbObjectId dictId = add(new KtDbDictionary);
    {
        KtDbObjectPointer<KtDbEntity> pointer(lineId, KtDb::kForWrite);
        ASSERT_EQ(pointer.openStatus(), Tavo::eOk);
        EXPECT_TRUE(pointer->isWriteEnabled());
        EXPECT_FALSE(isClosed(lineId));
    }
    EXPECT_TRUE(isClosed(lineId));
    {
        KtDbObjectPointer<KtDbEntity> pointer(dictId, KtDb::kForRead);
        EXPECT_EQ(pointer.openStatus(), Tavo::eNotThatKindOfClass);
        EXPECT_EQ(pointer.object(), nullptr);
    }
    EXPECT_TRUE(isClosed(dictId));

    KtDbObjectPointer<KtDbEntity> pointer(lineId, KtDb::kForRead);
    ASSERT_EQ(pointer.openStatus(), Tavo::eOk);
    EXPECT_EQ(pointer.close(), Tavo::eOk);
    EXPECT_EQ(pointer.openStatus(), Tavo::eNullObjectPointer);
    EXPECT_EQ(pointer.object(), nullptr);
    EXPECT_TRUE(isClosed(lineId));
}

TEST_F(KtDbFunctionsTest, ProxyRefusals)
{
    wchar_t *dxfName = nullptr, *className = nullptr, *appName = nullptr;
    EXPECT_EQ(ktdbGetProxyInfo(nullptr, dxfName, className, appName), Tavo::eNullObjectPointer);
    KtDbUndeadObject loose;
    EXPECT_EQ(ktdbGetProxyInfo(&loose, dxfName, className, appName), Tavo::eNoDatabase);
    auto *dict = new KtDbDictionary;
    const KtDbObjectId dictId = add(dict);
    KtDbObject *obj = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(obj, dictId, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(ktdbGetProxyInfo(obj, dxfName, className, appName), Tavo::eWrongObjectType);
    EXPECT_EQ(obj->close(), Tavo::eOk);
    EXPECT_EQ(dxfName, nullptr);

    EXPECT_EQ(ktdbResurrectMeNow(KtDbObjectId()), Tavo::eInvalidInput);
    // An ordinary object: nothing to do, and it stays as it was.
    EXPECT_EQ(ktdbResurrectMeNow(dictId), Tavo::eOk);
    EXPECT_TRUE(isClosed(dictId));
    KtDbObjectId proxyId = add(new KtDbUndeadObject);
    // A proxy without a class record has nothing to come back as.
    EXPECT_EQ(ktdbResurrectMeNow(proxyId), Tavo::eCannotBeResurrected);
    EXPECT_TRUE(isClosed(proxyId));
}

TEST_F(KtDbFunctionsTest, CustomObjectsAreThoseNumberedFrom500)
{
    if (!PvTestObject500::desc()) {
        PvTestObject500::rxInit();
        ktrxBuildClassHierarchy();
    }
    KtDbClassDictionaryEx *classes = KtDbImpDatabase::of(db.get())->classDictionary();
    ASSERT_NE(classes, nullptr);
    ASSERT_NE(classes->addRegistedClass(PvTestObject500::desc(), L"PVTEST500", L"APP", 500, 0,
                                        false, false, 0, 0),
              nullptr);
    const KtDbObjectId custom = add(new PvTestObject500);
    EXPECT_TRUE(ktdbIsCustomObject(custom));
    EXPECT_FALSE(ktdbIsCustomObject(add(new KtDbDictionary)));
}

TEST_F(KtDbFunctionsTest, EraseObjectForcesAPlaceholderOnlyWhenAsked)
{
    EXPECT_EQ(ktdbEraseObject(nullptr, true), Tavo::eNullObjectPointer);
    const KtDbObjectId dictId = add(new KtDbDictionary);
    KtDbObject *dict = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(dict, dictId, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(ktdbEraseObject(dict, true), Tavo::eNotOpenForWrite);
    EXPECT_FALSE(dict->isErased());
    EXPECT_EQ(dict->close(), Tavo::eOk);

    auto *undead = new GuardedUndead;
    const KtDbObjectId undeadId = add(undead);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, undeadId, KtDb::kForWrite), Tavo::eOk);
    KtDbProxyClass *record = undead->classRecord();
    ASSERT_NE(record, nullptr);
    record->m_proxyFlags = 0x80;
    EXPECT_EQ(ktdbEraseObject(opened, false), Tavo::eNotAllowedForThisProxy);
    EXPECT_FALSE(opened->isErased());
    EXPECT_EQ(ktdbEraseObject(opened, true), Tavo::eOk);
    EXPECT_TRUE(opened->isErased());
    // The second try saw erasing allowed; the record's flags are back as they were.
    EXPECT_EQ(undead->seen, (std::vector<unsigned int>{0x80, 0x80, 0x81}));
    EXPECT_EQ(record->m_proxyFlags, 0x80u);
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

TEST_F(KtDbFunctionsTest, ReservedStrings)
{
    // The library's start-up installed the reserved names.
    EXPECT_STREQ(ktdbGetReservedString(KtDb::kReservedByLayer, false), L"ByLayer");
    EXPECT_STREQ(ktdbGetReservedString(KtDb::kReservedDefpoints, false), L"Defpoints");

    // Without installed tables nothing is reserved.
    const KtDbReservedStringHooks former = KtDbReservedStringHooks::install(nullptr);
    EXPECT_EQ(ktdbGetReservedString(KtDb::kReservedDefpoints, false), nullptr);
    EXPECT_FALSE(ktdbIsReservedString(L"Defpoints", KtDb::kReservedDefpoints));

    KtDbReservedStringHooks hooks;
    hooks.reservedString = fakeReserved;
    (void)KtDbReservedStringHooks::install(&hooks);
    EXPECT_STREQ(ktdbGetReservedString(KtDb::kReservedDefpoints, false), L"Defpoints");
    EXPECT_STREQ(ktdbGetReservedString(KtDb::kReservedDefpoints, true), L"Definitionspunkte");
    EXPECT_EQ(ktdbGetReservedString(static_cast<KtDb::reservedStringEnumType>(20), false), nullptr);

    EXPECT_TRUE(ktdbIsReservedString(L"Defpoints", KtDb::kReservedDefpoints));
    EXPECT_TRUE(ktdbIsReservedString(L"Norm", KtDb::kReservedStandard));
    EXPECT_FALSE(ktdbIsReservedString(L"defpoints", KtDb::kReservedDefpoints));
    EXPECT_FALSE(ktdbIsReservedString(L"Defpoints", KtDb::kReservedStandard));
    EXPECT_FALSE(ktdbIsReservedString(nullptr, KtDb::kReservedDefpoints));
    EXPECT_FALSE(ktdbIsReservedString(L"Defpoints", static_cast<KtDb::reservedStringEnumType>(20)));

    EXPECT_STREQ(ktdbXlateReservedString(L"defpoints", false), L"Definitionspunkte");
    EXPECT_STREQ(ktdbXlateReservedString(L"DEFINITIONSPUNKTE", true), L"Defpoints");
    EXPECT_EQ(ktdbXlateReservedString(L"Defpoints", true), nullptr);
    EXPECT_EQ(ktdbXlateReservedString(L"", false), nullptr);
    EXPECT_EQ(ktdbXlateReservedString(nullptr, false), nullptr);
    KtDbReservedStringHooks::install(&former);
}

TEST_F(KtDbFunctionsTest, PersistentReactorEntries)
{
    const KtDbObjectId reactorId = add(new KtDbDictionary);
    KtDbObjectReactorAdapter persistent(reactorId);
    KtDbObjectReactorAdapter transient(static_cast<KtDbObjectReactor *>(nullptr));
    EXPECT_TRUE(ktdbIsPersistentReactor(&persistent));
    EXPECT_EQ(ktdbPersistentReactorObjectId(&persistent), reactorId);
    EXPECT_FALSE(ktdbIsPersistentReactor(&transient));
    EXPECT_TRUE(ktdbPersistentReactorObjectId(&transient).isNull());
    EXPECT_FALSE(ktdbIsPersistentReactor(nullptr));
    EXPECT_TRUE(ktdbPersistentReactorObjectId(nullptr).isNull());
}

TEST_F(KtDbFunctionsTest, ExtnamesAndEntriesKeptForCallers)
{
    EXPECT_EQ(ktdbSetExtnames(nullptr, false), Tavo::eInvalidInput);
    EXPECT_EQ(ktdbSetExtnames(db.get(), false), Tavo::eOk);
    bool value = true;
    EXPECT_EQ(ktdbGetExtnames(value, db.get()), Tavo::eOk);
    EXPECT_FALSE(value);

    EXPECT_EQ(ktdbCustomOsnapManager(), nullptr);
    void *bitmap = &value;
    EXPECT_EQ(ktdbGetThumbnailBitmapFromDxfFile(L"a.dxf", bitmap), Tavo::eNotImplementedYet);
    EXPECT_EQ(bitmap, &value);
    EXPECT_EQ(ktdbForceTextAdjust(KtArray<KtDbObjectId>()), Tavo::eNotImplementedYet);
    // The string module is the same one each time it is asked for.
    EXPECT_EQ(ktdbResourceHandle(), ktdbResourceHandle());
}

TEST_F(KtDbFunctionsTest, GroupsLeaveTheReactorsOfAnEntity)
{
    const KtDbObjectId group = add(new KtDbGroup);
    const KtDbObjectId dictionary = add(new KtDbDictionary);
    auto *line = new KtDbLine;
    KtDbObjectId lineId;
    ASSERT_EQ(db->addKtDbObject(lineId, line), Tavo::eOk);
    line->addPersistentReactor(group);
    line->addPersistentReactor(dictionary);
    EXPECT_EQ(ktdbRemovePersistentGroupReactorOnEntity(line), Tavo::eOk);
    EXPECT_FALSE(line->hasPersistentReactor(group));
    EXPECT_TRUE(line->hasPersistentReactor(dictionary));
    EXPECT_EQ(line->close(), Tavo::eOk);
    EXPECT_EQ(ktdbRemovePersistentGroupReactorOnEntity(nullptr), Tavo::eOk);
}
