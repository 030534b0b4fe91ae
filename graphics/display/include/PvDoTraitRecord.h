#pragma once

// Trait changes of a record list: the pen, brush and layer of the records up to the next one.

#include "KtCmEntityColor.h"
#include "KtCmTransparency.h"
#include "KtDbObjectId.h"
#include "KtPsTypes.h"
#include "PvDoDisplayRecord.h"

class KtGeExtents2d;
class KtGeMatrix2d;
class KtGeMatrix3d;
class KtGePoint2d;
struct PvGiLayerTraitsData;

/// Sets pen, brush and layer for the geometry records that follow it, skips its run when the
/// layer is not shown or the run's selection marker is filtered out, and keeps the draw info's
/// trait cache so that a run of equal traits does not reset the renderer.
class PVGRAPHICS_EXPORT PvDoTraitRecord : public PvDoDisplayRecord
{
public:
    PvDoTraitRecord() = default;

    bool draw(PvDoDrawInfo &drawInfo) override;
    /// Colour, layer, lineweight, transparency and selection marker; the linetype is not
    /// carried.
    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    /// False; the box is left alone.
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    /// Writes the selection marker and answers false.
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;
    bool isTraitRecord() override;
    /// The last record of the run: the record before the next trait record, or the list's last.
    PvDoDisplayRecord *getSkipRecord() override;
    bool checkCurrentSegmentSelect(const PvDoSelectContext &context, bool &selectable) override;
    bool checkCurrentSegmentDisplay(PvDoDrawInfo &drawInfo, int &displayed) override;
    bool getValidRGBColor(PvDoDrawInfo &drawInfo, unsigned int &color) override;

    void setColor(const KtCmEntityColor &color) { m_color = color; }

    const KtCmEntityColor &color() const { return m_color; }

    void setLayer(const KtDbObjectId &layer) { m_layer = layer; }

    const KtDbObjectId &layer() const { return m_layer; }

    /// Hundredths of a millimetre; -1 by layer, -2 by block, -3 default.
    void setLineWeight(short lineWeight) { m_lineWeight = lineWeight; }

    short lineWeight() const { return m_lineWeight; }

    void setSelectionMarker(int marker) { m_selectionMarker = marker; }

    int selectionMarker() const { return m_selectionMarker; }

    void setLineType(const KtDbObjectId &lineType) { m_lineType = lineType; }

    const KtDbObjectId &lineType() const { return m_lineType; }

    /// By alpha, or by layer to take the layer's; a by-block value left unresolved is opaque.
    void setTransparency(const KtCmTransparency &transparency) { m_transparency = transparency; }

    const KtCmTransparency &transparency() const { return m_transparency; }

protected:
    /// Copies the fields a copy carries into other.
    void copyTraitsTo(PvDoTraitRecord &other) const;
    /// The traits of the record's layer in the draw info's view, or null.
    const PvGiLayerTraitsData *layerTraits(const PvDoDrawInfo &drawInfo) const;
    /// The pen width of the record's lineweight through the renderer's device.
    int penWidth(PvDoDrawInfo &drawInfo, const PvGiLayerTraitsData *traits) const;
    /// The sub-entity filter of the draw info passes the run; clears the cache otherwise.
    bool passesFilter(PvDoDrawInfo &drawInfo) const;
    /// Makes the draw info's trait cache describe this record under the draw mode.
    void storeCache(PvDoDrawInfo &drawInfo, unsigned int mode, bool faded) const;
    /// The alpha the renderer fills and strokes with: 0 clear to 255 opaque.
    unsigned char drawnAlpha(const PvGiLayerTraitsData *traits) const;

    KtCmEntityColor m_color;
    KtDbObjectId m_layer;
    short m_lineWeight = 0;
    int m_selectionMarker = 0;
    KtDbObjectId m_lineType; ///< read by the regen-draw record only
    KtCmTransparency m_transparency;
};

/// A trait record whose replay changes nothing.
class PVGRAPHICS_EXPORT PvDoLayerTraitRecord : public PvDoTraitRecord
{
public:
    /// True; nothing is set.
    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;

    unsigned char m_byte0 = 0;
    unsigned char m_byte1 = 0;
    unsigned char m_byte2 = 0;
};

/// A trait record with the settings of a plot style, for plotting with plot styles.
class PVGRAPHICS_EXPORT PvDoPlotStyleTraitRecord : public PvDoTraitRecord
{
public:
    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;

    /// Intensity in percent; 100 is the full colour.
    void setScreeing(int screening) { m_screening = screening; }

    void setGray(bool gray) { m_gray = gray; }

    void setLineType(KtPs::LineType lineType) { m_plotLineType = lineType; }

    void setEndStyle(KtPs::LineEndStyle endStyle) { m_endStyle = endStyle; }

    void setJoinStyle(KtPs::LineJoinStyle joinStyle) { m_joinStyle = joinStyle; }

    void setFillStyle(KtPs::FillStyle fillStyle) { m_fillStyle = fillStyle; }

    int screening() const { return m_screening; }

    bool gray() const { return m_gray; }

    KtPs::LineType plotLineType() const { return m_plotLineType; }

    KtPs::LineEndStyle endStyle() const { return m_endStyle; }

    KtPs::LineJoinStyle joinStyle() const { return m_joinStyle; }

    KtPs::FillStyle fillStyle() const { return m_fillStyle; }

    /// The device colour c (0x00BBGGRR) screened over the background b by screening percent:
    /// 1..99 blends each channel, rounded half up; 100 keeps c; anything else is white.
    static unsigned int screenColor(unsigned int c, unsigned int b, int screening);
    /// The device colour in gray: (30 red + 59 green + 11 blue) / 100 in every channel.
    static unsigned int grayColor(unsigned int c);
    /// The brush style of a fill style: 0 for "use object", the style minus 64 otherwise.
    static int brushStyle(KtPs::FillStyle fillStyle);

    using PvDoTraitRecord::setLineType;

private:
    int m_screening = 100;
    bool m_gray = false;
    KtPs::LineType m_plotLineType = KtPs::kUseObjectLinetype;
    KtPs::LineEndStyle m_endStyle = KtPs::kEndStyleUseObject;
    KtPs::LineJoinStyle m_joinStyle = KtPs::kJoinStyleUseObject;
    KtPs::FillStyle m_fillStyle = KtPs::kFsUseObject;
};

/// Each coordinate below 0 or up to 1e-10 becomes 0; the others become v + 0.5 truncated to an
/// unsigned 32-bit value, 4294967295 at most.
PVGRAPHICS_EXPORT void roundPtToNoNeg(KtGePoint2d &point);
/// Each coordinate rounded half away from zero into the 32-bit range.
PVGRAPHICS_EXPORT void setIntPt2d(int *out, const KtGePoint2d &point);
/// Rows 0, 1, 2 and columns 0, 1, 3 of the 4 by 4 matrix.
PVGRAPHICS_EXPORT void zrutMatrix2dFromMatrix3d(KtGeMatrix2d &out, const KtGeMatrix3d &in);
/// Clamps x to 0..width and y to 0..height; true when anything changed.
PVGRAPHICS_EXPORT bool fixPoint(KtGePoint2d &point, int width, int height);
/// Clamps both corners as fixPoint does; true when any coordinate changed.
PVGRAPHICS_EXPORT bool fixScreenRect(KtGeExtents2d &rect, int width, int height);
