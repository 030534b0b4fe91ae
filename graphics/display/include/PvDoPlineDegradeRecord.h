#pragma once

// The records at the head of a wide polyline that draw its centre line alone while it is
// narrower than one and a half pixels on the screen.

#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoPolyline3dRecord.h"

/// Draws the centre line with a one-pixel pen and answers false, so that the replay jumps over
/// the wide geometry to the skip record, when the draw info's world pixel size exceeds the
/// maximum width; otherwise draws nothing and answers true. Complete only once its points,
/// maximum width and skip record are set.
class PVGRAPHICS_EXPORT PvDoPlineDegrade2dLongRecord : public PvDoPolyline2dLongRecord
{
public:
    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    PvDoDisplayRecord *getSkipRecord() override;
    void setSkipRecord(PvDoDisplayRecord *record) override;
    /// The largest width of the polyline, in world units.
    virtual void setMaxWidth(double width);

    double maxWidth() const { return m_maxWidth; }

private:
    PvDoSkipCount m_skip;
    double m_maxWidth = 0.0;
};

/// The double form.
class PVGRAPHICS_EXPORT PvDoPlineDegrade2dDoubleRecord : public PvDoPolyline2dDoubleRecord
{
public:
    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    PvDoDisplayRecord *getSkipRecord() override;
    void setSkipRecord(PvDoDisplayRecord *record) override;
    virtual void setMaxWidth(double width);

    double maxWidth() const { return m_maxWidth; }

private:
    PvDoSkipCount m_skip;
    double m_maxWidth = 0.0;
};

/// The 3d form.
class PVGRAPHICS_EXPORT PvDoPlineDegrade3dRecord : public PvDoPolyline3dRecord
{
public:
    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    PvDoDisplayRecord *getSkipRecord() override;
    void setSkipRecord(PvDoDisplayRecord *record) override;
    virtual void setMaxWidth(double width);

    double maxWidth() const { return m_maxWidth; }

private:
    PvDoSkipCount m_skip;
    double m_maxWidth = 0.0;
};
