// The traits of what a drawable draws next.
#pragma once

#include "KtCmEntityColor.h"
#include "KtCmTransparency.h"
#include "KtDbObjectId.h"
#include "KtGiTypes.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

/// A change applies to the geometry drawn after it. Colour, layer, linetype, selection marker,
/// fill, lineweight, linetype scale, thickness and transparency are the implementer's; the
/// other traits do nothing here and answer their neutral values. Owned by the vectoriser.
class PVDATABASE_EXPORT KtGiSubEntityTraits : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiSubEntityTraits)
public:
    /// Whether geometry casts and receives shadows (two bits).
    enum ShadowFlags : std::uint32_t {
        kShadowsCastAndReceive = 0,
        kShadowsDoesNotCast = 1,
        kShadowsDoesNotReceive = 2,
        kShadowsIgnore = kShadowsDoesNotCast | kShadowsDoesNotReceive
    };

    ~KtGiSubEntityTraits() override;

    virtual void setColor(std::uint16_t colorIndex) = 0;
    virtual void setTrueColor(const KtCmEntityColor &color) = 0;
    virtual void setLayer(KtDbObjectId layerId) = 0;
    virtual void setLineType(KtDbObjectId lineTypeId) = 0;
    /// -1 for no marker.
    virtual void setSelectionMarker(std::int64_t marker) = 0;
    virtual void setFillType(KtGiFillType fillType) = 0;
    virtual void setLineWeight(KtDb::LineWeight lineWeight) = 0;
    virtual void setLineTypeScale(double scale = 1.0) = 0;
    virtual void setThickness(double thickness) = 0;

    /// Does nothing here.
    virtual void setVisualStyle(KtDbObjectId visualStyleId) { (void)visualStyleId; }

    /// eNotImplementedYet here.
    virtual Tavo::ErrorStatus setEdgeStyleOverride(std::uint32_t mask, const KtGiEdgeStyle &style);

    /// Does nothing here.
    virtual void setPlotStyleName(KtDb::PlotStyleNameType type,
                                  KtDbObjectId plotStyleNameId = KtDbObjectId::kNull)
    {
        (void)type;
        (void)plotStyleNameId;
    }

    /// Does nothing here.
    virtual void setMaterial(KtDbObjectId materialId) { (void)materialId; }

    /// Does nothing here; the traits never own the mapper.
    virtual void setMapper(const KtGiMapper *mapper) { (void)mapper; }

    /// Does nothing here.
    virtual void setSectionable(bool sectionable) { (void)sectionable; }

    /// eNotImplementedYet here.
    virtual Tavo::ErrorStatus setDrawFlags(std::uint32_t flags);
    /// eNotImplementedYet here.
    virtual Tavo::ErrorStatus setShadowFlags(ShadowFlags flags);

    /// Does nothing here.
    virtual void setSelectionGeom(bool selectionGeom) { (void)selectionGeom; }

    /// Does nothing here.
    virtual void setTransparency(const KtCmTransparency &transparency) { (void)transparency; }

    virtual std::uint16_t color() const = 0;
    virtual KtCmEntityColor trueColor() const = 0;
    virtual KtDbObjectId layerId() const = 0;
    virtual KtDbObjectId lineTypeId() const = 0;
    virtual KtGiFillType fillType() const = 0;
    virtual KtDb::LineWeight lineWeight() const = 0;
    virtual double lineTypeScale() const = 0;
    virtual double thickness() const = 0;

    /// The null id here.
    virtual KtDbObjectId visualStyle() const { return KtDbObjectId::kNull; }

    /// eNotImplementedYet here, mask and style untouched.
    virtual Tavo::ErrorStatus edgeStyleOverride(std::uint32_t &mask, KtGiEdgeStyle &style) const;
    /// 0 here, plotStyleNameId untouched.
    virtual KtDb::PlotStyleNameType getPlotStyleNameId(KtDbObjectId &plotStyleNameId) const;

    /// The null id here.
    virtual KtDbObjectId materialId() const { return KtDbObjectId::kNull; }

    /// Null here.
    virtual const KtGiMapper *mapper() const { return nullptr; }

    /// false here.
    virtual bool sectionable() const { return false; }

    /// 0 here.
    virtual std::uint32_t drawFlags() const { return 0; }

    /// kShadowsCastAndReceive (0) here.
    virtual ShadowFlags shadowFlags() const { return kShadowsCastAndReceive; }

    /// false here.
    virtual bool selectionGeom() const { return false; }

    /// A new transparency (by layer, alpha 255) here.
    virtual KtCmTransparency transparency() const { return KtCmTransparency(); }
};
