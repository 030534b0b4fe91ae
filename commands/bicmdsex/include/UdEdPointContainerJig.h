// The point jig: asks for a point, with a rubber-band line or rectangle from a base point.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvBiCmdsExApi.h"

#include "ContainerBase.h"
#include "UdEdExtendedJig.h"
#include "UdEdRubberBand.h"

class IOrelSysvarManager;
class KtDbEntity;

/// Asks for a point (picked or typed) and holds it. The rubber band is off at the start; a line
/// band asks for the point from the base point of its container, a rectangle band drags the
/// rectangle between the base point and the cursor (ORTHOMODE is 0 during that drag and has its
/// old value afterwards). acquire answers 5100 with the point stored, or the engine's result
/// with nothing stored.
class PVBICMDSEX_API_CXX UdEdPointContainerJig : public UdEdExtendedJig,
                                                 public ContainerBase<KtGePoint3d>,
                                                 public RubberBandInterface
{
public:
    UdEdPointContainerJig();
    ~UdEdPointContainerJig() override;

    /// The rectangle's four lines during a rectangle drag (not owned).
    KtArray<KtDbEntity *> jigEntities() const override;
    /// true: a rectangle is dragged by the application's drag object.
    bool isReadyKtEdJig() const override;
    /// true in rectangle mode.
    bool isMulJig() const override;

    int acquire() override;

    int getReadyForDragingHandler() override;
    UdEdJig::DragStatus samplerHandler() override;
    void updateHandler() override;
    void doneHandler(int &result) override;

    /// With a base container: a line band of colour from its point; without one the band is off.
    void enableLineRubberBand(ContainerBase<KtGePoint3d> *base, int color) override;
    /// A rectangle from the base container's point, drawn by the jig itself.
    void enableRectangleRubberBand(ContainerBase<KtGePoint3d> *base, int color) override;
    void disableRubberBand() override;

    const RubberBand &rubberBand() const { return m_rubberBand; }

private:
    RubberBand m_rubberBand;
    KtGePoint3d m_corner;
    IOrelSysvarManager *m_sysvars = nullptr;
    int m_savedOrthoMode = 0;
    KtArray<KtDbEntity *> m_jigEntities;
};
