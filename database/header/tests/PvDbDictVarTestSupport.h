#pragma once

// Support of the dictionary-variable tests: a database with a named-objects dictionary, access
// to its variables, and an annotation-scale collection that holds the scales a test gives it.

#include "KtDbAnnotationScale.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVar.h"
#include "KtDbDictionaryVarImp.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectContext.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

/// Holds the annotation scales a test adds, by name.
class PvDbDictVarScales : public KtDbObjectContextCollection
{
public:
    ~PvDbDictVarScales() override
    {
        for (auto &entry : scales)
            delete entry.second;
    }

    void add(const wchar_t *name, KtDbObjectId scaleId = KtDbObjectId())
    {
        auto *scale = new KtDbAnnotationScale;
        scale->setName(name);
        scale->setScaleId(scaleId);
        scales[name] = scale;
    }

    KtString name() const override { return L"ACDB_ANNOTATIONSCALES"; }

    KtDbObjectContext *currentContext(const KtDbObject *) const override { return nullptr; }

    Tavo::ErrorStatus setCurrentContext(const KtDbObjectContext *) override { return Tavo::eOk; }

    Tavo::ErrorStatus addContext(const KtDbObjectContext *) override { return Tavo::eOk; }

    Tavo::ErrorStatus removeContext(const KtString &) override { return Tavo::eOk; }

    Tavo::ErrorStatus lockContext(const KtDbObjectContext *) override { return Tavo::eOk; }

    Tavo::ErrorStatus unlockContext() override { return Tavo::eOk; }

    bool locked() const override { return false; }

    KtDbObjectContext *getContext(const KtString &name) const override
    {
        const auto found = scales.find(name.kwszPtr());
        return found != scales.end() ? found->second : nullptr;
    }

    bool hasContext(const KtString &name) const override { return getContext(name) != nullptr; }

    KtDbObjectContextCollectionIterator *newIterator() const override { return nullptr; }

    std::map<std::wstring, KtDbAnnotationScale *> scales;
};

/// A database (without default contents) whose header names a named-objects dictionary.
class PvDbDictVarFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(false, false);
        namedId = add(new KtDbDictionary);
        header()._setnamedObjectsDictionary(namedId);
    }

    KtDbHeaderVar &header() { return KtDbSystemInternals::getImpDatabase(db.get())->headerVar(); }

    /// Adds object to the database and closes it.
    KtDbObjectId add(KtDbObject *object)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    /// Stores object under key in the dictionary id and closes it.
    KtDbObjectId enter(KtDbObjectId dictId, const wchar_t *key, KtDbObject *object)
    {
        KtDbObject *opened = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(opened, dictId, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(static_cast<KtDbDictionary *>(opened)->setAt(key, object, id), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        EXPECT_EQ(opened->close(), Tavo::eOk);
        return id;
    }

    /// The id of key in the dictionary id, null when missing.
    KtDbObjectId entry(KtDbObjectId dictId, const wchar_t *key)
    {
        KtDbObject *opened = nullptr;
        KtDbObjectId id;
        if (ktdbOpenKtDbObject(opened, dictId, KtDb::kForRead) != Tavo::eOk)
            return id;
        if (static_cast<KtDbDictionary *>(opened)->getAt(key, id) != Tavo::eOk)
            id = KtDbObjectId();
        (void)opened->close();
        return id;
    }

    KtDbObjectId varDictId() { return entry(namedId, L"AcDbVariableDictionary"); }

    /// Makes the variable dictionary when missing and stores text under name in it.
    void setVar(const wchar_t *name, const wchar_t *text)
    {
        KtDbDictionary *dict = nullptr;
        ASSERT_EQ(
                KtDbDictionaryVarImp::getVariableDictionary(db.get(), dict, KtDb::kForWrite, true),
                Tavo::eOk);
        KtDbDictionaryVar *var = nullptr;
        ASSERT_EQ(KtDbDictionaryVarImp::getDictVarFromDict(dict, name, var, KtDb::kForWrite, true),
                  Tavo::eOk);
        var->setValue(KtString(text));
        EXPECT_EQ(var->close(), Tavo::eOk);
        EXPECT_EQ(dict->close(), Tavo::eOk);
    }

    /// The text of the variable name, or "-" when there is none.
    std::wstring var(const wchar_t *name)
    {
        const KtDbObjectId id = entry(varDictId(), name);
        KtDbObject *opened = nullptr;
        if (id.isNull() || ktdbOpenKtDbObject(opened, id, KtDb::kForRead) != Tavo::eOk)
            return L"-";
        KtDbDictionaryVar *dv = KtDbDictionaryVar::cast(opened);
        const std::wstring text = dv ? dv->value().kwszPtr() : L"(other)";
        (void)opened->close();
        return text;
    }

    /// Registers a fake annotation-scale collection and a scale list for it.
    PvDbDictVarScales *installScales()
    {
        auto *scales = new PvDbDictVarScales;
        // In place of the database's own collection.
        delete db->objectContextManager()->contextCollection(L"ACDB_ANNOTATIONSCALES");
        (void)db->objectContextManager()->unregisterContextCollection(L"ACDB_ANNOTATIONSCALES");
        EXPECT_EQ(db->objectContextManager()->registerContextCollection(L"ACDB_ANNOTATIONSCALES",
                                                                        scales),
                  Tavo::eOk);
        enter(namedId, L"ACAD_SCALELIST", new KtDbDictionary);
        return scales;
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDbObjectId namedId;
};
