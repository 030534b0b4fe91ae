#include "KtDbRegAppTable.h"

#include "KtDbAuditInfo.h"
#include "KtDbFunctions.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbRegAppTableImp.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "PvDbRegStyleTestSupport.h"
#include "PvDbSymtabTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

KtDbRegAppTableRecordImp *regAppImp(KtDbObject *record)
{
    return static_cast<KtDbRegAppTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}

class RegAppTable : public ::testing::Test
{
protected:
    // The table's record names in table order.
    static std::vector<std::wstring> names(PvDbRegStyleDatabase &data)
    {
        KtDbRegAppTable *table = nullptr;
        EXPECT_EQ(data.db->getRegAppTable(table, KtDb::kForRead), Tavo::eOk);
        std::vector<std::wstring> out;
        KtDbRegAppTableIterator *iterator = nullptr;
        EXPECT_EQ(table->newIterator(iterator), Tavo::eOk);
        for (; !iterator->done(); iterator->step()) {
            KtDbRegAppTableRecord *record = nullptr;
            EXPECT_EQ(iterator->getRecord(record), Tavo::eOk);
            const wchar_t *name = nullptr;
            (void)record->getName(name);
            out.push_back(name);
            (void)record->close();
        }
        delete iterator;
        (void)table->close();
        return out;
    }

    // Runs the default-object audit with the table open for write.
    static void auditDefaults(PvDbRegStyleDatabase &data, KtDbAuditInfo *info)
    {
        KtDbRegAppTable *table = nullptr;
        ASSERT_EQ(data.db->getRegAppTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *imp = static_cast<KtDbRegAppTableImp *>(KtDbSystemInternals::getImpObject(table));
        (void)imp->auditDefaultObjects(info);
        (void)table->close();
    }

    PvDbRegStyleDatabase base;
};

} // namespace

TEST_F(RegAppTable, TypeNameAndTypedAccess)
{
    base.addRegApp(L"ACAD");
    KtDbRegAppTable *table = nullptr;
    ASSERT_EQ(base.db->getRegAppTable(table, KtDb::kForRead), Tavo::eOk);
    EXPECT_STREQ(table->dxfTableTypeName(), L"APPID");
    EXPECT_EQ(table->getClassID(nullptr), Tavo::eNotImplementedYet);
    KtDbRegAppTableRecord *record = nullptr;
    ASSERT_EQ(table->getAt(L"acad", record, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(record->getClassID(nullptr), Tavo::eNotImplementedYet);
    EXPECT_EQ(regAppImp(record)->_getOwnerTableId(base.db), base.regAppTableId);
    (void)record->close();
    (void)table->close();
}

TEST_F(RegAppTable, DefaultAuditKeepsAcadFirst)
{
    struct Case
    {
        const char *name;
        std::vector<const wchar_t *> records;
        bool withInfo;
        bool fix;
        std::vector<std::wstring> lines;
        int errors;
        std::vector<std::wstring> after;
    };

    const Case cases[] = {
            {"acad first", {L"ACAD", L"A"}, true, true, {}, 0, {L"ACAD", L"A"}},
            {"missing, fixed",
             {L"A", L"B"},
             true,
             true,
             {L"RegApp ACAD missing|Invalid|Created",
              L"RegApp ACAD has invalid index 2|Not 0|Set to 0"},
             2,
             {L"ACAD", L"B", L"A"}},
            {"missing, silent repair", {L"A", L"B"}, false, true, {}, 0, {L"ACAD", L"B", L"A"}},
            {"missing, not fixed",
             {L"A", L"B"},
             true,
             false,
             {L"RegApp ACAD missing|Invalid|Created",
              L"RegApp ACAD has invalid index -1|Not 0|Set to 0"},
             2,
             {L"A", L"B"}},
            {"acad second",
             {L"A", L"ACAD"},
             true,
             true,
             {L"RegApp ACAD has invalid index 1|Not 0|Set to 0"},
             1,
             {L"ACAD", L"A"}},
            {"empty, not fixed", {}, true, false, {L"RegApp ACAD missing|Invalid|Created"}, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDbRegStyleDatabase data;
        for (const wchar_t *name : c.records)
            data.addRegApp(name);
        PvDbSymtabAudit info;
        info.setFixErrors(c.fix);
        auditDefaults(data, c.withInfo ? &info : nullptr);
        EXPECT_EQ(info.lines, c.lines);
        EXPECT_EQ(info.numErrors(), c.errors);
        EXPECT_EQ(info.numFixes(), c.fix ? c.errors : 0);
        EXPECT_EQ(names(data), c.after);
    }
}

TEST_F(RegAppTable, DxfInputChecksNameAndFlags)
{
    struct Case
    {
        const char *name;
        std::string groups;
        Tavo::ErrorStatus status;
        const wchar_t *recordName;
        unsigned flags;
        unsigned extra;
    };

    const std::string head = "5\n12\n100\nAcDbSymbolTableRecord\n100\nAcDbRegAppTableRecord\n";
    const Case cases[] = {
            {"complete", head + "2\nMYAPP\n70\n0\n71\n3\n", Tavo::eOk, L"MYAPP", 0, 3},
            // Only bit 0x10 of the group is taken.
            {"flags 48", head + "2\nMYAPP\n70\n48\n", Tavo::eOk, L"MYAPP", 0x10, 0},
            {"no flags", head + "2\nMYAPP\n", Tavo::eInvalidSymTableFlag, L"MYAPP", 0, 0},
            {"no name", head + "70\n0\n", Tavo::eInvalidSymbolTableName, L"", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *record = new KtDbRegAppTableRecord;
        ASSERT_EQ(base.db->addKtDbObject(record), Tavo::eOk);
        PvDbRegStyleDxfReader reader(base.db, "AC1027", "APPID", c.groups);
        EXPECT_EQ(regAppImp(record)->dxfIn(reader.filer.get()), c.status);
        const wchar_t *name = nullptr;
        (void)record->getName(name);
        EXPECT_STREQ(name, c.recordName);
        EXPECT_EQ(regAppImp(record)->flags(), c.flags);
        EXPECT_EQ(regAppImp(record)->extraByte(), c.extra);
        (void)record->close();
    }
}

TEST_F(RegAppTable, R12DxfInputTakesNameAndWholeFlagByte)
{
    auto *record = new KtDbRegAppTableRecord;
    ASSERT_EQ(base.db->addKtDbObject(record), Tavo::eOk);
    // Some writers put a subclass marker into R12 records; it must not end the read.
    PvDbRegStyleDxfReader reader(base.db, "AC1009", "APPID",
                                 "5\n2B\n100\nAcDbSymbolTableRecord\n2\nOLDAPP\n70\n48\n");
    EXPECT_EQ(regAppImp(record)->dxfIn(reader.filer.get()), Tavo::eOk);
    const wchar_t *name = nullptr;
    (void)record->getName(name);
    EXPECT_STREQ(name, L"OLDAPP");
    EXPECT_EQ(regAppImp(record)->flags(), 0x30u);
    EXPECT_EQ(regAppImp(record)->commonR12Bits(), 0x30u);
    (void)record->close();
}

TEST_F(RegAppTable, DependentRecordsGoToDwgButNeverToDxfFiles)
{
    const KtDbObjectId id = base.addRegApp(L"XREF|APP");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbRegAppTableRecordImp *imp = regAppImp(object);
    EXPECT_EQ(imp->setCommonR12Bits(0x10 | 0x01), 0x10u);

    PvDbRegStyleDxfRecorder file(KtDb::kDwgAC1027, KtDb::kFileFiler);
    EXPECT_EQ(imp->dxfOutFields(&file), Tavo::eXRefDependent);
    PvDbRegStyleDxfRecorder fileR12(KtDb::kDwgAC1009, KtDb::kFileFiler);
    EXPECT_EQ(imp->dxfOutFields_R12(&fileR12), Tavo::eXRefDependent);
    EXPECT_TRUE(fileR12.groups.empty());
    // Other DXF filers (copies) carry it.
    PvDbRegStyleDxfRecorder copy(KtDb::kDwgAC1027, KtDb::kCopyFiler);
    EXPECT_EQ(imp->dxfOutFields(&copy), Tavo::eOk);

    PvDbSymtabMemoryFiler dwg(KtDb::kCopyFiler);
    EXPECT_EQ(imp->dwgOutFields(&dwg), Tavo::eOk);
    (void)object->close();
}

TEST_F(RegAppTable, DxfOutputLeavesTheExtraByteOutAndDwgKeepsIt)
{
    const KtDbObjectId id = base.addRegApp(L"MYAPP");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbRegAppTableRecordImp *imp = regAppImp(object);
    PvDbRegStyleDxfReader reader(
            base.db, "AC1027", "APPID",
            "100\nAcDbSymbolTableRecord\n100\nAcDbRegAppTableRecord\n2\nMYAPP\n"
            "70\n0\n71\n7\n");
    ASSERT_EQ(imp->dxfIn(reader.filer.get()), Tavo::eOk);
    ASSERT_EQ(imp->extraByte(), 7);

    PvDbRegStyleDxfRecorder out(KtDb::kDwgAC1027, KtDb::kFileFiler);
    ASSERT_EQ(imp->dxfOutFields(&out), Tavo::eOk);
    EXPECT_EQ(out.find(71), nullptr);
    ASSERT_NE(out.find(2), nullptr);
    EXPECT_EQ(out.find(2)->text, L"MYAPP");

    PvDbSymtabMemoryFiler dwg(KtDb::kCopyFiler);
    ASSERT_EQ(imp->dwgOutFields(&dwg), Tavo::eOk);
    dwg.rewind();
    auto *copy = new KtDbRegAppTableRecord;
    ASSERT_EQ(base.db->addKtDbObject(copy), Tavo::eOk);
    ASSERT_EQ(regAppImp(copy)->dwgInFields(&dwg), Tavo::eOk);
    EXPECT_EQ(regAppImp(copy)->extraByte(), 7);
    const wchar_t *name = nullptr;
    (void)copy->getName(name);
    EXPECT_STREQ(name, L"MYAPP");
    (void)copy->close();
    (void)object->close();
}

namespace {

// A typed lookup that finds a record of another kind answers eNotThatKindOfClass, hands out no
// record and leaves the one it found closed.
template <class Record, class Iterator, class Table>
void regAppExpectForeignRecordRefused(Table *table, KtDbObjectId id)
{
    Record *record = nullptr;
    KtDbSymbolTableRecord *found = nullptr;
    ASSERT_EQ(table->getAt(L"Wall", found, KtDb::kForRead), Tavo::eOk);
    (void)found->close();
    EXPECT_EQ(table->getAt(L"Wall", record, KtDb::kForRead), Tavo::eNotThatKindOfClass);
    EXPECT_EQ(record, nullptr);
    Iterator *iterator = nullptr;
    ASSERT_EQ(table->newIterator(iterator), Tavo::eOk);
    EXPECT_EQ(iterator->getRecord(record, KtDb::kForRead), Tavo::eNotThatKindOfClass);
    EXPECT_EQ(record, nullptr);
    delete iterator;
    KtDbObject *layer = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(layer, id, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(layer->close(), Tavo::eOk);
}

using RegAppTableHoldingLayer = PvDbSymtabTableTest<KtDbRegAppTable, KtDbLayerTableRecord>;
using TextStyleTableHoldingLayer = PvDbSymtabTableTest<KtDbTextStyleTable, KtDbLayerTableRecord>;

} // namespace

TEST_F(RegAppTableHoldingLayer, TypedLookupRefusesAnotherKindOfRecord)
{
    regAppExpectForeignRecordRefused<KtDbRegAppTableRecord, KtDbRegAppTableIterator>(
            table, addRecord(L"Wall"));
}

TEST_F(TextStyleTableHoldingLayer, TypedLookupRefusesAnotherKindOfRecord)
{
    regAppExpectForeignRecordRefused<KtDbTextStyleTableRecord, KtDbTextStyleTableIterator>(
            table, addRecord(L"Wall"));
}
