/*
 * Checks layer filters from the text of an expression through matching layers to storage in a
 * drawing. An expression is parsed into an OR of AND lists, and a nested group also asks its
 * parent filter before it passes a layer. Whole trees go through the manager: getFilters hands out
 * the root and the current filter, and setFilters takes the root over and writes the tree under
 * the layer table's extension dictionary. Deletions are counted in one global, which a test has to
 * zero before it counts. Class registration is global to the process, so fresh registration is
 * tried only in child processes.
 */
#include "KtLyLayerFilter.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFunctions.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbXrecord.h"
#include "KtLyLayerFilterExprImp.h"
#include "KtLyLayerFilterImp.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvDbFolderTestSupport.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

// The normal form of text as lists of property names, or "error".
std::string normalForm(const wchar_t *text)
{
    // The caller owns the AND lists put in here and deletes each one after printing it.
    KtArray<KtLyAndExpr *> out;
    // A failed parse must also leave the array empty. If it does not, the different text makes the
    // comparison in the test fail.
    if (parseFilterExpression(KtString(text), out) != Tavo::eOk)
        return out.length() == 0 ? "error" : "error with leftovers";
    std::string form;
    for (int i = 0; i < out.length(); ++i) {
        form += "[";
        const KtArray<KtLyRelExpr *> &relations = out[i]->getRelExprs();
        for (int r = 0; r < relations.length(); ++r) {
            if (r)
                form += ",";
            // The cast narrows each character to a byte, which is enough for the plain ASCII texts
            // used here.
            for (const wchar_t *c = relations[r]->getVariable(); *c; ++c)
                form += static_cast<char>(*c);
            form += "=";
            for (const wchar_t *c = relations[r]->getConstant(); *c; ++c)
                form += static_cast<char>(*c);
        }
        form += "]";
        delete out[i];
    }
    return form;
}

// Shared by all CountedFilter objects in the process and not reset by itself.
int g_filtersDeleted = 0;

class CountedFilter : public KtLyLayerFilter
{
public:
    // Counts deletion through a base class pointer as well, which is how the owning parent gets
    // rid of its filters.
    ~CountedFilter() override { ++g_filtersDeleted; }
};

class LayerFilterTest : public PvDbFolderDatabaseTest<PvDbTestHost>
{
protected:
    // The edit runs before the layer joins the table, so the layer is complete when it is added.
    // Once added it is closed and not deleted.
    KtDbObjectId addLayer(const wchar_t *name,
                          const std::function<void(KtDbLayerTableRecord &)> &edit = nullptr)
    {
        KtDbLayerTable *table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *layer = new KtDbLayerTableRecord;
        (void)layer->setName(name);
        // With the default argument the function is empty, and calling it would throw.
        if (edit)
            edit(*layer);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, layer), Tavo::eOk);
        (void)layer->close();
        (void)table->close();
        return id;
    }

    // The filter works on an open record, so the layer is opened for read just for the question
    // and closed again.
    bool passes(const KtLyLayerFilter &filter, KtDbObjectId layer)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, layer, KtDb::kForRead), Tavo::eOk);
        const bool answer = filter.filter(KtDbLayerTableRecord::cast(object));
        (void)object->close();
        return answer;
    }

    // The keys of the layer table's extension dictionary.
    std::vector<std::wstring> tableKeys()
    {
        std::vector<std::wstring> keys;
        KtDbLayerTable *table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, KtDb::kForRead), Tavo::eOk);
        const KtDbObjectId extension = table->extensionDictionary();
        (void)table->close();
        KtDbObject *object = nullptr;
        // A missing extension dictionary and one that cannot be opened both give an empty list.
        // The tests use that to see that the dictionary has gone.
        if (extension.isNull()
            || ktdbOpenKtDbObject(object, extension, KtDb::kForRead) != Tavo::eOk)
            return keys;
        KtDbDictionaryIterator *it = KtDbDictionary::cast(object)->newIterator();
        for (; !it->done(); it->next())
            keys.push_back(it->name());
        delete it;
        (void)object->close();
        return keys;
    }
};

} // namespace

TEST(LayerFilterExpression, TextParsesIntoAnOrOfAnds)
{
    struct Case
    {
        const wchar_t *text;
        const char *form;
    };

    // AND binds tighter than OR, so the first text gives [A] and [B, C]. An AND of two groups is
    // multiplied out: (A OR B) AND (C OR D) gives 2 * 2 = 4 lists. Conjunctions may be in lower
    // case, blanks just inside the quotes are dropped, and a parenthesis inside quotes is an
    // ordinary character.
    const Case cases[] = {
            {L"NAME==\"A\" OR NAME==\"B\" AND NAME==\"C\"", "[NAME=A][NAME=B,NAME=C]"},
            {L"(NAME==\"A\" OR NAME==\"B\") AND (COLOR==\"C\" OR COLOR==\"D\")",
             "[NAME=A,COLOR=C][NAME=A,COLOR=D][NAME=B,COLOR=C][NAME=B,COLOR=D]"},
            {L"NAME==\"A\" and (NAME==\"B\" or NAME==\"C\")", "[NAME=A,NAME=B][NAME=A,NAME=C]"},
            {L"NAME==\"A\" OR(NAME==\"B\")", "[NAME=A][NAME=B]"},
            {L"NAME==\" A \"", "[NAME=A]"},
            {L"NAME==\"(x\" OR NAME==\")\"", "[NAME=(x][NAME=)]"},
            {L"NAME==\"A\" NAME==\"B\"", "error"},
            {L"NAME==\"A\" OR", "error"},
            {L"(NAME==\"A\"", "error"},
            {L"NAME==A", "error"},
            {L"NAME==\"A", "error"},
            {L"NAME==\"A\" XOR NAME==\"B\"", "error"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(normalForm(c.text), c.form) << std::string(c.form);
    // Nesting and crossed conjunctions from outside text are bounded.
    std::wstring deep(500, L'(');
    // The parentheses balance, so only the depth can be the reason for the error.
    deep += L"NAME==\"A\"" + std::wstring(500, L')');
    EXPECT_EQ(normalForm(deep.c_str()), "error");
    std::wstring wide;
    // Twenty factors with two choices each would multiply out to 2^20 = 1,048,576 lists.
    for (int i = 0; i < 20; ++i)
        wide += std::wstring(i ? L" AND " : L"") + L"(NAME==\"A\" OR NAME==\"B\")";
    EXPECT_EQ(normalForm(wide.c_str()), "error");
}

// Two layers that differ in name, line weight, colour and being off are put to each expression, so
// each case shows what a relation lets through and what it holds back.
TEST_F(LayerFilterTest, RelationsMatchTheLayerProperties)
{
    const KtDbObjectId thin = addLayer(L"Axis", [](KtDbLayerTableRecord &l) {
        l.setLineWeight(KtDb::kLnWt020);
        l.setIsOff(true);
    });
    const KtDbObjectId bold = addLayer(L"Beam", [](KtDbLayerTableRecord &l) {
        KtCmColor red;
        (void)red.setColorIndex(1);
        l.setColor(red);
    });

    struct Case
    {
        const wchar_t *expression;
        bool thin, bold;
    };

    // Line weights compare by value, so "0.2" matches 0.20. A comma separates alternatives and ~
    // negates a pattern. The lower-case name lets both layers through, so it is not taken for
    // NAME, which would match neither. In the mixed case Axis fails because it is off, and Beam
    // passes by its colour.
    const Case cases[] = {
            {L"LINEWEIGHT==\"0.20\"", true, false},
            {L"LINEWEIGHT==\"0.2\"", true, false},
            {L"LINEWEIGHT==\"0.25\"", false, false},
            {L"NAME==\"A*,B*\"", true, true},
            {L"NAME==\"~A*\"", false, true},
            {L"name==\"nothing\"", true, true},
            {L"COLOR==\"1,3\"", false, true},
            {L"OFF==\"TRUE\"", true, false},
            {L"NAME==\"A*\" AND OFF==\"False\" OR COLOR==\"1\"", false, true},
            {L"VPFROZEN==\"True\"", true, true},
            {L"TRANSPARENCY==\"0\"", true, true},
    };
    for (const Case &c : cases) {
        KtLyLayerFilter filter;
        ASSERT_EQ(filter.setFilterExpression(c.expression), Tavo::eOk);
        EXPECT_EQ(passes(filter, thin), c.thin);
        EXPECT_EQ(passes(filter, bold), c.bold);
    }
    // An unparsable expression keeps the one before.
    KtLyLayerFilter filter;
    ASSERT_EQ(filter.setFilterExpression(L"NAME==\"B*\""), Tavo::eOk);
    // The closing quote is missing. The refused text must not disturb the expression already set,
    // as the next two checks show.
    EXPECT_EQ(filter.setFilterExpression(L"NAME==\"A*"), Tavo::eInvalidInput);
    EXPECT_STREQ(filter.filterExpression(), L"NAME==\"B*\"");
    EXPECT_FALSE(passes(filter, thin));
    // A group under a property filter passes only listed layers its parent passes.
    auto *group = makeKtLyLayerGroup();
    // The filter owns the group from here on, so the test does not delete it.
    ASSERT_EQ(filter.addNested(group), Tavo::eOk);
    (void)group->addLayerId(thin);
    (void)group->addLayerId(bold);
    // Axis is on the group's list, but the parent asks for B* and refuses it.
    EXPECT_FALSE(passes(*group, thin));
    EXPECT_TRUE(passes(*group, bold));
}

TEST(LayerFilterNames, LongNamesAndSeparatorsAreRefused)
{
    KtLyLayerFilter filter;
    // 254 characters is the longest name accepted and 255 is refused, as is a comma.
    EXPECT_EQ(filter.setName(std::wstring(254, L'x').c_str()), Tavo::eOk);
    EXPECT_EQ(filter.setName(std::wstring(255, L'y').c_str()), Tavo::eInvalidInput);
    EXPECT_EQ(filter.setName(L"a,b"), Tavo::eInvalidInput);
    // Refused names leave the last good one in place.
    EXPECT_EQ(filter.name(), std::wstring(254, L'x'));
    // The comma list of older drawings becomes one relation for each pattern. They are joined by
    // OR inside parentheses, so that the result can be combined with AND.
    EXPECT_STREQ(splitLegacyFilter(KtString(L"A*,B"), KtString(L"NAME==")).kwszPtr(),
                 L"(NAME==\"A*\" OR NAME==\"B\")");
    // A lone * matches any name, so it sets no condition and gives an empty string.
    EXPECT_TRUE(splitLegacyFilter(KtString(L"*"), KtString(L"NAME==")).isEmpty());
}

TEST_F(LayerFilterTest, ParentsOwnTheirNestedFiltersAndTheManagerItsTree)
{
    g_filtersDeleted = 0;
    {
        // The parent is on the stack, and leaving the block deletes whatever is still nested under
        // it.
        KtLyLayerFilter parent;
        auto *kept = new CountedFilter;
        auto *taken = new CountedFilter;
        ASSERT_EQ(parent.addNested(kept), Tavo::eOk);
        ASSERT_EQ(parent.addNested(taken), Tavo::eOk);
        // The same filter added twice is accepted, but it must still be deleted only once, which
        // the count after the block confirms.
        ASSERT_EQ(parent.addNested(kept), Tavo::eOk) << "no duplicate test";
        ASSERT_EQ(parent.removeNested(taken), Tavo::eOk);
        EXPECT_EQ(taken->parent(), nullptr) << "the caller's now";
        delete taken;
        EXPECT_EQ(g_filtersDeleted, 1);

        // A filter cannot own itself, directly or through the filters below it.
        auto *child = new CountedFilter;
        ASSERT_EQ(kept->addNested(child), Tavo::eOk);
        // The three refusals cover a filter under itself, under its child and under its
        // grandchild. A loop would have each filter deleting the other.
        EXPECT_EQ(kept->addNested(kept), Tavo::eInvalidInput);
        EXPECT_EQ(child->addNested(kept), Tavo::eInvalidInput);
        EXPECT_EQ(child->addNested(&parent), Tavo::eInvalidInput);
        EXPECT_EQ(child->getNestedFilters().length(), 0);
        // Moved to another parent, the child leaves the one before.
        auto *other = new CountedFilter;
        ASSERT_EQ(parent.addNested(other), Tavo::eOk);
        ASSERT_EQ(other->addNested(child), Tavo::eOk);
        EXPECT_EQ(kept->getNestedFilters().length(), 0);
        EXPECT_EQ(child->parent(), other);
    }
    // The four are taken, kept, child and other. A higher count would mean a double deletion, a
    // lower one a leak.
    EXPECT_EQ(g_filtersDeleted, 4) << "each nested one once";

    KtLyLayerFilterManager *manager = ktlyGetLayerFilterManager(db);
    ASSERT_EQ(manager, ktlyGetLayerFilterManager(db));
    KtLyLayerFilter *root = nullptr, *current = nullptr;
    ASSERT_EQ(manager->getFilters(root, current), Tavo::eOk);
    // A drawing with no stored filters still gets a root with one built-in filter below it.
    ASSERT_EQ(root->getNestedFilters().length(), 1);
    EXPECT_STREQ(root->getNestedFilters()[0]->name(), L"All Used Layers");
    EXPECT_EQ(current, root);
    (void)root->addNested(new CountedFilter);
    g_filtersDeleted = 0;
    // Handing the manager its own root again must not delete that root. The counter was zeroed
    // just before, so a deletion here would show up in the count below.
    ASSERT_EQ(manager->setFilters(root, current), Tavo::eOk);
    KtLyLayerFilter *again = nullptr;
    ASSERT_EQ(manager->getFilters(again, current), Tavo::eOk);
    EXPECT_EQ(again, root);
    // A new tree replaces the manager's, which goes.
    ASSERT_EQ(manager->setFilters(new KtLyRootFilter, nullptr), Tavo::eOk);
    EXPECT_EQ(g_filtersDeleted, 1);
    EXPECT_EQ(manager->setFilters(nullptr, nullptr), Tavo::eInvalidInput);
}

// The tree saved is root, W below it and G below W, with G as the current filter. It is read back
// through a second manager object, which has no tree in memory and so must go to the drawing.
TEST_F(LayerFilterTest, TheTreeIsStoredUnderTheLayerTableAndLoadsBack)
{
    const KtDbObjectId walls = addLayer(L"Walls");
    KtLyLayerFilterManager *manager = ktlyGetLayerFilterManager(db);
    KtLyLayerFilter *root = nullptr, *current = nullptr;
    ASSERT_EQ(manager->getFilters(root, current), Tavo::eOk);
    auto *property = makeKtLyLayerFilter();
    (void)property->setName(L"W");
    (void)property->setFilterExpression(L"NAME==\"W*\"");
    auto *group = makeKtLyLayerGroup();
    (void)group->setName(L"G");
    (void)group->addLayerId(walls);
    (void)property->addNested(group);
    (void)root->addNested(property);
    ASSERT_EQ(manager->setFilters(root, group), Tavo::eOk);
    EXPECT_EQ(tableKeys(), std::vector<std::wstring>{L"ACLYDICTIONARY"});

    KtLyLayerFilterManagerImp fresh(db);
    KtLyLayerFilter *loaded = nullptr;
    ASSERT_EQ(fresh.getFilters(loaded, current), Tavo::eOk);
    // The built-in filter is first and the stored W second, hence index 1 below.
    ASSERT_EQ(loaded->getNestedFilters().length(), 2);
    const KtLyLayerFilter *w = loaded->getNestedFilters()[1];
    EXPECT_STREQ(w->name(), L"W");
    EXPECT_STREQ(w->filterExpression(), L"NAME==\"W*\"");
    ASSERT_EQ(w->getNestedFilters().length(), 1);
    const KtLyLayerFilter *g = w->getNestedFilters()[0];
    // The current filter must point into the newly loaded tree and not at the group that was
    // saved.
    EXPECT_EQ(current, g);
    ASSERT_TRUE(g->isIdFilter());
    // The cast is unchecked and relies on the isIdFilter assertion just before it.
    EXPECT_EQ(static_cast<const KtLyLayerGroup *>(g)->layerIds().length(), 1);
    EXPECT_TRUE(passes(*g, walls));
    // The test releases the tree it got from the second manager. The pointers w, g and current are
    // no longer valid after this.
    delete loaded;

    // Only the built-in filters: nothing stored, and the empty extension dictionary goes.
    auto *bare = new KtLyRootFilter;
    (void)bare->addNested(new KtLyInUseFilter);
    ASSERT_EQ(manager->setFilters(bare, bare), Tavo::eOk);
    EXPECT_TRUE(tableKeys().empty());
}

// Older drawings keep a flat list under ACAD_LAYERFILTERS, one xrecord for each filter. Asking the
// manager for its filters turns the entries into property filters with expressions, and the next
// save stores them in the newer form.
TEST_F(LayerFilterTest, FlatFiltersOfOlderDrawingsConvert)
{
    KtDbLayerTable *table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(table->createExtensionDictionary(), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, table->extensionDictionary(), KtDb::kForWrite), Tavo::eOk);
    auto *flat = new KtDbDictionary;
    KtDbObjectId id;
    ASSERT_EQ(KtDbDictionary::cast(object)->setAt(L"ACAD_LAYERFILTERS", flat, id), Tavo::eOk);
    // The new xrecord is put into the dictionary before it is filled. The chain is released as
    // soon as the xrecord has been set from it.
    const auto entry = [flat](const wchar_t *key, resbuf *chain) {
        auto *xrecord = new KtDbXrecord;
        KtDbObjectId entryId;
        ASSERT_EQ(flat->setAt(key, xrecord, entryId), Tavo::eOk);
        ASSERT_EQ(xrecord->setFromRbChain(*chain), Tavo::eOk);
        ktutRelRb(chain);
        (void)xrecord->close();
    };
    // The flags 0x5 have two bits set and give two conditions, on OFF and on FROZEN. The * and the
    // empty strings add none.
    entry(L"A",
          ktutBuildList(1, L"Off frozen", 1, L"*", 1, L"", 1, L"", 70, 0x5, 1, L"", 1, L"", 0));
    entry(L"B", ktutBuildList(1, L"Everything", 1, L"*", 1, L"", 1, L"", 70, 0, 1, L"", 1, L"", 0));
    // This entry breaks off after two strings and is skipped without failing the others.
    entry(L"C", ktutBuildList(1, L"Short", 1, L"*", 0));
    entry(L"D",
          ktutBuildList(1, L"Thin", 1, L"A*,B", 1, L"", 1, L"", 70, 0, 1, L"0.25 mm", 1, L"", 0));
    (void)flat->close();
    (void)object->close();
    (void)table->close();

    KtLyLayerFilter *root = nullptr, *current = nullptr;
    ASSERT_EQ(ktlyGetLayerFilterManager(db)->getFilters(root, current), Tavo::eOk);
    const KtArray<KtLyLayerFilter *> &nested = root->getNestedFilters();
    // The built-in filter comes first, followed by A, B and D.
    ASSERT_EQ(nested.length(), 4) << "the short entry gives none";
    EXPECT_STREQ(nested[1]->filterExpression(), L"OFF==\"False\" AND FROZEN==\"True\"");
    EXPECT_STREQ(nested[2]->filterExpression(), L"");
    // An entry without conditions has an empty expression and no expression tree, so code that
    // walks the tree must allow for null.
    EXPECT_EQ(nested[2]->filterExpressionTree(), nullptr);
    // The name list "A*,B" becomes an OR in parentheses, and "0.25 mm" loses its unit to fit the
    // LINEWEIGHT relation.
    EXPECT_STREQ(nested[3]->filterExpression(),
                 L"(NAME==\"A*\" OR NAME==\"B\") AND LINEWEIGHT==\"0.25\"");
    // Saving writes the tree and takes the flat list away.
    ASSERT_EQ(ktlyGetLayerFilterManager(db)->setFilters(root, current), Tavo::eOk);
    EXPECT_EQ(tableKeys(), std::vector<std::wstring>{L"ACLYDICTIONARY"});
    EXPECT_TRUE(ktlyUsesUsed(nested[0]));
    EXPECT_FALSE(ktlyUsesUsed(nested[1]));
}

namespace {
// Does nothing; the tests only compare its address with what the class holds.
void layerFilterTestAppName(const KtRxClass *, wchar_t *&, int) {}

// Registers the class of name afresh through rxInit with the callback and checks what the class
// then holds; true when it is the class the drawing stores filters of that kind under.
template <class Filter> bool layerFilterRegistersWithCallback(const wchar_t *name)
{
    // The class has to leave the dictionary first, since rxInit for a registered class returns it
    // unchanged. This alters the whole process, so the function is run only in a child process.
    auto *classes = KtRxDictionary::cast(ktrxSysRegistry()->at(L"ClassDictionary"));
    (void)classes->remove(name);
    KtRxClass *cls = Filter::rxInit(&layerFilterTestAppName);
    // The class returned, the one from desc and the one found by name must be the same object. If
    // they were not, a filter created by name from a drawing would not be of the class the code
    // tests for.
    if (!cls || cls != Filter::desc() || cls != ktrxFindClass(name)
        || cls->appNameCallbackPtr() != &layerFilterTestAppName
        || std::wcscmp(cls->name(), name) != 0 || std::wcscmp(cls->dxfName(), name) != 0
        || std::wcscmp(cls->appName(), L"") != 0 || cls->proxyFlags() != 0)
        return false;
    KtRxObject *made = cls->create();
    // The answer is worked out before the object is deleted. If create gave null, the answer is
    // false and the delete does nothing.
    const bool kind = made && made->isA() == cls;
    delete made;
    return kind;
}
} // namespace

TEST_F(LayerFilterTest, FiltersAndGroupsRegisterWithAnApplicationNameCallback)
{
    // Registered already at start-up: the classes stand as they were.
    KtRxClass *filterClass = KtLyLayerFilter::desc();
    KtRxClass *groupClass = KtLyLayerGroup::desc();
    ASSERT_NE(filterClass, nullptr);
    // A second registration returns the existing class and ignores the callback, which therefore
    // stays null.
    EXPECT_EQ(KtLyLayerFilter::rxInit(&layerFilterTestAppName), filterClass);
    EXPECT_EQ(KtLyLayerGroup::rxInit(&layerFilterTestAppName), groupClass);
    EXPECT_EQ(filterClass->appNameCallbackPtr(), nullptr);
    EXPECT_EQ(groupClass->appNameCallbackPtr(), nullptr);

    // Registered afresh, each in a process of its own whose class dictionary loses it first.
    EXPECT_EXIT(std::_Exit(layerFilterRegistersWithCallback<KtLyLayerFilter>(L"AcLyLayerFilter")
                                   ? 0
                                   : 1),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
            std::_Exit(layerFilterRegistersWithCallback<KtLyLayerGroup>(L"AcLyLayerGroup") ? 0 : 1),
            ::testing::ExitedWithCode(0), "");
}
