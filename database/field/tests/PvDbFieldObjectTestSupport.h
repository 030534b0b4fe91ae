#pragma once

// Set-up shared by the tests of field objects: a database with a named-objects dictionary, and
// small helpers that make, open and read fields.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbFieldList.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvEntityTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Takes a text the field interfaces handed out and frees it.
inline std::wstring pvFieldTake(wchar_t *text)
{
    std::wstring result = text ? text : L"";
    void *buffer = text;
    ktutDelBuffer(buffer);
    return result;
}

inline KtDbFieldImp *pvFieldImp(KtDbField *field)
{
    return static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(field));
}

/// A database with a named-objects dictionary and nothing else.
class PvDbFieldObjectTest : public PvEntityDatabaseTest
{
protected:
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        auto *named = new KtDbDictionary;
        ASSERT_EQ(db->addKtDbObject(named), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setnamedObjectsDictionary(
                named->objectId());
        ASSERT_EQ(named->close(), Tavo::eOk);
    }

    /// A new field in the database, still open for write.
    KtDbField *addField()
    {
        auto *field = new KtDbField;
        EXPECT_EQ(db->addKtDbObject(field), Tavo::eOk);
        return field;
    }

    /// A closed field in the database whose display text is valueText, as a field loaded from
    /// a drawing without evaluator keeps it.
    KtDbObjectId addValueField(const wchar_t *valueText)
    {
        KtDbField *field = addField();
        EXPECT_EQ(field->setFieldCode(L"\\AcVar Filename"), Tavo::eOk);
        pvFieldImp(field)->m_valueText = valueText;
        const KtDbObjectId id = field->objectId();
        EXPECT_EQ(field->close(), Tavo::eOk);
        return id;
    }

    /// A closed object in the database to refer to.
    KtDbObjectId addPlainObject()
    {
        auto *object = new KtDbDictionary;
        EXPECT_EQ(db->addKtDbObject(object), Tavo::eOk);
        const KtDbObjectId id = object->objectId();
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    KtDbField *openField(KtDbObjectId id, KtDb::OpenMode mode = KtDb::kForRead)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, mode, KtDbField::desc()), Tavo::eOk);
        return static_cast<KtDbField *>(object);
    }

    /// The ids the database's field list holds; empty when it has none.
    std::vector<KtDbObjectId> listedFields()
    {
        std::vector<KtDbObjectId> ids;
        KtDbDictionary *named = nullptr;
        if (db->getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk)
            return ids;
        KtDbObject *object = nullptr;
        if (named->getAt(L"ACAD_FIELDLIST", object, KtDb::kForRead) == Tavo::eOk) {
            const KtDbFieldList *list = KtDbFieldList::cast(object);
            for (int i = 0; list && i < list->fieldCount(); ++i)
                ids.push_back(list->getFieldAt(i));
            (void)object->close();
        }
        (void)named->close();
        return ids;
    }

    /// The number the code syntax writes for id.
    static std::wstring idNumber(KtDbObjectId id)
    {
        return std::to_wstring(reinterpret_cast<std::uintptr_t>(static_cast<KtDbStub *>(id)));
    }
};
