// The traits object for drawables that are not entities.
#pragma once

#include "KtGiDrawableTraits.h"

/// The base of the traits of lights, backgrounds and render settings. Its setters ignore what
/// they are given, and its getters answer fixed values: colour index 0, the true colour with
/// method kByColor and value 0, null ids, fill type 1, lineweight 0 and scale and thickness 0.0.
class PVDATABASE_EXPORT KtGiNonEntityTraits : public KtGiDrawableTraits
{
    KTRX_DECLARE_CLASS(KtGiNonEntityTraits)
public:
    ~KtGiNonEntityTraits() override;

    void setColor(std::uint16_t colorIndex) override;
    void setTrueColor(const KtCmEntityColor &color) override;
    void setLayer(KtDbObjectId layerId) override;
    void setLineType(KtDbObjectId lineTypeId) override;
    void setSelectionMarker(std::int64_t marker) override;
    void setFillType(KtGiFillType fillType) override;
    void setLineWeight(KtDb::LineWeight lineWeight) override;
    void setLineTypeScale(double scale = 1.0) override;
    void setThickness(double thickness) override;
    void setMaterial(KtDbObjectId materialId) override;
    void setSelectionGeom(bool selectionGeom) override;
    void setupForEntity(KtDbEntity *entity) override;
    void addLight(const KtDbObjectId &lightId) override;

    std::uint16_t color() const override;
    KtCmEntityColor trueColor() const override;
    KtDbObjectId layerId() const override;
    KtDbObjectId lineTypeId() const override;
    KtGiFillType fillType() const override;
    KtDb::LineWeight lineWeight() const override;
    double lineTypeScale() const override;
    double thickness() const override;
    KtDbObjectId materialId() const override;
    bool selectionGeom() const override;
};
