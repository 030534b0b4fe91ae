// The header's filer families and the references it hands to purge, wblock and audit filers.

#include "KtDbDatabase.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbDictionary.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbHeaderVarFiling.h"
#include "KtDbIdFiler.h"
#include "KtDbIdRefQueue.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbPurgeFiler.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using HdrRefsEntry = std::pair<KtDbObjectId, KtDb::ReferenceType>;

// A purge filer that keeps every reference handed to it.
class HdrRefsPurgeFiler : public KtDbPurgeFiler
{
public:
    HdrRefsPurgeFiler() : KtDbPurgeFiler(m_candidates, nullptr) {}

    Tavo::ErrorStatus addAReference(const KtDbObjectId &id, KtDb::ReferenceType type) override
    {
        refs.emplace_back(id, type);
        return Tavo::eOk;
    }

    long count(const KtDbObjectId &id) const
    {
        return std::count_if(refs.begin(), refs.end(),
                             [&](const HdrRefsEntry &entry) { return entry.first == id; });
    }

    std::vector<HdrRefsEntry> refs;

private:
    KtArray<KtDbObjectId> m_candidates;
};

// A wblock clone filer that keeps every reference handed to it.
class HdrRefsWblockFiler : public KtDbWblockCloneFiler
{
public:
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override
    {
        KtDbObjectId id;
        KtDb::ReferenceType type = KtDb::kSoftPointerRef;
        while (queue.dequeue(id, type) == Tavo::eOk)
            refs.emplace_back(id, type);
        return Tavo::eOk;
    }

    std::vector<HdrRefsEntry> refs;
};

class KtDbHeaderVarReferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        db = new KtDbDatabase(false, false);
        auto *nod = new KtDbDictionary;
        ASSERT_EQ(db->addKtDbObject(nodId, nod), Tavo::eOk);
        ASSERT_EQ(nod->close(), Tavo::eOk);
        header()._setnamedObjectsDictionary(nodId);
        auto *vports = new KtDbViewportTable;
        ASSERT_EQ(db->addKtDbObject(vportTableId, vports), Tavo::eOk);
        ASSERT_EQ(vports->close(), Tavo::eOk);
        header()._setviewportTable(vportTableId);
    }

    void TearDown() override { delete db; }

    KtDbHeaderVar &header() { return KtDbSystemInternals::getImpDatabase(db)->headerVar(); }

    // A new xrecord under key in the dictionary dictId.
    KtDbObjectId addEntry(const KtDbObjectId &dictId, const wchar_t *key, KtDbObject *object)
    {
        KtDbObject *opened = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(opened, dictId, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbDictionary::cast(opened)->setAt(key, object, id), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        EXPECT_EQ(opened->close(), Tavo::eOk);
        return id;
    }

    KtDbObjectId addDictionary(const wchar_t *key)
    {
        return addEntry(nodId, key, new KtDbDictionary);
    }

    KtDbObjectId addVport(const wchar_t *name)
    {
        KtDbObject *opened = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(opened, vportTableId, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbViewportTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbViewportTable::cast(opened)->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(opened->close(), Tavo::eOk);
        return id;
    }

    KtDbDatabase *db = nullptr;
    KtDbObjectId nodId;
    KtDbObjectId vportTableId;
};

} // namespace

TEST(KtDbHeaderVarFilerFamily, FileWblockPurgeAndTranslationFilersOnly)
{
    pvDwgTestStartRuntime();
    PvDwgFSplitStreamFiler file;
    KtDbWblockCloneFiler wblock;
    KtArray<KtDbObjectId> none;
    KtDbPurgeFiler purge(none, nullptr);
    KtDbCountFiler count({}, nullptr);
    KtDbXlateFilerImp xlate;
    KtDbDwgCopyFiler copy;
    KtDbDeepCloneFiler deepClone;
    KtDbNULLDwgFiler discard;
    KtDbOwnerFiler owner(discard);
    KtDbAuditFiler audit;
    const std::vector<std::pair<const KtDbDwgFiler *, bool>> cases = {
            {&file, true},   {&wblock, true}, {&purge, true},      {&count, true},
            {&xlate, true},  {&copy, false},  {&deepClone, false}, {&owner, false},
            {&audit, false}, {nullptr, false}};
    for (const auto &c : cases)
        EXPECT_EQ(ktdbHeaderFilerAccepted(c.first), c.second)
                << (c.first ? c.first->isA()->name() : L"null");
}

TEST_F(KtDbHeaderVarReferences, WblockGetsOnlyTheAcadApplication)
{
    HdrRefsWblockFiler wblock;
    ktdbHeaderAddFilerReferences(header(), &wblock);
    ASSERT_EQ(wblock.refs.size(), 1u);
    EXPECT_EQ(wblock.refs[0].second, KtDb::kHardPointerRef);

    // Other filer types get nothing.
    KtDbDwgCopyFiler copy;
    ktdbHeaderAddFilerReferences(header(), &copy);
}

TEST_F(KtDbHeaderVarReferences, PurgeGetsTheStandardMultilineStyleOnce)
{
    const KtDbObjectId mlDict = addDictionary(L"ACAD_MLINESTYLE");
    header()._setmlStyleDictionary(mlDict);
    const KtDbObjectId standard = addEntry(mlDict, L"Standard", new KtDbXrecord);
    const KtDbObjectId other = addEntry(mlDict, L"Other", new KtDbXrecord);

    ASSERT_EQ(header().setCmlstyleID(standard), Tavo::eOk);
    HdrRefsPurgeFiler current;
    ktdbHeaderAddFilerReferences(header(), &current);
    EXPECT_EQ(current.count(standard), 1);

    ASSERT_EQ(header().setCmlstyleID(other), Tavo::eOk);
    HdrRefsPurgeFiler another;
    ktdbHeaderAddFilerReferences(header(), &another);
    EXPECT_EQ(another.count(standard), 1);
    EXPECT_EQ(another.count(other), 1);
    for (const HdrRefsEntry &entry : another.refs)
        EXPECT_EQ(entry.second, KtDb::kHardPointerRef);
}

TEST_F(KtDbHeaderVarReferences, PurgeGetsViewStyleDictionariesOnlyWhenPresent)
{
    HdrRefsPurgeFiler without;
    ktdbHeaderAddFilerReferences(header(), &without);

    const KtDbObjectId detail = addDictionary(L"ACAD_DETAILVIEWSTYLE");
    const KtDbObjectId section = addDictionary(L"ACAD_SECTIONVIEWSTYLE");
    const KtDbObjectId scales = addDictionary(L"ACAD_SCALELIST");
    HdrRefsPurgeFiler with;
    ktdbHeaderAddFilerReferences(header(), &with);
    EXPECT_EQ(with.count(detail), 1);
    EXPECT_EQ(with.count(section), 1);
    EXPECT_EQ(with.count(scales), 1);
    EXPECT_EQ(with.refs.size(), without.refs.size() + 2) << "each dictionary as its own entry";
}

TEST_F(KtDbHeaderVarReferences, PurgeGetsEveryActiveViewport)
{
    const std::vector<KtDbObjectId> active = {addVport(L"*Active"), addVport(L"*Active"),
                                              addVport(L"*Active")};
    const KtDbObjectId other = addVport(L"Named");
    HdrRefsPurgeFiler purge;
    ktdbHeaderAddFilerReferences(header(), &purge);
    ASSERT_GE(purge.refs.size(), 3u);
    const std::vector<HdrRefsEntry> tail(purge.refs.end() - 3, purge.refs.end());
    for (size_t i = 0; i < active.size(); ++i)
        EXPECT_EQ(tail[i], HdrRefsEntry(active[i], KtDb::kHardPointerRef));
    EXPECT_EQ(purge.count(other), 0);
}
