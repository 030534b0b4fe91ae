// The body implementation: setBody, the listing, and the SAT file export and import.

#include "KtDbBodyImp.h"

#include "KtCmEntityColor.h"
#include "KtDbBody.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbModelerData.h"
#include "KtDbSystemInternals.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "PvException.h"
#include "PvModelerDraw.h"
#include "PvSpaModelerMgr.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"
#include "TavoSpaModeler.h"

#include <memory>

namespace {
/// The copies collected by acisOut, freed through the modeler on every way out.
class BodyExportCopies
{
public:
    explicit BodyExportCopies(TavoSpaModeler *module) : m_module(module) {}

    ~BodyExportCopies()
    {
        for (TavoSpaEntity *copy : m_copies)
            if (copy && m_module)
                m_module->deleteEntity(copy);
    }

    BodyExportCopies(const BodyExportCopies &) = delete;
    BodyExportCopies &operator=(const BodyExportCopies &) = delete;

    TavoSpaEntityList &list() { return m_copies; }

private:
    TavoSpaModeler *m_module;
    TavoSpaEntityList m_copies;
};

/// ACISOUTVER through the host's internal services; 70 when it cannot be read.
int bodyAcisOutVersion()
{
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (!internal)
        return 70;
    resbuf value{};
    // 5100: the variable was read; it is a short.
    if (internal->ktedGetSystemVar(L"ACISOUTVER", &value) != 5100 || value.restype != 5003)
        return 70;
    return value.resval.rint;
}
} // namespace

KtDbBodyImp::KtDbBodyImp(KtDbObject *facade) : KtDbModelerGeometryImp(facade) {}

KtDbBodyImp::~KtDbBodyImp() = default;

void KtDbBodyImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
}

Tavo::ErrorStatus KtDbBodyImp::setBody(const void *modelerBody)
{
    (void)assertWriteEnabled(true, true);
    auto *body = static_cast<TavoSpaEntity *>(const_cast<void *>(modelerBody));
    if (body) {
        TavoSpaModeler *module = modeler();
        if (!module || !module->isBody(body))
            return Tavo::eInvalidInput;
    }
    if (body != heldBody())
        freeBody();
    storeBody(body);
    setGeoModified(true);
    return Tavo::eOk;
}

void *KtDbBodyImp::body() const
{
    assertReadEnabled();
    return heldBody();
}

std::uint32_t KtDbBodyImp::numChanges() const
{
    return KtDbModelerGeometryImp::numChanges();
}

Tavo::ErrorStatus KtDbBody::acisOut(const wchar_t *fileName, const KtArray<KtDbEntity *> &entities)
{
    if (!fileName || entities.isEmpty())
        return Tavo::eInvalidInput;
    const int version = bodyAcisOutVersion();
    TavoSpaModeler *module = KtDbModelerGeometryImp::modeler();
    BodyExportCopies copies(module);
    try {
        for (KtDbEntity *entity : entities) {
            if (!entity || !ktdbIsAcisEntity(entity))
                continue;
            auto *imp = dynamic_cast<KtDbModelerGeometryImp *>(
                    KtDbSystemInternals::getImpObject(entity));
            if (!imp || imp->isNull())
                continue;
            if (!module)
                throw PvErrorStatus(Tavo::eGeneralModelingFailure);
            TavoSpaEntity *copy = nullptr;
            if (module->copyEntity(static_cast<TavoSpaEntity *>(imp->entity()), copy) != Tavo::eOk
                || !copy)
                throw PvErrorStatus(Tavo::eGeneralModelingFailure);
            copies.list().append(copy);
            (void)module->attachColor(copy, imp->entityColor(), 0);
        }
        if (copies.list().isEmpty())
            return Tavo::eInvalidInput;
        module->setSaveVersion(version);
        return module->saveEntitiesToFile(copies.list(), fileName, true);
    } catch (const PvErrorStatus &status) {
        return status.errorType();
    } catch (...) {
        return Tavo::eGeneralModelingFailure;
    }
}

Tavo::ErrorStatus KtDbBody::acisIn(const wchar_t *fileName, KtArray<KtDbEntity *> &entities)
{
    TavoSpaModeler *module = KtDbModelerGeometryImp::modeler();
    if (!module)
        return Tavo::eGeneralModelingFailure;
    TavoSpaEntityList read;
    const Tavo::ErrorStatus es = module->restoreEntitiesFromFile(read, fileName, true);
    if (es != Tavo::eOk) {
        for (TavoSpaEntity *entity : read)
            module->deleteEntity(entity);
        return es;
    }
    for (TavoSpaEntity *entity : read) {
        KtDbEntity *made = pvSpaMakeEntityByAcisEnt(entity, KtGeVector3d::kZAxis, true);
        module->deleteEntity(entity);
        if (made)
            entities.append(made);
    }
    return Tavo::eOk;
}
