// The DXF writer's construction and ownership of its stream, filer and progress meter.
#include "KtDbDxfOutController.h"

#include "KtDbDatabase.h"
#include "KtDbDxfOutFiler.h"
#include "KtDbDxfOutStream.h"
#include "KtDbHostApplicationServices.h"

namespace {

// Picks the maintenance release from the file version alone, so both constructors get the same
// value for the same version: kDwgAC1021 gives 50, and a version with no case here gets
// kMaintenanceReleaseCurrent.
KtDb::MaintenanceReleaseVersion dxfOutReleaseOf(KtDb::KtDbDwgVersion version)
{
    switch (static_cast<int>(version)) {
    case KtDb::kDwgAC1015:
        return static_cast<KtDb::MaintenanceReleaseVersion>(20);
    case KtDb::kDwgAC1018:
        return static_cast<KtDb::MaintenanceReleaseVersion>(104);
    case KtDb::kDwgAC1021:
        return static_cast<KtDb::MaintenanceReleaseVersion>(50);
    case KtDb::kDwgAC1024:
        return static_cast<KtDb::MaintenanceReleaseVersion>(109);
    default:
        return KtDb::kMaintenanceReleaseCurrent;
    }
}

} // namespace

// Only records the settings and builds no stream or filer; a null fileName is stored as an empty
// string.
KtDbDxfOutController::KtDbDxfOutController(const wchar_t *fileName, KtDbDatabase *db, int precision,
                                           KtDb::KtDbDwgVersion version, bool saveThumbnail)
    : m_fileName(fileName ? fileName : L""),
      m_pDb(db),
      m_version(version),
      m_maintenanceRelease(dxfOutReleaseOf(version)),
      m_precision(precision),
      m_saveThumbnail(saveThumbnail)
{}

// Takes ownership of stream: the destructor deletes it, so the caller must not.
KtDbDxfOutController::KtDbDxfOutController(KtDbDxfOutStream<PvFileOStream> *stream,
                                           KtDbDatabase *db, int precision,
                                           KtDb::KtDbDwgVersion version)
    : m_pStream(stream),
      m_pDb(db),
      m_version(version),
      m_maintenanceRelease(dxfOutReleaseOf(version)),
      m_precision(precision),
      m_saveThumbnail(false)
{
    auto *filer = new KtDbDxfOutFiler(stream, db, precision, version, m_maintenanceRelease);
    // The callback captures this, so the controller must stay at the same address while the filer
    // can call it. Repeated ids are not filtered here.
    filer->setObjectQueue([this](const KtDbObjectId &id, KtDb::ReferenceType kind) {
        m_ownedObjects.append(PvDbTypedId{id, kind});
    });
    m_pFiler = filer;
}

KtDbDxfOutController::~KtDbDxfOutController()
{
    // The filer goes first because it was given the stream pointer and a callback that appends to
    // m_ownedObjects.
    delete m_pFiler;
    delete m_pStream;
    // Unlike the deletes above, stop() needs a non-null meter.
    if (m_pProgressMeter) {
        m_pProgressMeter->stop();
        delete m_pProgressMeter;
    }
    m_ownedObjects.clear();
}
