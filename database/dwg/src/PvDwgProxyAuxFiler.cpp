// The scratch filer of the header's reference gathering.

#include "PvDwgProxyAuxFiler.h"

#include "KtDbFilerController.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvFlatMemBuf.h"

KTRX_DEFINE_CLASS(PvDwgProxyAuxFiler, PvDwgFSplitStreamFiler, L"PvDwgProxyAuxFiler",
                  L"PvDwgFSplitStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {
constexpr std::uint64_t kProxyAuxReserve = 4096;
} // namespace

PvDwgProxyAuxFiler::PvDwgProxyAuxFiler()
    : m_pBuffer(new PvFlatMemBuf), m_pController(new KtDbFilerController)
{
    (void)m_pBuffer->reserve(kProxyAuxReserve);
    m_pController->setDatabase(s_pServices ? s_pServices->workingDatabase() : nullptr);
    m_pController->setDwgVersion(KtDb::kDwgAC1027);
    m_pController->setMaintenanceRelease(KtDb::kMaintenanceReleaseCurrent);
    (void)setDwgVer(KtDb::kDwgAC1027, KtDb::kMaintenanceReleaseCurrent);
    openW(m_pBuffer.get(), m_pController.get());
}

PvDwgProxyAuxFiler::~PvDwgProxyAuxFiler() = default;

void PvDwgProxyAuxFiler::queueReference(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    if (!id.isNull())
        m_pController->appendReference(id, type);
}
