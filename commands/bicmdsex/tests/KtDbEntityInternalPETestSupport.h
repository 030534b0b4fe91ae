// Test support of the measurement extensions: registers and attaches them for one test and
// takes them away again afterwards (destroying the classes), so that a later test, or the
// module itself, registers them afresh.
#pragma once

#include "KtDbEntity.h"
#include "KtDbEntityInternalPE.h"
#include "KtRxClass.h"
#include "KtRxClassImp.h"

#include <gtest/gtest.h>

#include <memory>

/// The extensions attached while it lives (the runtime and the database classes must be up).
class PvMeasureExtensionsScope
{
public:
    PvMeasureExtensionsScope()
    {
        s_EntInternalPEMgr.rxInit();
        s_EntInternalPEMgr.addX();
        ktrxBuildClassHierarchy();
    }

    ~PvMeasureExtensionsScope()
    {
        s_EntInternalPEMgr.rxUnInit();
        s_EntInternalPEMgr.delX();
        KtRxClassImp::destroyDoomedRxClasses(true);
    }

    PvMeasureExtensionsScope(const PvMeasureExtensionsScope &) = delete;
    PvMeasureExtensionsScope &operator=(const PvMeasureExtensionsScope &) = delete;
};

/// The fixture Base with the extensions attached for each of its tests, after Base's set-up and
/// before its tear-down.
template <class Base> class PvMeasureExtensionsTest : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        extensions = std::make_unique<PvMeasureExtensionsScope>();
    }

    void TearDown() override
    {
        extensions.reset();
        Base::TearDown();
    }

    std::unique_ptr<PvMeasureExtensionsScope> extensions;
};

/// The measurement extension of entity, as the AREA command fetches it.
inline KtDbEntityInternalBasePE *pvMeasureExtensionOf(const KtDbEntity *entity)
{
    return static_cast<KtDbEntityInternalBasePE *>(entity->x(KtDbEntityInternalBasePE::desc()));
}

/// What one query gave: its status and its result.
struct PvMeasured
{
    Tavo::ErrorStatus status;
    double value;
};

/// The area of entity through its extension; the result starts at 7 to show what is written.
inline PvMeasured pvMeasureArea(const KtDbEntity *entity)
{
    PvMeasured m{Tavo::eOk, 7.0};
    m.status = pvMeasureExtensionOf(entity)->entityArea(entity, m.value);
    return m;
}

/// The length of entity through its extension; the result starts at 7.
inline PvMeasured pvMeasureLength(const KtDbEntity *entity)
{
    PvMeasured m{Tavo::eOk, 7.0};
    m.status = pvMeasureExtensionOf(entity)->entityLength(entity, m.value);
    return m;
}

/// The included angle of entity through its extension; the result starts at 7.
inline PvMeasured pvMeasureAngle(const KtDbEntity *entity)
{
    PvMeasured m{Tavo::eOk, 7.0};
    m.status = pvMeasureExtensionOf(entity)->entityAngle(entity, m.value);
    return m;
}
