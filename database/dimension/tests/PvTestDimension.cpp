// The test kind of dimension and its recomputor.

#include "PvTestDimension.h"

#include "KtDbLine.h"
#include "KtDbPoint.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makePvTestDimension()
{
    return new PvTestDimension;
}
} // namespace

KTRX_DEFINE_CLASS(PvTestDimension, KtDbDimension, L"PvTestDimension", L"AcDbDimension", 0, 0, 0,
                  makePvTestDimension, nullptr, nullptr)

PvTestDimension::PvTestDimension() : PvTestDimension(nullptr, KtDbObjectId()) {}

// The cast selects the base constructor that takes a KtDbSystemInternals pointer. Text and style
// go only to the implementation object attached in the body.
PvTestDimension::PvTestDimension(const wchar_t *text, const KtDbObjectId &styleId)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new PvTestDimensionImp(this, text, styleId));
}

PvTestDimensionImp::PvTestDimensionImp(KtDbObject *facade, const wchar_t *text,
                                       const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, text, styleId)
{}

KtDimRecomputor *PvTestDimensionImp::createRecomputor()
{
    return new PvTestDimRecomputor(this);
}

// Static, so one setting reaches the recomputor of every test dimension; the fixture's SetUp
// resets it and builds before each test.
KtDbObjectId PvTestDimRecomputor::pointLayer;
int PvTestDimRecomputor::builds = 0;

PvTestDimRecomputor::PvTestDimRecomputor(KtDbDimensionImp *dimension) : KtDimRecomputor(dimension)
{}

void PvTestDimRecomputor::buildDimension(KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *)
{
    ++builds;
    entities.append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)));
    auto *point = new KtDbPoint(KtGePoint3d(5, 5, 0));
    // With a null id the point keeps the layer it was constructed with.
    if (!pointLayer.isNull())
        (void)point->setLayer(pointLayer);
    entities.append(point);
}

void PvTestDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *)
{
    // Neither geometry nor style enters the value, so a restyled dimension still measures 42.
    mMeasurement = kMeasurement;
}

void pvTestDimensionStart()
{
    // SetUp calls this for each test, so later calls in the same process return early.
    static bool registered = false;
    if (registered)
        return;
    (void)PvTestDimension::rxInit();
    // Must follow rxInit, because it links newly initialised classes into the runtime class tree.
    ktrxBuildClassHierarchy();
    registered = true;
}
