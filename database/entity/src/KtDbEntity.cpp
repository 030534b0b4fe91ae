// The entity facade: forwards every property operation to the entity implementation.

#include "KtDbEntity.h"

#include "KtDbEntityImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbEntity, KtDbObject, L"AcDbEntity", L"AcDbObject", 0, 0, 0, nullptr, nullptr,
                  nullptr)

namespace {

/// The answers of an entity without entity data.
const KtDbEntityImp *defaultEntityImp()
{
    static KtDbEntityImp *const defaults = new KtDbEntityImp(nullptr);
    return defaults;
}

} // namespace

KtDbEntity::KtDbEntity() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbEntityImp(this));
}

KtDbEntity::KtDbEntity(KtDbSystemInternals *internals) : KtDbObject(internals) {}

KtDbEntity::~KtDbEntity() = default;

KtDbEntityImp *KtDbEntity::entityImp() const
{
    // Entity classes whose own implementation is not yet an entity's answer as a new entity.
    return dynamic_cast<KtDbEntityImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbEntity *>(this)));
}

#define PV_ENTITY_READ(expr)                                                                       \
    const KtDbEntityImp *imp = entityImp();                                                        \
    if (!imp)                                                                                      \
        imp = defaultEntityImp();                                                                  \
    return imp->expr

#define PV_ENTITY_WRITE(expr)                                                                      \
    KtDbEntityImp *imp = entityImp();                                                              \
    if (!imp)                                                                                      \
        return Tavo::eNotApplicable;                                                               \
    return imp->expr

KtCmColor KtDbEntity::color() const
{
    PV_ENTITY_READ(color());
}

short KtDbEntity::colorIndex() const
{
    PV_ENTITY_READ(colorIndex());
}

KtCmEntityColor KtDbEntity::entityColor() const
{
    PV_ENTITY_READ(entityColor());
}

KtCmTransparency KtDbEntity::transparency() const
{
    PV_ENTITY_READ(transparency());
}

KtDbObjectId KtDbEntity::layerId() const
{
    PV_ENTITY_READ(layerId());
}

KtDbObjectId KtDbEntity::linetypeId() const
{
    PV_ENTITY_READ(linetypeId());
}

double KtDbEntity::linetypeScale() const
{
    PV_ENTITY_READ(linetypeScale());
}

KtDbObjectId KtDbEntity::materialId() const
{
    PV_ENTITY_READ(materialId());
}

wchar_t *KtDbEntity::plotStyleName() const
{
    const KtDbEntityImp *imp = entityImp();
    return imp ? imp->plotStyleName() : nullptr;
}

KtDb::PlotStyleNameType KtDbEntity::getPlotStyleNameId(KtDbObjectId &id) const
{
    const KtDbEntityImp *imp = entityImp();
    if (!imp)
        imp = defaultEntityImp();
    return static_cast<KtDb::PlotStyleNameType>(imp->getPlotStyleNameId(id));
}

int KtDbEntity::visibility() const
{
    PV_ENTITY_READ(visibility());
}

KtDb::LineWeight KtDbEntity::lineWeight() const
{
    PV_ENTITY_READ(lineWeight());
}

bool KtDbEntity::castShadows() const
{
    PV_ENTITY_READ(castShadows());
}

bool KtDbEntity::receiveShadows() const
{
    PV_ENTITY_READ(receiveShadows());
}

KtDbObjectId KtDbEntity::visualStyle(VisualStyleType type) const
{
    PV_ENTITY_READ(visualStyle(type));
}

Tavo::ErrorStatus KtDbEntity::setColor(const KtCmColor &color, bool doSubents)
{
    PV_ENTITY_WRITE(setColor(color, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setColorIndex(unsigned short index, bool doSubents)
{
    PV_ENTITY_WRITE(setColorIndex(static_cast<short>(index), doSubents));
}

Tavo::ErrorStatus KtDbEntity::setTransparency(const KtCmTransparency &transparency, bool doSubents)
{
    PV_ENTITY_WRITE(setTransparency(transparency, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setPlotStyleName(const wchar_t *name, bool doSubents)
{
    PV_ENTITY_WRITE(setPlotStyleName(name, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setPlotStyleName(KtDb::PlotStyleNameType type, KtDbObjectId id,
                                               bool doSubents)
{
    KtDbEntityImp *imp = entityImp();
    if (!imp)
        return Tavo::eNotApplicable;
    (void)imp->assertWriteEnabled(true, true);
    return imp->setPlotStyleName(static_cast<int>(type), id, doSubents);
}

Tavo::ErrorStatus KtDbEntity::setLayer(const wchar_t *name, bool doSubents, bool allowHiddenLayer)
{
    PV_ENTITY_WRITE(setLayer(name, doSubents, allowHiddenLayer));
}

Tavo::ErrorStatus KtDbEntity::setLayer(KtDbObjectId id, bool doSubents, bool allowHiddenLayer)
{
    PV_ENTITY_WRITE(setLayer(id, doSubents, allowHiddenLayer));
}

Tavo::ErrorStatus KtDbEntity::setLinetype(const wchar_t *name, bool doSubents)
{
    PV_ENTITY_WRITE(setLinetype(name, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setLinetype(KtDbObjectId id, bool doSubents)
{
    KtDbEntityImp *imp = entityImp();
    if (!imp)
        return Tavo::eNotApplicable;
    (void)imp->assertWriteEnabled(true, true);
    return imp->setLinetype(id, doSubents);
}

Tavo::ErrorStatus KtDbEntity::setMaterial(const wchar_t *name, bool doSubents)
{
    PV_ENTITY_WRITE(setMaterial(name, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setMaterial(KtDbObjectId id, bool doSubents)
{
    PV_ENTITY_WRITE(setMaterial(id, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setLinetypeScale(double scale, bool doSubents)
{
    PV_ENTITY_WRITE(setLinetypeScale(scale, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setVisibility(int visibility, bool doSubents)
{
    PV_ENTITY_WRITE(setVisibility(visibility, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setLineWeight(KtDb::LineWeight weight, bool doSubents)
{
    PV_ENTITY_WRITE(setLineWeight(weight, doSubents));
}

Tavo::ErrorStatus KtDbEntity::setCastShadows(bool on)
{
    PV_ENTITY_WRITE(setCastShadows(on));
}

Tavo::ErrorStatus KtDbEntity::setReceiveShadows(bool on)
{
    PV_ENTITY_WRITE(setReceiveShadows(on));
}

Tavo::ErrorStatus KtDbEntity::setVisualStyle(KtDbObjectId id, VisualStyleType type, bool doSubents)
{
    PV_ENTITY_WRITE(setVisualStyle(id, static_cast<int>(type), doSubents));
}

void KtDbEntity::setDatabaseDefaults(KtDbDatabase *db)
{
    if (KtDbEntityImp *imp = entityImp())
        imp->setDatabaseDefaults(db ? db : database(), true);
}

Tavo::ErrorStatus KtDbEntity::setPropertiesFrom(const KtDbEntity *source, bool doSubents)
{
    KtDbEntityImp *imp = entityImp();
    const KtDbEntityImp *from = source ? source->entityImp() : nullptr;
    if (!imp || !from)
        return source ? Tavo::eWrongObjectType : Tavo::eNullPtr;
    return imp->setPropertiesFrom(*from, doSubents);
}

#undef PV_ENTITY_READ
#undef PV_ENTITY_WRITE
