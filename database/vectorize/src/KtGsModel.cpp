#include "KtGsModel.h"

KtGsModel::~KtGsModel() = default;

bool KtGsModel::addSceneGraphRoot(KtGiDrawable *root)
{
    (void)root;
    return false;
}

bool KtGsModel::eraseSceneGraphRoot(KtGiDrawable *root)
{
    (void)root;
    return false;
}

void KtGsModel::onAdded(KtGiDrawable *added, KtGiDrawable *parent)
{
    (void)added;
    (void)parent;
}

void KtGsModel::onModified(KtGiDrawable *modified, KtGiDrawable *parent)
{
    (void)modified;
    (void)parent;
}

void KtGsModel::onErased(KtGiDrawable *erased, KtGiDrawable *parent)
{
    (void)erased;
    (void)parent;
}

void KtGsModel::onPaletteModified() {}

void KtGsModel::setTransform(const KtGeMatrix3d &transform)
{
    (void)transform;
}

KtGeMatrix3d KtGsModel::transform() const
{
    return KtGeMatrix3d();
}

void KtGsModel::setExtents(const KtGeExtents3d &extents)
{
    (void)extents;
}

void KtGsModel::invalidate(int hint)
{
    (void)hint;
}

void KtGsModel::setViewClippingOverride(bool enable)
{
    (void)enable;
}

void KtGsModel::setRenderModeOverride(int mode)
{
    (void)mode;
}

void KtGsModel::setVisualStyle(const KtDbObjectId &visualStyleId)
{
    (void)visualStyleId;
}

KtDbObjectId KtGsModel::visualStyle() const
{
    return KtDbObjectId();
}

void KtGsModel::setVisualStyle(const KtGiVisualStyle &visualStyle)
{
    (void)visualStyle;
}

bool KtGsModel::visualStyle(KtGiVisualStyle &visualStyle) const
{
    (void)visualStyle;
    return false;
}

void KtGsModel::setBackground(const KtDbObjectId &backgroundId)
{
    (void)backgroundId;
}

KtDbObjectId KtGsModel::background() const
{
    return KtDbObjectId();
}

void KtGsModel::enableLinetypes(bool enable)
{
    (void)enable;
}

bool KtGsModel::linetypesEnabled() const
{
    return false;
}

void KtGsModel::setEnableSectioning(bool enable)
{
    (void)enable;
}

bool KtGsModel::isSectioningEnabled() const
{
    return false;
}

bool KtGsModel::setSectioning(const KtArray<KtGePoint3d> &points, const KtGeVector3d &normal)
{
    (void)points;
    (void)normal;
    return false;
}

bool KtGsModel::setSectioning(const KtArray<KtGePoint3d> &points, const KtGeVector3d &normal,
                              double top, double bottom)
{
    (void)points;
    (void)normal;
    (void)top;
    (void)bottom;
    return false;
}

void KtGsModel::setSectioningVisualStyle(const KtDbObjectId &visualStyleId)
{
    (void)visualStyleId;
}

KtGsModel::RenderType KtGsModel::renderType() const
{
    return kMain;
}

double KtGsModel::shadowPlaneLocation() const
{
    return 0.0;
}

void KtGsModel::setShadowPlaneLocation(double location)
{
    (void)location;
}
