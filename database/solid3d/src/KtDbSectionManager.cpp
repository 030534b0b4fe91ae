// The section manager: the drawing's list of section objects, rebuilt by a scan before a DWG
// write, and its DWG and DXF layouts.

#include "KtDbSectionManager.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbIdArrayFiling.h"
#include "KtDbSection.h"
#include "KtDbSectionManagerImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <algorithm>

namespace {

constexpr const wchar_t *kSectionManagerSubclass = L"AcDbSectionManager";

KtRxObject *makeKtDbSectionManager()
{
    return new KtDbSectionManager;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbSectionManager, KtDbObject, L"AcDbSectionManager", L"AcDbObject", 26, 0,
                  0x400, makeKtDbSectionManager, L"SECTION_MANAGER", L"VuzoduDED Classes")

KtRxClass *KtDbSectionManager::rxInit(AppNameChangeFuncPtr callback)
{
    if (!callback)
        return rxInit();
    // A class kept and still registered is checked and answered as by the plain registration;
    // otherwise the class is made anew, so that the callback is not lost.
    if (gpDesc && ktrxFindClass(L"AcDbSectionManager"))
        return rxInit();
    return gpDesc = newKtRxClass(L"AcDbSectionManager", L"AcDbObject", 26, 0, 0x400,
                                 makeKtDbSectionManager, L"SECTION_MANAGER", L"VuzoduDED Classes",
                                 callback);
}

// ---- The facade -----------------------------------------------------------------------------

#define PV_SECTION_MANAGER_IMP                                                                     \
    static_cast<KtDbSectionManagerImp *>(                                                          \
            KtDbSystemInternals::getImpObject(const_cast<KtDbSectionManager *>(this)))

KtDbSectionManager::KtDbSectionManager() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbSectionManagerImp(this));
}

KtDbSectionManager::KtDbSectionManager(KtDbSystemInternals *)
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbSectionManager::~KtDbSectionManager() = default;

Tavo::ErrorStatus KtDbSectionManager::dwgInFields(KtDbDwgFiler *filer)
{
    return PV_SECTION_MANAGER_IMP->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbSectionManager::dwgOutFields(KtDbDwgFiler *filer) const
{
    return PV_SECTION_MANAGER_IMP->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbSectionManager::dxfInFields(KtDbDxfFiler *filer)
{
    return PV_SECTION_MANAGER_IMP->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbSectionManager::dxfOutFields(KtDbDxfFiler *filer) const
{
    return PV_SECTION_MANAGER_IMP->dxfOutFields(filer);
}

#undef PV_SECTION_MANAGER_IMP

// ---- The list -----------------------------------------------------------------------------------

KtDbSectionManagerImp::KtDbSectionManagerImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbSectionManagerImp::~KtDbSectionManagerImp() = default;

void KtDbSectionManagerImp::initialize()
{
    if (!m_needsScan)
        return;
    m_needsScan = false;
    // The scan rebuilds the list: what it held before would otherwise appear twice.
    m_sections.removeAll();
    KtDbDatabase *db = database();
    if (!db)
        return;
    KtDbBlockTable *blocks = nullptr;
    if (db->getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk || !blocks)
        return;
    bool missed = false;
    KtDbBlockTableIterator *records = nullptr;
    if (blocks->newIterator(records, true, true) == Tavo::eOk && records) {
        for (; !records->done(); records->step(true, true)) {
            KtDbBlockTableRecord *record = nullptr;
            if (records->getRecord(record, KtDb::kForRead, false) != Tavo::eOk || !record)
                continue;
            KtDbBlockTableRecordIterator *entities = nullptr;
            if (record->newIterator(entities, true, true) == Tavo::eOk && entities) {
                for (; !entities->done(); entities->step(true, true)) {
                    KtDbEntity *entity = nullptr;
                    if (entities->getEntity(entity, KtDb::kForRead, false) != Tavo::eOk
                        || !entity) {
                        // An entity that does not open now (open for write elsewhere) may be
                        // a section: the list stays asked for.
                        missed = true;
                        continue;
                    }
                    if (KtDbSection::cast(entity))
                        m_sections.append(entity->objectId());
                    (void)entity->close();
                }
            }
            delete entities;
            (void)record->close();
        }
    }
    delete records;
    (void)blocks->close();
    if (missed)
        m_needsScan = true;
}

// ---- DWG ----------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSectionManagerImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // The list a write gives out is the drawing's: the scan runs first while it is asked for.
    const_cast<KtDbSectionManagerImp *>(this)->initialize();
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeBool(m_needsScan);
    (void)KtDbId::writeArray(filer, m_sections);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSectionManagerImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    bool needsScan = false;
    (void)filer->readBool(&needsScan);
    m_needsScan = needsScan;
    // A list the record cannot give whole is rebuilt from the drawing at the next write rather
    // than written short.
    if (KtDbId::readArray(filer, m_sections) != Tavo::eOk) {
        m_sections.removeAll();
        m_needsScan = true;
    }
    return Tavo::eOk;
}

// ---- DXF ----------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSectionManagerImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kSectionManagerSubclass);
    (void)filer->writeInt16(70, m_needsScan ? 1 : 0);
    (void)filer->writeInt32(90, m_sections.length());
    for (int i = 0; i < m_sections.length(); ++i)
        (void)filer->writeObjectId(330, m_sections[i]);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSectionManagerImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kSectionManagerSubclass))
        return Tavo::eOk;
    m_sections.removeAll();
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 70:
            m_needsScan = rb.resval.rint == 1;
            break;
        case 90:
            // The count is the file's: room is made for a modest list only, the ids themselves
            // decide the length.
            if (rb.resval.rlong > 0)
                m_sections.setPhysicalLength(std::min<int>(rb.resval.rlong, 1024));
            break;
        case 330: {
            KtDbObjectId id;
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            m_sections.append(id);
            break;
        }
        default:
            break;
        }
    }
    return filer->filerStatus();
}
