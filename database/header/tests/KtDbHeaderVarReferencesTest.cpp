// The header's filer families and the references it hands to purge, wblock and audit filers.

#include "KtDbAnnotationScale.h"
#include "KtDbDatabase.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbDimStyleInfoAccess.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbHeaderVarFiling.h"
#include "KtDbIdFiler.h"
#include "KtDbIdRefQueue.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPurgeFiler.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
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

// The filer of a graph purge as dwgOut sees it: an owner filer of type 8 over a discarding
// filer that keeps the pointer references written through it.
class HdrRefsGraphFiler : public KtDbOwnerFiler
{
public:
    explicit HdrRefsGraphFiler(bool uses = true) : KtDbOwnerFiler(m_discard), m_uses(uses) {}

    int filerType() const override { return KtDb::kPurgeFiler; }

    bool usesReferences() const override { return m_uses; }

    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override
    {
        pointers.emplace_back(id, KtDb::kHardPointerRef);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override
    {
        pointers.emplace_back(id, KtDb::kSoftPointerRef);
        return Tavo::eOk;
    }

    std::vector<HdrRefsEntry> queued()
    {
        std::vector<HdrRefsEntry> out;
        KtDbObjectId id;
        KtDb::ReferenceType type = KtDb::kSoftPointerRef;
        while (referenceQueue().dequeue(id, type) == Tavo::eOk)
            out.emplace_back(id, type);
        return out;
    }

    std::vector<HdrRefsEntry> pointers;

private:
    KtDbNULLDwgFiler m_discard;
    bool m_uses;
};

// An audit filer that keeps the references handed to it.
class HdrRefsAuditFiler : public KtDbAuditFiler
{
public:
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override
    {
        EXPECT_EQ(queue.bufferType(), KtDbIdRefQueue::kSingleEntry);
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

    KtDbObjectId addObject()
    {
        KtDbObjectId id;
        auto *object = new KtDbXrecord;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // The nine tables (the viewport table is there already) and the named objects dictionary
    // in the order the record files them; the dimension block's ids and the current layer.
    std::vector<HdrRefsEntry> fillOwners()
    {
        KtDbHeaderVar &h = header();
        std::vector<KtDbObjectId> tables;
        for (int i = 0; i < 8; ++i)
            tables.push_back(addObject());
        h._setblockTable(tables[0]);
        h._setlayerTable(tables[1]);
        h._settextStyleTable(tables[2]);
        h._setlinetypeTable(tables[3]);
        h._setviewTable(tables[4]);
        h._setucsTable(tables[5]);
        h._setregAppTable(tables[6]);
        h._setdimStyleTable(tables[7]);
        std::vector<HdrRefsEntry> owners;
        for (const KtDbObjectId &id : {tables[0], tables[1], tables[2], tables[3], tables[4],
                                       tables[5], vportTableId, tables[6], tables[7], nodId})
            owners.emplace_back(id, KtDb::kHardOwnershipRef);
        return owners;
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

    // A refused filer gets nothing written, in either direction.
    KtDbHeaderVar header;
    EXPECT_EQ(header.pvdwgOut(&copy), Tavo::eInvalidInput);
    EXPECT_EQ(copy.tell(), 0);
    EXPECT_EQ(header.pvdwgIn(&deepClone), Tavo::eInvalidInput);
    EXPECT_EQ(header.pvdwgOut(&xlate), Tavo::eOk);
    EXPECT_GT(xlate.tell(), 0);
}

TEST_F(KtDbHeaderVarReferences, WblockGetsOnlyTheAcadApplication)
{
    KtDbObjectId appTableId;
    auto *apps = new KtDbRegAppTable;
    ASSERT_EQ(db->addKtDbObject(appTableId, apps), Tavo::eOk);
    header()._setregAppTable(appTableId);
    auto *acad = new KtDbRegAppTableRecord;
    ASSERT_EQ(acad->setName(L"ACAD"), Tavo::eOk);
    KtDbObjectId acadId;
    ASSERT_EQ(apps->add(acadId, acad), Tavo::eOk);
    ASSERT_EQ(acad->close(), Tavo::eOk);
    ASSERT_EQ(apps->close(), Tavo::eOk);
    (void)addDictionary(L"ACAD_SCALELIST");

    HdrRefsWblockFiler wblock;
    ktdbHeaderAddFilerReferences(header(), &wblock);
    EXPECT_EQ(wblock.refs, (std::vector<HdrRefsEntry>{{acadId, KtDb::kHardPointerRef}}));

    HdrRefsPurgeFiler purge;
    ktdbHeaderAddFilerReferences(header(), &purge);
    EXPECT_EQ(purge.count(acadId), 1);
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

TEST_F(KtDbHeaderVarReferences, PurgeGetsTheScaleOfTheCurrentAnnotationScale)
{
    const KtDbObjectId scaleObject =
            addEntry(addDictionary(L"ACAD_SCALELIST"), L"A0", new KtDbXrecord);
    HdrRefsPurgeFiler unset;
    ktdbHeaderAddFilerReferences(header(), &unset);
    EXPECT_EQ(unset.count(scaleObject), 0);

    KtDbAnnotationScale scale;
    scale.setScaleId(scaleObject);
    ASSERT_EQ(header().setCannoscale(&scale), Tavo::eOk);
    HdrRefsPurgeFiler purge;
    ktdbHeaderAddFilerReferences(header(), &purge);
    EXPECT_EQ(purge.count(scaleObject), 1);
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

TEST_F(KtDbHeaderVarReferences, DwgOutGivesOwnersToTheQueueAndDimensionIdsToTheFiler)
{
    const std::vector<HdrRefsEntry> owners = fillOwners();
    KtDbHeaderVar &h = header();
    const KtDbObjectId txsty = addObject(), ldrblk = addObject(), blk = addObject(),
                       blk1 = addObject(), blk2 = addObject(), ltype = addObject(),
                       ltex1 = addObject(), ltex2 = addObject();
    KtDbObjectId layer;
    auto *layerRecord = new KtDbLayerTableRecord;
    ASSERT_EQ(db->addKtDbObject(layer, layerRecord), Tavo::eOk);
    ASSERT_EQ(layerRecord->close(), Tavo::eOk);
    // Stored past the setters' class checks: only the ids matter here.
    auto &dim = const_cast<KtDbDimStyleInfo &>(h.dimstyleData());
    KtDbDimStyleInfoAccess::store(dim, &KtDbDimStyleInfo::setDimtxsty, KtDbHardPointerId(txsty));
    KtDbDimStyleInfoAccess::store(dim, &KtDbDimStyleInfo::setDimldrblk, KtDbHardPointerId(ldrblk));
    KtDbDimStyleInfoAccess::store(dim, &KtDbDimStyleInfo::setDimblk, KtDbHardPointerId(blk));
    KtDbDimStyleInfoAccess::store(dim, &KtDbDimStyleInfo::setDimblk1, KtDbHardPointerId(blk1));
    KtDbDimStyleInfoAccess::store(dim, &KtDbDimStyleInfo::setDimblk2, KtDbHardPointerId(blk2));
    KtDbDimStyleInfoAccess::store(dim, &KtDbDimStyleInfo::setDimltype, KtDbHardPointerId(ltype));
    KtDbDimStyleInfoAccess::store(dim, &KtDbDimStyleInfo::setDimltex1, KtDbHardPointerId(ltex1));
    KtDbDimStyleInfoAccess::store(dim, &KtDbDimStyleInfo::setDimltex2, KtDbHardPointerId(ltex2));
    ASSERT_EQ(h.setClayer(layer), Tavo::eOk);

    HdrRefsGraphFiler graph;
    EXPECT_EQ(h.dwgOut(&graph, nullptr), Tavo::eOk);
    EXPECT_EQ(graph.queued(), owners);
    const std::vector<HdrRefsEntry> dims = {
            {txsty, KtDb::kHardPointerRef}, {ldrblk, KtDb::kHardPointerRef},
            {blk, KtDb::kHardPointerRef},   {blk1, KtDb::kHardPointerRef},
            {blk2, KtDb::kHardPointerRef},  {ltype, KtDb::kHardPointerRef},
            {ltex1, KtDb::kHardPointerRef}, {ltex2, KtDb::kHardPointerRef}};
    std::vector<HdrRefsEntry> nonNull;
    for (const HdrRefsEntry &entry : graph.pointers)
        if (!entry.first.isNull())
            nonNull.push_back(entry);
    EXPECT_EQ(nonNull, dims) << "the current layer and the other pointers stay in the scratch";

    // A second run finds the same owners: nothing is left marked as seen.
    HdrRefsGraphFiler again;
    EXPECT_EQ(h.dwgOut(&again, nullptr), Tavo::eOk);
    EXPECT_EQ(again.queued(), owners);

    // A filer that uses no references gets none, but still the dimension block.
    HdrRefsGraphFiler without(false);
    EXPECT_EQ(h.dwgOut(&without, nullptr), Tavo::eOk);
    EXPECT_TRUE(without.queued().empty());
    EXPECT_EQ(without.pointers.size(), graph.pointers.size());
}

TEST_F(KtDbHeaderVarReferences, DwgOutForAuditHandsOwnersOneByOne)
{
    const std::vector<HdrRefsEntry> owners = fillOwners();
    HdrRefsAuditFiler audit;
    EXPECT_EQ(KtDbSystemInternals::getImpDatabase(db)->dwgOutForAudit(&audit), Tavo::eOk);
    EXPECT_EQ(audit.refs, owners);

    // An erased owner is filed as null and not handed over.
    KtDbObject *layers = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(layers, header().layerTable(), KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(layers->erase(), Tavo::eOk);
    ASSERT_EQ(layers->close(), Tavo::eOk);
    HdrRefsAuditFiler afterErase;
    EXPECT_EQ(header().dwgOutForAudit(&afterErase), Tavo::eOk);
    std::vector<HdrRefsEntry> expected = owners;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(afterErase.refs, expected);
}

TEST_F(KtDbHeaderVarReferences, PurgeKeepsWhatTheHeaderUses)
{
    KtDbObjectId layer;
    auto *layerRecord = new KtDbLayerTableRecord;
    ASSERT_EQ(db->addKtDbObject(layer, layerRecord), Tavo::eOk);
    ASSERT_EQ(layerRecord->close(), Tavo::eOk);
    ASSERT_EQ(header().setClayer(layer), Tavo::eOk);
    const KtDbObjectId scales = addDictionary(L"ACAD_SCALELIST");
    const KtDbObjectId active = addVport(L"*Active");
    const KtDbObjectId unused = addObject();

    KtArray<KtDbObjectId> candidates;
    for (const KtDbObjectId &id : {layer, scales, active, unused})
        candidates.append(id);
    EXPECT_EQ(db->purge(candidates), Tavo::eOk);
    ASSERT_EQ(candidates.length(), 1);
    EXPECT_EQ(candidates[0], unused);
}
