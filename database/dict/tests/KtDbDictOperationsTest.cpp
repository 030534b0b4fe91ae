// Adding and removing dictionary entries through the flat function interface: what each kind
// of dictionary takes, and what follows a removal.

#include "KtDbDictOperations.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDictFunctions.h"
#include "KtDbDictionary.h"
#include "KtDbGroup.h"
#include "KtDbLine.h"
#include "KtDbMlineStyle.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrecord.h"
#include "PvEntityTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

namespace {

// Helpers that open or create an object close it again and hand out just its id, so that the
// functions under test can open the same objects themselves.
class KtDbDictOperationsTest : public PvEntityDatabaseTest
{
protected:
    KtDbDictOperationsTest() : PvEntityDatabaseTest(true) {}

    // The flat functions name an object by two 64-bit words. The struct lets a helper return them
    // by value, which a bare array does not allow.
    struct Name
    {
        long long words[2] = {0, 0};
    };

    static Name nameOf(KtDbObjectId id)
    {
        Name name;
        // The helpers use EXPECT because the ASSERT macros can only stand in functions that return
        // void.
        EXPECT_EQ(ktdbGetHqsName(name.words, id), Tavo::eOk);
        return name;
    }

    // A new object of the database, owned by nobody, closed.
    KtDbObjectId addedObject(KtDbObject *object)
    {
        // Callers pass a new object straight in and go on with the id, since the pointer is not to
        // be used after close.
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // A new empty dictionary under key in the named-objects dictionary.
    KtDbObjectId plainDictionary(const wchar_t *key = L"MY_DATA")
    {
        KtDbDictionary *named = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
        auto *dict = new KtDbDictionary;
        KtDbObjectId id;
        // The new dictionary is still open after setAt, so both dictionaries need a close.
        EXPECT_EQ(named->setAt(key, dict, id), Tavo::eOk);
        EXPECT_EQ(dict->close(), Tavo::eOk);
        EXPECT_EQ(named->close(), Tavo::eOk);
        return id;
    }

    // The status of getAt is dropped: for an absent key the id stays null, and the removal tests
    // rely on that.
    KtDbObjectId entryOf(KtDbObjectId dictId, const wchar_t *key)
    {
        KtDbDictionary *dict = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(dictId, dict, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId id;
        if (dict) {
            (void)dict->getAt(key, id);
            (void)dict->close();
        }
        return id;
    }

    // Gives a symbol table record, an object that is in the database but does not belong in a
    // dictionary.
    KtDbObjectId standardTextStyle()
    {
        KtDbTextStyleTable *styles = nullptr;
        EXPECT_EQ(db->getTextStyleTable(styles, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId id;
        if (styles) {
            EXPECT_EQ(styles->getAt(L"Standard", id), Tavo::eOk);
            (void)styles->close();
        }
        return id;
    }
};

} // namespace

TEST_F(KtDbDictOperationsTest, TheKindOfADictionaryComesFromTheDatabasesSpecialIds)
{
    EXPECT_EQ(ktdbDictType(db->groupDictionaryId()), 2);
    EXPECT_EQ(ktdbDictType(db->layoutDictionaryId()), 3);
    EXPECT_EQ(ktdbDictType(db->mLStyleDictionaryId()), 4);
    EXPECT_EQ(ktdbDictType(db->plotSettingsDictionaryId()), 5);
    EXPECT_EQ(ktdbDictType(db->plotStyleNameDictionaryId()), 6);
    // 0 is the answer for whatever is none of the special dictionaries, and that includes the
    // named-objects dictionary itself and a null id.
    EXPECT_EQ(ktdbDictType(plainDictionary()), 0);
    EXPECT_EQ(ktdbDictType(db->namedObjectsDictionaryId()), 0);
    EXPECT_EQ(ktdbDictType(KtDbObjectId()), 0);
}

TEST_F(KtDbDictOperationsTest, EachKindOfDictionaryTakesOnlyItsOwnObjects)
{
    const KtDbObjectId plain = plainDictionary();
    const KtDbObjectId groups = db->groupDictionaryId();
    const KtDbObjectId group = addedObject(new KtDbGroup);
    const KtDbObjectId xrecord = addedObject(new KtDbXrecord);
    KtDbObjectId line;
    {
        // The line goes into the current space so that it has an id and a name; the refusals below
        // then come from its kind and not from a failed lookup.
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
        auto *entity = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
        ASSERT_EQ(model->appendKtDbEntity(line, entity), Tavo::eOk);
        ASSERT_EQ(entity->close(), Tavo::eOk);
        ASSERT_EQ(model->close(), Tavo::eOk);
    }

    struct Case
    {
        const char *what;
        KtDbObjectId dict;
        const wchar_t *key;
        KtDbObjectId object;
        int result;
    };

    // The rows share one database and their order matters. The xrecord refused by the groups
    // dictionary must remain free to enter the plain one, and the last row needs XREC to be
    // present already.
    const Case cases[] = {
            {"text style record, plain", plain, L"STYLE", standardTextStyle(), RS_ERROR},
            {"entity, plain", plain, L"LINE", line, RS_ERROR},
            {"entity, groups", groups, L"LINE", line, RS_ERROR},
            {"xrecord, groups", groups, L"XREC", xrecord, RS_ERROR},
            {"group, groups", groups, L"DOORS", group, RS_NORMAL},
            {"xrecord, plain", plain, L"XREC", xrecord, RS_NORMAL},
            // A key that differs only in case from one present.
            {"second xrecord, plain", plain, L"xrec", addedObject(new KtDbXrecord), RS_ERROR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Name dictName = nameOf(c.dict);
        const Name objectName = nameOf(c.object);
        EXPECT_EQ(ktdbDictAdd(dictName.words, c.key, objectName.words), c.result);
        // The entry must be the object exactly when the add succeeded. In the last row the key
        // finds the first xrecord, not the refused one, so both sides are false.
        EXPECT_EQ(entryOf(c.dict, c.key) == c.object, c.result == RS_NORMAL);
    }
    // The refused add has not replaced the entry that was there.
    EXPECT_EQ(entryOf(plain, L"xrec"), xrecord);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, group, KtDb::kForRead), Tavo::eOk);
    // The group had no owner before; adding it makes the dictionary its owner.
    EXPECT_EQ(object->ownerId(), groups);
    ASSERT_EQ(object->close(), Tavo::eOk);

    // Names that name nothing, and no key.
    Name bad = nameOf(plain);
    bad.words[1] ^= 1;
    // A fresh xrecord without an owner, so that the errors below can only come from the spoilt
    // name or the null key.
    const Name xrecordName = nameOf(addedObject(new KtDbXrecord));
    EXPECT_EQ(ktdbDictAdd(bad.words, L"OTHER", xrecordName.words), RS_ERROR);
    EXPECT_EQ(ktdbDictAdd(nameOf(plain).words, L"OTHER", bad.words), RS_ERROR);
    EXPECT_EQ(ktdbDictAdd(nameOf(plain).words, nullptr, xrecordName.words), RS_ERROR);
    // XREC is present in the plain dictionary, so this fails because of the name alone.
    EXPECT_EQ(ktdbDictRemove(bad.words, L"XREC"), RS_ERROR);
}

TEST_F(KtDbDictOperationsTest, RemovingAGroupErasesItAndALayoutStays)
{
    const KtDbObjectId groups = db->groupDictionaryId();
    const KtDbObjectId group = addedObject(new KtDbGroup);
    ASSERT_EQ(ktdbDictAdd(nameOf(groups).words, L"DOORS", nameOf(group).words), RS_NORMAL);
    EXPECT_EQ(ktdbDictRemove(nameOf(groups).words, L"DOORS"), RS_NORMAL);
    EXPECT_TRUE(entryOf(groups, L"DOORS").isNull());
    EXPECT_TRUE(group.isErased());
    // The key went with the first removal, so a second one finds nothing to remove.
    EXPECT_EQ(ktdbDictRemove(nameOf(groups).words, L"DOORS"), RS_ERROR);

    const KtDbObjectId layouts = db->layoutDictionaryId();
    const KtDbObjectId layout = entryOf(layouts, L"Layout1");
    // Without a real layout here the checks after the removal would prove nothing.
    ASSERT_FALSE(layout.isNull());
    EXPECT_EQ(ktdbDictRemove(nameOf(layouts).words, L"Layout1"), RS_NORMAL);
    EXPECT_TRUE(entryOf(layouts, L"Layout1").isNull());
    // Unlike the group, the layout loses its entry but the object itself lives on.
    EXPECT_FALSE(layout.isErased());
}

TEST_F(KtDbDictOperationsTest, RemovingTheCurrentMultilineStyleMakesTheStandardOneCurrent)
{
    const KtDbObjectId styles = db->mLStyleDictionaryId();
    const KtDbObjectId standard = entryOf(styles, L"Standard");
    ASSERT_FALSE(standard.isNull());
    const KtDbObjectId wide = addedObject(new KtDbMlineStyle);
    ASSERT_EQ(ktdbDictAdd(nameOf(styles).words, L"WIDE", nameOf(wide).words), RS_NORMAL);
    // The style has to be current before it is removed, otherwise the change of the current style
    // is not exercised. Without that change the database would go on naming an erased style.
    ASSERT_EQ(db->setCmlstyleID(wide), Tavo::eOk);

    EXPECT_EQ(ktdbDictRemove(nameOf(styles).words, L"WIDE"), RS_NORMAL);
    EXPECT_EQ(db->cmlstyleID(), standard);
    EXPECT_TRUE(wide.isErased());

    // The name rule and the rules add and remove leave unused.
    DictOperations operations;
    // The rules are asked for only after setupRules has accepted the dictionary.
    EXPECT_TRUE(operations.setupRules(styles));
    KtString key;
    // A null key and a forbidden character give different errors: eInvalidKey here, eInvalidInput
    // for the asterisk below. A blank is allowed and kept.
    EXPECT_EQ(operations.nameRule()->keyNameValidate(key, nullptr), Tavo::eInvalidKey);
    EXPECT_EQ(operations.nameRule()->keyNameValidate(key, L"a b"), Tavo::eOk);
    EXPECT_STREQ(key.kwszPtr(), L"a b");
    EXPECT_EQ(IDictShortNameRule().keyNameValidate(key, L"a*b"), Tavo::eInvalidInput);
    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(styles, dict, KtDb::kForRead), Tavo::eOk);
    // The present key is spelled "Standard", so the check for duplicates ignores case.
    EXPECT_EQ(operations.addRule()->keyExistCheck(dict, L"STANDARD"), Tavo::eDuplicateKey);
    EXPECT_EQ(operations.addRule()->keyExistCheck(dict, L"NARROW"), Tavo::eOk);
    ASSERT_EQ(dict->close(), Tavo::eOk);
    // The standard style is what a removed current style falls back to, so its key is protected,
    // in upper case as well.
    EXPECT_FALSE(MlineDictRemoveRule().ableToRemoveKey(styles, L"STANDARD"));
    // Only asks whether the key may go and removes nothing: a key that is present may, an absent
    // one may not.
    EXPECT_TRUE(NameObjectDictRemoveRule().ableToRemoveKey(db->namedObjectsDictionaryId(),
                                                           L"ACAD_GROUP"));
    EXPECT_FALSE(NameObjectDictRemoveRule().ableToRemoveKey(db->namedObjectsDictionaryId(),
                                                            L"NO_SUCH_KEY"));
}
