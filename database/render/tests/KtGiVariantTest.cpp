// Graphics variants: readers by kind, owned colours, tables of named variants, copies and
// equivalence.
#include "KtGiVariant.h"

#include "KtDbPredefinedClasses.h"
#include "KtGiImpVariant.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Variants are runtime objects: desc, cast, clone and create in the tests below depend on
// registered classes, so the fixture prepares the runtime before each test.
class KtGiVariantTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs once per test in the same process, so the system is started only when its
        // global module does not exist yet.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }
};

// The name of the element at index, freed after reading; "<null>" when none came back.
std::wstring variantNameAt(const KtGiVariant &table, int index)
{
    // The pointer starts as null because a failed getElemAt leaves it alone, which is how an index
    // past the end becomes "<null>".
    wchar_t *name = nullptr;
    (void)table.getElemAt(index, name);
    // The text is copied before the buffer is released; the string returned must not refer to
    // freed memory.
    std::wstring result = name ? name : L"<null>";
    void *buffer = name;
    ktutDelBuffer(buffer);
    return result;
}

// Every call builds a fresh, equal colour, so tests can use it as the expected value after
// changing their own copy. It carries names as well as components, so a copy that dropped the
// names would compare unequal.
KtCmColor variantNamedColor()
{
    KtCmColor color;
    (void)color.setRGB(10, 20, 30);
    (void)color.setNames(L"Sea", L"Book");
    return color;
}

} // namespace

// Each reader answers only its own kind; the narrow readers cut the 32-bit integer.
TEST_F(KtGiVariantTest, ReadersAnswerTheirKindAndDefaultsOtherwise)
{
    // One row holds a variant, its kind and the expected answer of each reader. The narrow answers
    // are kept as int or unsigned, so a failure prints numbers and not characters.
    struct Case
    {
        const char *name;
        KtGiVariant value;
        KtGiVariant::VariantType type;
        bool asBoolean;
        int asInt;
        double asDouble;
        int asChar;
        unsigned asUchar;
        int asShort;
        unsigned asUshort;
        unsigned asUint;
        long asLong;
        unsigned long asUlong;
    };

    // 300 is 0x12C, so the 8-bit readers keep 0x2C, which is 44, while 16 bits hold it whole. For
    // 0x18000 the low byte is 0 and the low 16 bits are 0x8000, which reads as -32768 when signed.
    // For -1, asUlong expects 4294967295: where long has 64 bits, the value is widened from its
    // unsigned 32-bit form and not sign-extended.
    const Case cases[] = {
            {"empty", KtGiVariant(), KtGiVariant::kUndefined, false, 0, 0.0, 0, 0, 0, 0, 0, 0, 0},
            {"int 5", KtGiVariant(5), KtGiVariant::kInt, false, 5, 0.0, 5, 5, 5, 5, 5, 5, 5},
            {"int 300", KtGiVariant(300), KtGiVariant::kInt, false, 300, 0.0, 44, 44, 300, 300, 300,
             300, 300},
            {"int -1", KtGiVariant(-1), KtGiVariant::kInt, false, -1, 0.0, -1, 255, -1, 65535,
             4294967295u, -1, 4294967295ul},
            {"int 0x18000", KtGiVariant(0x18000), KtGiVariant::kInt, false, 0x18000, 0.0, 0, 0,
             -32768, 0x8000, 0x18000, 0x18000, 0x18000},
            {"double 2.5", KtGiVariant(2.5), KtGiVariant::kDouble, false, 0, 2.5, 0, 0, 0, 0, 0, 0,
             0},
            {"bool true", KtGiVariant(true), KtGiVariant::kBoolean, true, 0, 0.0, 0, 0, 0, 0, 0, 0,
             0},
            {"string", KtGiVariant(L"7"), KtGiVariant::kString, false, 0, 0.0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGiVariant &v = c.value;
        EXPECT_EQ(v.type(), c.type);
        EXPECT_EQ(v.asBoolean(), c.asBoolean);
        EXPECT_EQ(v.asInt(), c.asInt);
        // The enum reader has no column of its own because it must give the same integer as asInt.
        EXPECT_EQ(v.asEnum(), c.asInt);
        EXPECT_DOUBLE_EQ(v.asDouble(), c.asDouble);
        EXPECT_FLOAT_EQ(v.asFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(static_cast<int>(v.asChar()), c.asChar);
        EXPECT_EQ(static_cast<unsigned>(v.asUchar()), c.asUchar);
        EXPECT_EQ(static_cast<int>(v.asShort()), c.asShort);
        EXPECT_EQ(static_cast<unsigned>(v.asUshort()), c.asUshort);
        EXPECT_EQ(v.asUint(), c.asUint);
        EXPECT_EQ(v.asLong(), c.asLong);
        EXPECT_EQ(v.asUlong(), c.asUlong);
        // None of the rows is a table, so the element functions have to answer zero and null
        // instead of failing.
        EXPECT_EQ(v.getElemCount(), 0);
        EXPECT_EQ(v.getElem(L"a"), nullptr);
    }
    EXPECT_EQ(std::wstring(KtGiVariant(L"7").asString().kwszPtr()), L"7");
    // Readers do not convert between kinds: the integer 7 gives no text here, just as the string
    // "7" gave the integer 0 in the table above.
    EXPECT_EQ(std::wstring(KtGiVariant(7).asString().kwszPtr()), L"");
    // A null pointer still makes a string variant and not an undefined one.
    EXPECT_EQ(KtGiVariant(static_cast<const wchar_t *>(nullptr)).type(), KtGiVariant::kString);
}

// A colour keeps its names, is its own copy, and goes when the variant changes kind.
TEST_F(KtGiVariantTest, ColourIsOwnedWithItsNames)
{
    KtCmColor color = variantNamedColor();
    KtGiVariant v(color);
    (void)color.setRGB(1, 1, 1);
    ASSERT_EQ(v.type(), KtGiVariant::kColor);
    const KtCmColor back = v.asColor();
    // The local colour was overwritten with 1, 1, 1 after the variant was built, so equality with
    // a fresh colour shows that the variant holds its own copy.
    EXPECT_EQ(back, variantNamedColor());
    EXPECT_EQ(back.red(), 10);
    EXPECT_STREQ(back.colorName(), L"Sea");
    EXPECT_STREQ(back.bookName(), L"Book");
    // Asking another kind for a colour gives a default constructed one.
    EXPECT_EQ(KtGiVariant(3).asColor(), KtCmColor());

    // A colour read from the variant itself survives its own replacement.
    v.set(v.asColor());
    EXPECT_EQ(v.asColor(), variantNamedColor());
    v.set(L"text"); // releases the container; the leak checker sees a missed release
    EXPECT_EQ(v.type(), KtGiVariant::kString);
    EXPECT_EQ(v.asColor(), KtCmColor());
}

TEST_F(KtGiVariantTest, SetElemTurnsAnyVariantIntoATableKeyedCaseSensitively)
{
    KtGiVariant v(L"discarded");
    // The first setElem drops the string and makes the variant a table; no separate call is needed
    // to create one.
    v.setElem(L"a", KtGiVariant(1));
    EXPECT_EQ(v.type(), KtGiVariant::kTable);
    EXPECT_EQ(v.getElemCount(), 1);
    EXPECT_EQ(v.asString().length(), 0);

    // The address is kept to show that storing under an existing name reuses the element. Its kind
    // may change, here from integer to double, while pointers to it stay valid.
    KtGiVariant *first = v.getElem(L"a");
    ASSERT_NE(first, nullptr);
    v.setElem(L"a", KtGiVariant(2.5)); // assigned into the same element
    EXPECT_EQ(v.getElemCount(), 1);
    EXPECT_EQ(v.getElem(L"a"), first);
    EXPECT_DOUBLE_EQ(first->asDouble(), 2.5);

    v.setElem(L"A", KtGiVariant(true));
    EXPECT_EQ(v.getElemCount(), 2);
    EXPECT_TRUE(v.getElem(L"A")->asBoolean());
    EXPECT_EQ(v.getElem(L"b"), nullptr);

    // A null or empty name is refused without changing the kind.
    KtGiVariant plain(4);
    plain.setElem(nullptr, KtGiVariant(1));
    plain.setElem(L"", KtGiVariant(1));
    EXPECT_EQ(plain.type(), KtGiVariant::kInt);

    v.deleteElem(L"a");
    // Removing a name that is not there changes nothing and raises no error.
    v.deleteElem(L"missing");
    v.deleteElem(L"A");
    // Removing the last element leaves an empty table; the variant does not fall back to
    // kUndefined.
    EXPECT_EQ(v.type(), KtGiVariant::kTable);
    EXPECT_EQ(v.getElemCount(), 0);
}

TEST_F(KtGiVariantTest, ElementAccessAnswersItsStatuses)
{
    KtGiVariant table;
    table.setElem(L"a", KtGiVariant(7));

    wchar_t *name = nullptr;
    // The result points at the element inside the table, as the comparison with getElem shows,
    // while the name comes back in a buffer that the caller must release with ktutDelBuffer.
    KtGiVariant *elem = table.getElemAt(0, name);
    ASSERT_NE(elem, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, L"a");
    EXPECT_EQ(elem, table.getElem(L"a"));
    void *buffer = name;
    ktutDelBuffer(buffer);

    // This is a local array and not an allocated buffer. A failed getElemAt must leave the
    // caller's pointer as it was, and the check compares addresses, so replacing it with an equal
    // text would fail too.
    wchar_t untouched[] = L"keep";
    name = untouched;
    EXPECT_EQ(table.getElemAt(1, name), nullptr);
    EXPECT_EQ(table.getElemAt(-1, name), nullptr);
    EXPECT_EQ(name, untouched);

    struct Case
    {
        const char *name;
        const KtGiVariant *variant;
        int index;
        Tavo::ErrorStatus status;
    };

    const KtGiVariant notATable(3);
    // The table has one element, so 0 is the only valid index and 1 is already out of range. A
    // variant that is no table answers eNotApplicable even for index 0, so the kind is reported
    // ahead of the range.
    const Case cases[] = {
            {"first", &table, 0, Tavo::eOk},
            {"one past", &table, 1, Tavo::eOutOfRange},
            {"two past", &table, 2, Tavo::eOutOfRange},
            {"negative", &table, -1, Tavo::eOutOfRange},
            {"no table", &notATable, 0, Tavo::eNotApplicable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The output starts as a string, so reading 7 from it shows that the call replaced its
        // kind as well as its value.
        KtGiVariant out(L"old");
        wchar_t *got = nullptr;
        EXPECT_EQ(c.variant->getElemAt(c.index, got, out), c.status);
        if (c.status == Tavo::eOk) {
            EXPECT_EQ(out.asInt(), 7);
            EXPECT_STREQ(got, L"a");
        }
        void *gotBuffer = got;
        ktutDelBuffer(gotBuffer);
    }

    KtGiVariant out;
    EXPECT_EQ(table.getElem(L"a", out), Tavo::eOk);
    EXPECT_EQ(out.asInt(), 7);
    EXPECT_EQ(table.getElem(L"b", out), Tavo::eKeyNotFound);
    EXPECT_EQ(notATable.getElem(L"a", out), Tavo::eNotApplicable);
    // The two failed calls above leave the output alone, so it still holds the 7 from the
    // successful one.
    EXPECT_EQ(out.asInt(), 7);
}

TEST_F(KtGiVariantTest, CopiesAreDeepAndAnEmptyTableCopiesAsUndefined)
{
    KtGiVariant source;
    source.setElem(L"a", KtGiVariant(1));
    KtGiVariant inner;
    inner.setElem(L"x", KtGiVariant(variantNamedColor()));
    source.setElem(L"b", inner);

    KtGiVariant copy(source);
    ASSERT_EQ(copy.getElemCount(), 2);
    // The nested tables sit at different addresses, so the copy did not just take over the
    // pointer.
    EXPECT_NE(copy.getElem(L"b"), source.getElem(L"b"));
    EXPECT_EQ(copy.getElem(L"b")->getElem(L"x")->asColor(), variantNamedColor());
    // The copy is changed at both levels, by a removal at the top and an insertion in the nested
    // table. The source must keep its counts of 2 and 1.
    copy.deleteElem(L"a");
    copy.getElem(L"b")->setElem(L"y", KtGiVariant(2));
    EXPECT_EQ(source.getElemCount(), 2);
    EXPECT_EQ(source.getElem(L"b")->getElemCount(), 1);

    // An empty table is made by adding an element and removing it again, which leaves the kTable
    // kind in place.
    KtGiVariant emptyTable;
    emptyTable.setElem(L"a", KtGiVariant(1));
    emptyTable.deleteElem(L"a");
    ASSERT_EQ(emptyTable.type(), KtGiVariant::kTable);
    // The target starts as an integer, so kUndefined afterwards can only be the result of the
    // assignment.
    KtGiVariant target(5);
    target = emptyTable;
    EXPECT_EQ(target.type(), KtGiVariant::kUndefined);
    EXPECT_EQ(KtGiVariant(emptyTable).type(), KtGiVariant::kUndefined);

    // Assigning a variant its own element: the element is read before the table goes.
    KtGiVariant outer;
    outer.setElem(L"in", inner);
    outer = *outer.getElem(L"in");
    ASSERT_EQ(outer.getElemCount(), 1);
    // The count was 1 before the assignment as well, so finding "x" is what proves that the inner
    // table took the place of the outer one.
    EXPECT_EQ(outer.getElem(L"x")->asColor(), variantNamedColor());
    // Assigning a variant to itself must not release the table before it is read.
    outer = outer;
    EXPECT_EQ(outer.getElemCount(), 1);
}

// Removing an element leaves a free slot in the dictionary: position still counts the elements
// that are there, and a new element goes after the others, so a copy keeps them all in order.
TEST_F(KtGiVariantTest, PositionsSkipRemovedElementsAndKeepInsertionOrder)
{
    KtGiVariant table;
    table.setElem(L"a", KtGiVariant(1));
    table.setElem(L"b", KtGiVariant(2));
    table.setElem(L"c", KtGiVariant(3));
    table.deleteElem(L"a");
    // This copy is taken while the slot of "a" is free. A copy loop that took slot numbers for
    // positions would stop after two slots and lose "c".
    const KtGiVariant afterRemoval(table);
    ASSERT_EQ(afterRemoval.getElemCount(), 2);
    EXPECT_EQ(afterRemoval.getElem(L"c")->asInt(), 3);
    EXPECT_EQ(variantNameAt(table, 0), L"b");
    // The new element must not land in the slot freed by "a", or it would come first. The expected
    // order is b, c, d at positions 0, 1 and 2.
    table.setElem(L"d", KtGiVariant(4));

    ASSERT_EQ(table.getElemCount(), 3);
    EXPECT_EQ(variantNameAt(table, 0), L"b");
    EXPECT_EQ(variantNameAt(table, 1), L"c");
    EXPECT_EQ(variantNameAt(table, 2), L"d");
    // Position 3 equals the count and is past the end, so no name comes back.
    EXPECT_EQ(variantNameAt(table, 3), L"<null>");

    const KtGiVariant copy(table);
    ASSERT_EQ(copy.getElemCount(), 3);
    EXPECT_EQ(variantNameAt(copy, 0), L"b");
    EXPECT_EQ(copy.getElem(L"d")->asInt(), 4);
}

// A tag stored without a value reads as nothing of any kind, and a table tag as an empty table
// that still takes elements.
TEST_F(KtGiVariantTest, ATagWithoutAValueReadsAsEmpty)
{
    KtGiImpVariant imp;
    imp.set(L"gone");
    // setType changes only the tag. The string does not become a table, so the object now claims a
    // kind for which it holds no value.
    imp.setType(KtGiVariant::kTable);
    EXPECT_EQ(imp.type(), KtGiVariant::kTable);
    EXPECT_EQ(imp.getElemCount(), 0);
    wchar_t *name = nullptr;
    KtGiVariant out;
    // The status differs from the eOutOfRange that a real table gives for a bad index, so a caller
    // can tell a table that does not exist from one that is too short.
    EXPECT_EQ(imp.getElemAt(0, name, out), Tavo::eNullObjectPointer);
    EXPECT_EQ(imp.getElem(L"a"), nullptr);
    // The first insertion creates the table that the tag promised.
    imp.setElem(L"a", KtGiVariant(1));
    EXPECT_EQ(imp.getElemCount(), 1);

    // The object still holds a table when the loop starts, and each pass only moves the tag. No
    // reader may bring up a value left from an earlier kind.
    for (KtGiVariant::VariantType type :
         {KtGiVariant::kColor, KtGiVariant::kString, KtGiVariant::kInt}) {
        SCOPED_TRACE(static_cast<int>(type));
        imp.setType(type);
        EXPECT_EQ(imp.type(), type);
        EXPECT_EQ(imp.asColor(), KtCmColor());
        EXPECT_EQ(imp.asString().length(), 0);
        EXPECT_EQ(imp.asInt(), 0);
        KtGiImpVariant copy;
        // The destination comes first and the source second. Copying must cope with a tag that has
        // no value, and the copy must then compare as equivalent.
        KtGiImpVariant::copyVariant(copy, imp);
        EXPECT_TRUE(copy.isEquivalent(imp));
    }
}

TEST_F(KtGiVariantTest, EquivalenceComparesKindValueAndOnlyTheFirstTableElement)
{
    // Elements are added in the order listed, which matters here because the comparison depends on
    // which element is first.
    auto table = [](std::initializer_list<std::pair<const wchar_t *, int>> items) {
        KtGiVariant v;
        for (const auto &item : items)
            v.setElem(item.first, KtGiVariant(item.second));
        return v;
    };

    // The components stay the same and only the colour name changes, so a comparison of the RGB
    // values alone would wrongly find the two colours equal.
    KtCmColor other = variantNamedColor();
    (void)other.setNames(L"Sky", L"Book");

    struct Case
    {
        const char *name;
        KtGiVariant a;
        KtGiVariant b;
        bool equivalent;
    };

    // Kinds are compared before values, so 1 and 1.0 differ. Doubles get no tolerance: 0.1 + 0.2
    // is slightly more than 0.3. In the "first element only" row both counts are 2 and "a"
    // matches, so the answer is true although "b" holds 2 on one side and 3 on the other.
    const Case cases[] = {
            {"empty", KtGiVariant(), KtGiVariant(), true},
            {"int and double", KtGiVariant(1), KtGiVariant(1.0), false},
            {"ints", KtGiVariant(3), KtGiVariant(3), true},
            {"doubles exactly", KtGiVariant(0.1 + 0.2), KtGiVariant(0.3), false},
            {"not a number", KtGiVariant(std::nan("")), KtGiVariant(1.0), false},
            {"bools", KtGiVariant(true), KtGiVariant(false), false},
            {"strings by case", KtGiVariant(L"a"), KtGiVariant(L"A"), false},
            {"colours", KtGiVariant(variantNamedColor()), KtGiVariant(variantNamedColor()), true},
            {"colour names", KtGiVariant(variantNamedColor()), KtGiVariant(other), false},
            {"first element only", table({{L"a", 1}, {L"b", 2}}), table({{L"a", 1}, {L"b", 3}}),
             true},
            {"first name missing", table({{L"a", 1}}), table({{L"b", 1}}), false},
            {"counts differ", table({{L"a", 1}}), table({{L"a", 1}, {L"b", 1}}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KtGiVariant::isEquivalent(&c.a, &c.b), c.equivalent);
        // The operator must give the same answer as the static function that takes pointers.
        EXPECT_EQ(c.a == c.b, c.equivalent);
    }

    KtGiVariant emptied = table({{L"a", 1}});
    emptied.deleteElem(L"a");
    EXPECT_FALSE(emptied == emptied); // two tables without elements are not equivalent
    // A null pointer is a valid argument and is equivalent to nothing here, so the call answers
    // false without reading through it.
    EXPECT_FALSE(KtGiVariant::isEquivalent(&emptied, nullptr));
}

TEST_F(KtGiVariantTest, CopyFromChecksTheObjectAndCloneCopiesDeeply)
{
    KtGiVariant v(5);
    EXPECT_EQ(v.copyFrom(nullptr), Tavo::eInvalidInput);
    // The container is a runtime object but not a variant, so this reaches the class check and not
    // the null check.
    KtGiVariantColorContainer container;
    EXPECT_EQ(v.copyFrom(&container), Tavo::eWrongObjectType);
    // Neither refused copy may touch the target, which still holds its 5.
    EXPECT_EQ(v.asInt(), 5);

    KtGiVariant table;
    table.setElem(L"n", KtGiVariant(L"text"));
    EXPECT_EQ(v.copyFrom(&table), Tavo::eOk);
    EXPECT_EQ(std::wstring(v.getElem(L"n")->asString().kwszPtr()), L"text");

    // The caller owns the clone, which comes back as a base pointer. The cast result below only
    // borrows it.
    std::unique_ptr<KtRxObject> clone(table.clone());
    const KtGiVariant *copy = KtGiVariant::cast(clone.get());
    ASSERT_NE(copy, nullptr);
    // Different addresses show that the element itself was copied.
    EXPECT_NE(copy->getElem(L"n"), table.getElem(L"n"));
    EXPECT_TRUE(*copy == table);
}

TEST_F(KtGiVariantTest, RuntimeClassesAreRegisteredWithFactories)
{
    struct Case
    {
        const char *label;
        const wchar_t *name;
        KtRxClass *cls;
    };

    // The variant is registered under a name with another prefix than its C++ type, while the
    // colour holder uses its C++ name unchanged.
    const Case cases[] = {
            {"variant", L"AcGiVariant", KtGiVariant::desc()},
            {"colour holder", L"KtGiVariantColorContainer", KtGiVariantColorContainer::desc()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(c.cls, nullptr);
        EXPECT_EQ(ktrxFindClass(c.name), c.cls);
        EXPECT_TRUE(c.cls->isDerivedFrom(KtRxObject::desc()));
        // The factory returns a new object that the caller must delete. Comparing its isA with the
        // class catches a factory that builds the wrong type.
        std::unique_ptr<KtRxObject> made(c.cls->create());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->isA(), c.cls);
    }
    std::unique_ptr<KtRxObject> made(KtGiVariant::desc()->create());
    EXPECT_EQ(KtGiVariant::cast(made.get())->type(), KtGiVariant::kUndefined);
}

// Deleting a table deletes its nested tables and colours (the leak checker would report them).
TEST_F(KtGiVariantTest, NestedTablesGoWithTheirOwner)
{
    auto *root = new KtGiVariant();
    // The starting level is an undefined variant, and it ends up as the innermost "deeper"
    // element.
    KtGiVariant level;
    for (int depth = 0; depth < 8; ++depth) {
        KtGiVariant next;
        next.setElem(L"colour", KtGiVariant(variantNamedColor()));
        next.setElem(L"deeper", level);
        // The assignment copies the whole tree built so far, and next is destroyed at the end of
        // each pass, so the temporary copies put the release of nested values to the test as well.
        level = next;
    }
    root->setElem(L"top", level);
    const KtGiVariant *walk = root->getElem(L"top");
    int depth = 0;
    // Each of the 8 passes added one "deeper" element, so the walk takes 8 steps from "top". It
    // ends at the undefined variant, where getElem answers null.
    while (walk && walk->getElem(L"deeper")) {
        walk = walk->getElem(L"deeper");
        ++depth;
    }
    EXPECT_EQ(depth, 8);
    // The root is allocated with new so that the whole tree is released at this one point.
    delete root;
}
