// The angle jigs: ask for an angle or an orientation, typed or shown from a base point.
#pragma once

#include "PvBiCmdsExApi.h"

#include "ContainerBase.h"
#include "NumericContainers.h"
#include "UdEdExtendedJig.h"
#include "UdEdRubberBand.h"

/// Asks for an angle in radians (measured with a fixed reference) and holds it. acquire answers
/// 5100 with the angle stored, -5003 when the interval refuses it (the value stays stored), or
/// the engine's result. A normal answer is recorded as the document's last angle; without
/// document data the result becomes -5001.
class PVBICMDSEX_API_CXX UdEdAngleContainerJig : public UdEdExtendedJig,
                                                 public AngleContainer,
                                                 public RubberBandInterface
{
public:
    UdEdAngleContainerJig();
    ~UdEdAngleContainerJig() override;

    int acquire() override;

    int getReadyForDragingHandler() override;
    UdEdJig::DragStatus samplerHandler() override;
    void updateHandler() override;
    /// On 5100 records the held angle as the document's last angle.
    void doneHandler(int &result) override;

    /// A line band of colour, from the container's point or without base point.
    void enableLineRubberBand(ContainerBase<KtGePoint3d> *base, int color) override;
    /// Nothing: an angle has no rectangle.
    void enableRectangleRubberBand(ContainerBase<KtGePoint3d> *base, int color) override;
    void disableRubberBand() override;

    const RubberBand &rubberBand() const { return m_rubberBand; }

protected:
    /// The engine question of this kind of angle, from base (null: none).
    virtual UdEdJig::DragStatus askAngle(double &angle, const KtGePoint3d *base);

    /// Whether acquire gives the command context to the band and sets the reject prompt again.
    virtual bool isFixedAngleQuestion() const { return true; }

    RubberBand m_rubberBand;
};

/// An angle measured without a fixed reference.
class PVBICMDSEX_API_CXX UdEdAngleNoFixContainerJig : public UdEdAngleContainerJig
{
public:
    UdEdAngleNoFixContainerJig();
    ~UdEdAngleNoFixContainerJig() override;

protected:
    UdEdJig::DragStatus askAngle(double &angle, const KtGePoint3d *base) override;
};

/// An orientation: the direction's angle, asked through the extended jig's orientation input.
class PVBICMDSEX_API_CXX UdEdOrientationContainerJig : public UdEdAngleContainerJig
{
public:
    UdEdOrientationContainerJig();
    ~UdEdOrientationContainerJig() override;

protected:
    UdEdJig::DragStatus askAngle(double &angle, const KtGePoint3d *base) override;

    bool isFixedAngleQuestion() const override { return false; }
};
