// The internal interface layer's service of view and UCS transformation matrices.
#pragma once

#include "IOrelTransformer.h"

/// Keeps nothing.
class PVAPPBASE_EXPORT COrelTransformer : public IOrelTransformer
{
public:
    COrelTransformer();
    ~COrelTransformer() override;

    KtGsDCPoint UdWcsToScreen(const KtGePoint3d &point, KtGsView *view) override;
    void UdWcsToScreenTransform(KtGeMatrix3d &matrix, KtGsView *view) override;
    void UdWcsToUcsTransform(KtGeMatrix3d &matrix, KtGsView *view) override;
    void UdScreenToUcsTransform(KtGeMatrix3d &matrix, KtGsView *view) override;
    KtGePoint3d &UdScreenToUcsElev(KtGePoint3d &point, const KtGsDCPoint &pixel,
                                   KtGsView *view) override;
    void UdUcsToWcsTransform(KtGeMatrix3d &matrix, const KtDbObjectId &id) override;
    void UdUcsToWcsTransform(KtGeMatrix3d &matrix, KtGsView *view) override;

    /// point's x and y rounded half away from zero to a pixel; (0, 0) when either is not a
    /// number or lies off the range of a pixel coordinate.
    static KtGsDCPoint toScreenPoint(const KtGePoint3d &point);
};
