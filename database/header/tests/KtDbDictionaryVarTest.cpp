// Dictionary variables: text forms and readings, filing, lookups and scale names.
#include "KtDbDictionaryVar.h"

#include "KtDbXrecord.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "PvDbDictVarTestSupport.h"
#include "PvDbSymtabTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The wide string is built inside the return statement, so the text is copied before any temporary
// made by value() ends.
std::wstring dictVarText(const KtDbDictionaryVar &var)
{
    return var.value().kwszPtr();
}

// Writes the 8-bit groups as well.
class DictVarDxfFiler : public PvDbSymtabTextDxfFiler
{
public:
    // The char is promoted to int by to_wstring, so a value of 3 under code 280 becomes the line
    // "280=3" and not a control character.
    Tavo::ErrorStatus writeInt8(short code, char value) override
    {
        lines.push_back(std::to_wstring(code) + L"=" + std::to_wstring(value));
        return Tavo::eOk;
    }
};

class DictionaryVar : public PvDbDictVarFixture
{};

} // namespace

TEST_F(DictionaryVar, TypedValuesAreStoredInTheirTextForms)
{
    const struct
    {
        // The argument type inside each lambda selects the setValue overload, so the table runs
        // through int, bool, double, both point types and string.
        std::function<void(KtDbDictionaryVar &)> set;
        // Null means that the full text is not compared, just its first three characters.
        const wchar_t *text;
    } cases[] = {
            {[](KtDbDictionaryVar &v) { v.setValue(7); }, L"7"},
            {[](KtDbDictionaryVar &v) { v.setValue(-12); }, L"-12"},
            {[](KtDbDictionaryVar &v) { v.setValue(true); }, L"1"},
            {[](KtDbDictionaryVar &v) { v.setValue(false); }, L"0"},
            {[](KtDbDictionaryVar &v) { v.setValue(0.1); }, L"0.100000"},
            {[](KtDbDictionaryVar &v) { v.setValue(2.0); }, L"2.000000"},
            {[](KtDbDictionaryVar &v) { v.setValue(9.9e99); }, nullptr},
            {[](KtDbDictionaryVar &v) { v.setValue(KtGePoint2d(1, 2.5)); }, L"1.000000;2.500000"},
            {[](KtDbDictionaryVar &v) { v.setValue(KtGePoint3d(1, 2, -3)); },
             L"1.000000;2.000000;-3.000000"},
            {[](KtDbDictionaryVar &v) { v.setValue(KtString(L"Abc;1")); }, L"Abc;1"},
    };

    for (const auto &c : cases) {
        KtDbDictionaryVar var;
        c.set(var);
        // 9.9e99 has no exact binary form, so its long fixed-point text does not continue in plain
        // zeros. Comparing the leading 990 avoids depending on the digits further back.
        if (c.text)
            EXPECT_EQ(dictVarText(var), c.text);
        else
            EXPECT_EQ(dictVarText(var).substr(0, 3), L"990");
    }
}

TEST_F(DictionaryVar, ValuesBeyondTheDoubleLimitThrowAndKeepTheOldValue)
{
    // The limit itself is already refused: 1e100 throws, while 9.9e99 is accepted in the test
    // above. For points, one coordinate beyond the limit is enough, whatever the others hold.
    const std::function<void(KtDbDictionaryVar &)> setters[] = {
            [](KtDbDictionaryVar &v) { v.setValue(1e100); },
            [](KtDbDictionaryVar &v) { v.setValue(-1e100); },
            [](KtDbDictionaryVar &v) { v.setValue(KtGePoint2d(0, 1e100)); },
            [](KtDbDictionaryVar &v) { v.setValue(KtGePoint3d(0, 0, -2e100)); },
    };
    for (const auto &set : setters) {
        KtDbDictionaryVar var;
        var.setValue(KtString(L"old"));
        try {
            set(var);
            // This records a failure without leaving the loop, so the remaining setters are still
            // tried.
            ADD_FAILURE() << "no exception";
        } catch (const wchar_t *text) {
            // What is thrown is a plain wide-character pointer, not an exception class, so a
            // handler for std::exception would miss it.
            EXPECT_STREQ(text, L"OUT OF DOUBLE LIMIT");
        }
        // The point (0, 1e100) has a good first coordinate, yet no part of it may reach the stored
        // text: the value is replaced as a whole or not at all.
        EXPECT_EQ(dictVarText(var), L"old");
    }
}

TEST_F(DictionaryVar, TextsReadAsTypedValues)
{
    const struct
    {
        const wchar_t *text;
        // Also the expected result of the bool reading, which succeeds and fails on the same texts
        // as the int reading.
        bool intRead;
        // For the empty text this is 99, the value the variable had before the call, because a
        // failed reading must not touch its output.
        int intValue;
        bool boolValue;
        bool realRead;
        double realValue;
    } cases[] = {
            {L"12abc", true, 12, true, true, 12.0}, {L"abc", true, 0, false, true, 0.0},
            {L"-1", true, -1, true, true, -1.0},    {L"0", true, 0, false, true, 0.0},
            {L"2.5", true, 2, true, true, 2.5},     {L"", false, 99, true, false, 99.0},
    };

    for (const auto &c : cases) {
        KtDbDictionaryVar var;
        var.setValue(KtString(c.text));
        // The start values differ from what a successful reading gives where that matters. "abc"
        // reads as 0, so i drops from 99 to 0 and b from true to false, while the empty text
        // leaves 99, true and 99.0 in place.
        int i = 99;
        bool b = true;
        double d = 99.0;
        EXPECT_EQ(var.valueAs(i), c.intRead) << c.text;
        EXPECT_EQ(i, c.intValue) << c.text;
        // A reading other than zero counts as true, so "-1" and "2.5" give true while "0" and
        // "abc" give false.
        EXPECT_EQ(var.valueAs(b), c.intRead) << c.text;
        EXPECT_EQ(b, c.boolValue) << c.text;
        EXPECT_EQ(var.valueAs(d), c.realRead) << c.text;
        EXPECT_DOUBLE_EQ(d, c.realValue) << c.text;
    }
}

TEST_F(DictionaryVar, PointsReadBackAndKeepWhatWasReadBeforeAFailure)
{
    KtDbDictionaryVar var;
    var.setValue(KtGePoint2d(1, 2.5));
    // The nines mark coordinates that a reading did not write; they show up again in the failing
    // cases further down.
    KtGePoint2d p2(9, 9);
    EXPECT_TRUE(var.valueAs(p2));
    EXPECT_EQ(p2, KtGePoint2d(1, 2.5));

    var.setValue(KtGePoint3d(1, 2, 3));
    KtGePoint3d p3;
    EXPECT_TRUE(var.valueAs(p3));
    EXPECT_EQ(p3, KtGePoint3d(1, 2, 3));

    // One number is too few for a 2D point. The 5 is stored in x before the missing y makes the
    // reading fail, which leaves (5, 9).
    var.setValue(KtString(L"5"));
    p2.set(9, 9);
    EXPECT_FALSE(var.valueAs(p2));
    EXPECT_EQ(p2, KtGePoint2d(5, 9));

    // The same with two of three coordinates: x and y become 1 and 2, z keeps its 9.
    var.setValue(KtString(L"1;2"));
    p3.set(9, 9, 9);
    EXPECT_FALSE(var.valueAs(p3));
    EXPECT_EQ(p3, KtGePoint3d(1, 2, 9));

    // A first part that is not a number stops the reading at once, so the 2 after it is not stored
    // either. A plain double reading is more lenient and takes "abc" as 0.
    var.setValue(KtString(L"x;2"));
    p2.set(9, 9);
    EXPECT_FALSE(var.valueAs(p2));
    EXPECT_EQ(p2, KtGePoint2d(9, 9));
}

TEST_F(DictionaryVar, DwgFilingKeepsTheLowByteOfTheSchema)
{
    auto *var = new KtDbDictionaryVar;
    // 300 is 0x12C. Its low byte, 0x2C, is the 44 expected after the round trip.
    var->setSchema(300);
    var->setValue(KtString(L"Standard"));
    const KtDbObjectId id = add(var);

    PvDbSymtabMemoryFiler filer;
    KtDbObject *opened = nullptr;
    // One opening serves both directions, and reading fields back in changes the object, so it has
    // to be open for write.
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(opened->dwgOutFields(&filer), Tavo::eOk);
    // Changing the text between writing and reading means that "Standard" can come back only from
    // the filer.
    static_cast<KtDbDictionaryVar *>(opened)->setValue(KtString(L"changed"));
    // Writing left the filer at its end; reading has to start from the first value again.
    filer.rewind();
    EXPECT_EQ(opened->dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(static_cast<KtDbDictionaryVar *>(opened)->getSchema(), 44);
    EXPECT_EQ(dictVarText(*static_cast<KtDbDictionaryVar *>(opened)), L"Standard");
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

TEST_F(DictionaryVar, DxfFilingWritesTheSubclassAndReadsOnlyAfterIt)
{
    auto *var = new KtDbDictionaryVar;
    var->setSchema(3);
    var->setValue(KtString(L"1:50"));
    const KtDbObjectId id = add(var);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForRead), Tavo::eOk);
    DictVarDxfFiler out;
    EXPECT_EQ(opened->dxfOutFields(&out), Tavo::eOk);
    EXPECT_EQ(opened->close(), Tavo::eOk);
    EXPECT_EQ(out.value(100), L"DictionaryVariables");
    EXPECT_EQ(out.value(280), L"3");
    EXPECT_EQ(out.value(1), L"1:50");

    // This object is in no database and gets a filer with a group 1 but no subclass marker. The
    // reading still returns eOk and leaves the empty text and schema 0.
    KtDbDictionaryVar plain;
    DictVarDxfFiler noMarker;
    noMarker.text(1, L"ignored");
    EXPECT_EQ(plain.dxfInFields(&noMarker), Tavo::eOk);
    EXPECT_EQ(dictVarText(plain), L"");
    EXPECT_EQ(plain.getSchema(), 0);

    KtDbDictionaryVar marked;
    DictVarDxfFiler in;
    in.marker(L"DictionaryVariables");
    in.integer(280, 5);
    // A group the class does not know lies between the two it does, to show that it is passed over
    // and does not end the reading.
    in.text(2, L"skipped");
    in.text(1, L"CANNOSCALE value");
    EXPECT_EQ(marked.dxfInFields(&in), Tavo::eOk);
    EXPECT_EQ(marked.getSchema(), 5);
    EXPECT_EQ(dictVarText(marked), L"CANNOSCALE value");
}

TEST_F(DictionaryVar, VariableDictionaryIsMadeOnlyWhenAskedTo)
{
    // The pointer starts as a junk value that is never dereferenced, so the null check after the
    // failed call proves that the function clears its output.
    KtDbDictionary *dict = reinterpret_cast<KtDbDictionary *>(0x1);
    EXPECT_EQ(KtDbDictionaryVarImp::getVariableDictionary(nullptr, dict, KtDb::kForRead, true),
              Tavo::eNullPtr);
    EXPECT_EQ(dict, nullptr);
    // Asking for creation is not enough when the mode is read, and write mode is not enough
    // without the request; a new dictionary needs both.
    EXPECT_EQ(KtDbDictionaryVarImp::getVariableDictionary(db.get(), dict, KtDb::kForRead, true),
              Tavo::eKeyNotFound);
    EXPECT_EQ(KtDbDictionaryVarImp::getVariableDictionary(db.get(), dict, KtDb::kForWrite, false),
              Tavo::eKeyNotFound);
    EXPECT_TRUE(varDictId().isNull());

    // The dictionary comes back open, here for write, and the caller has to close it. Its id is
    // taken while it is still open, to be compared with the stored entry later.
    ASSERT_EQ(KtDbDictionaryVarImp::getVariableDictionary(db.get(), dict, KtDb::kForWrite, true),
              Tavo::eOk);
    ASSERT_NE(dict, nullptr);
    EXPECT_TRUE(dict->isWriteEnabled());
    const KtDbObjectId made = dict->objectId();
    EXPECT_EQ(dict->close(), Tavo::eOk);
    EXPECT_EQ(varDictId(), made);

    // Once the dictionary exists, the create flag no longer matters, and opening for read gives
    // the same object.
    ASSERT_EQ(KtDbDictionaryVarImp::getVariableDictionary(db.get(), dict, KtDb::kForRead, false),
              Tavo::eOk);
    EXPECT_EQ(dict->objectId(), made);
    EXPECT_EQ(dict->close(), Tavo::eOk);
}

// A damaged drawing keeps an xrecord under the key of the variable dictionary: no mode hands
// it out as a dictionary, and asking to create leaves it in place.
TEST_F(DictionaryVar, VariableDictionaryOfAnotherClassIsRefused)
{
    const KtDbObjectId xrecordId = enter(namedId, L"AcDbVariableDictionary", new KtDbXrecord);
    for (const KtDb::OpenMode mode : {KtDb::kForRead, KtDb::kForWrite}) {
        for (const bool create : {false, true}) {
            SCOPED_TRACE(::testing::Message() << mode << " " << create);
            KtDbDictionary *dict = reinterpret_cast<KtDbDictionary *>(0x1);
            EXPECT_EQ(KtDbDictionaryVarImp::getVariableDictionary(db.get(), dict, mode, create),
                      Tavo::eNotThatKindOfClass);
            // The junk start value is reset in every round, so this checks the clearing of the
            // output for each of the four combinations of mode and create.
            EXPECT_EQ(dict, nullptr);
        }
    }
    // The entry still leads to the same xrecord, although two of the rounds asked for creation.
    EXPECT_EQ(varDictId(), xrecordId);
    // The xrecord was closed each time: it opens for write again.
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, xrecordId, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

TEST_F(DictionaryVar, VariablesAreFoundMadeOrRefused)
{
    setVar(L"SORTENTS", L"127");
    const KtDbObjectId plainId = enter(varDictId(), L"PLAIN", new KtDbDictionary);

    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(KtDbDictionaryVarImp::getVariableDictionary(db.get(), dict, KtDb::kForRead, false),
              Tavo::eOk);
    KtDbDictionaryVar *dv = nullptr;
    // The variable was stored as SORTENTS and is asked for in lower case: keys are matched without
    // regard to case.
    ASSERT_EQ(
            KtDbDictionaryVarImp::getDictVarFromDict(dict, L"sortents", dv, KtDb::kForRead, false),
            Tavo::eOk);
    EXPECT_EQ(dictVarText(*dv), L"127");
    EXPECT_EQ(dv->close(), Tavo::eOk);

    for (bool create : {false, true}) {
        // Reset in each round so that the null check cannot pass on a result left from the round
        // before.
        dv = reinterpret_cast<KtDbDictionaryVar *>(0x1);
        EXPECT_EQ(KtDbDictionaryVarImp::getDictVarFromDict(dict, L"PLAIN", dv, KtDb::kForWrite,
                                                           create),
                  Tavo::eNotThatKindOfClass);
        EXPECT_EQ(dv, nullptr);
    }
    // Creation was requested in the second round, yet the entry of another class was not replaced.
    EXPECT_EQ(entry(varDictId(), L"PLAIN"), plainId);
    EXPECT_EQ(KtDbDictionaryVarImp::getDictVarFromDict(dict, L"NEW", dv, KtDb::kForWrite, false),
              Tavo::eKeyNotFound);

    // A dictionary open for read is upgraded for the store and handed back for read.
    ASSERT_EQ(KtDbDictionaryVarImp::getDictVarFromDict(dict, L"NEW", dv, KtDb::kForWrite, true),
              Tavo::eOk);
    EXPECT_TRUE(dv->isWriteEnabled());
    EXPECT_FALSE(dict->isWriteEnabled());
    EXPECT_EQ(dv->close(), Tavo::eOk);
    EXPECT_EQ(dict->close(), Tavo::eOk);
    // A variable just made holds the empty text. It is looked up after both the variable and the
    // dictionary were closed, so nothing from this test holds them open.
    EXPECT_EQ(var(L"NEW"), L"");
}

TEST_F(DictionaryVar, ScaleNamesBecomeCopiesOfTheCollectionsScales)
{
    // The database has no scale collection yet, which gives null just as an unknown name does
    // below.
    EXPECT_EQ(convertToAnnotationScale(L"1:2", db.get()), nullptr);

    PvDbDictVarScales *scales = installScales();
    scales->add(L"1:2");
    EXPECT_EQ(convertToAnnotationScale(L"1:5", db.get()), nullptr);

    KtDbAnnotationScale *scale = convertToAnnotationScale(L"1:2", db.get());
    ASSERT_NE(scale, nullptr);
    // The result is a separate object from the one in the collection, so the delete at the end of
    // the test leaves the collection's scale alone.
    EXPECT_NE(scale, scales->scales[L"1:2"]);
    KtString name;
    EXPECT_EQ(scale->getName(name), Tavo::eOk);
    EXPECT_STREQ(name.kwszPtr(), L"1:2");
    delete scale;
}
