// The distance jig: asks for a distance, typed or shown from a base point.
#pragma once

#include "PvBiCmdsExApi.h"

#include "ContainerBase.h"
#include "NumericContainers.h"
#include "UdEdExtendedJig.h"
#include "UdEdRubberBand.h"

/// Asks for a distance and holds it. A line band measures from the base point of its container;
/// without a container the distance is asked without base point. acquire answers 5100 with the
/// distance stored, -5003 when the interval refuses it (the value stays stored), or the
/// engine's result.
class PVBICMDSEX_API_CXX UdEdDistanceContainerJig : public UdEdExtendedJig,
                                                    public DistanceContainer,
                                                    public RubberBandInterface
{
public:
    UdEdDistanceContainerJig();
    ~UdEdDistanceContainerJig() override;

    int acquire() override;

    int getReadyForDragingHandler() override;
    UdEdJig::DragStatus samplerHandler() override;
    void updateHandler() override;
    void doneHandler(int &result) override;

    /// A line band of colour, from the container's point or without base point.
    void enableLineRubberBand(ContainerBase<KtGePoint3d> *base, int color) override;
    /// Nothing: a distance has no rectangle.
    void enableRectangleRubberBand(ContainerBase<KtGePoint3d> *base, int color) override;
    void disableRubberBand() override;

    const RubberBand &rubberBand() const { return m_rubberBand; }

private:
    RubberBand m_rubberBand;
};
