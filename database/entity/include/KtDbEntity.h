#pragma once

// An object that is drawn in a block: the base of every entity.

#include "KtCmColor.h"
#include "KtCmTransparency.h"
#include "KtDb.h"
#include "KtDbObject.h"

class KtDbDatabase;
class KtDbEntityImp;
class KtDbSystemInternals;

/// An object that is drawn in a block: the base of every entity. It carries the properties
/// common to every entity (colour, layer, linetype and its scale, lineweight, plot style,
/// material, transparency, visibility, shadows and visual styles) and files them before the
/// fields of the derived class.
class PVDATABASE_EXPORT KtDbEntity : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbEntity)
public:
    /// Which visual style setVisualStyle sets.
    enum VisualStyleType { kFullVisualStyle = 0, kFaceVisualStyle = 1, kEdgeVisualStyle = 2 };

    /// A new entity with unset properties: no colour (method 0xC8), lineweight 28 until
    /// setDatabaseDefaults, no layer or linetype, linetype scale 1.
    KtDbEntity();
    ~KtDbEntity() override;

    // Properties. Getters of an entity whose implementation is not an entity's answer the
    // defaults of a new entity.
    KtCmColor color() const;
    short colorIndex() const;
    KtCmEntityColor entityColor() const;
    KtCmTransparency transparency() const;
    KtDbObjectId layerId() const;
    KtDbObjectId linetypeId() const;
    double linetypeScale() const;
    KtDbObjectId materialId() const;
    /// A new text (delete[]); null without database.
    wchar_t *plotStyleName() const;
    /// The plot style id into id; answers the type.
    KtDb::PlotStyleNameType getPlotStyleNameId(KtDbObjectId &id) const;
    /// 0 visible, 1 invisible.
    int visibility() const;
    KtDb::LineWeight lineWeight() const;
    bool castShadows() const;
    bool receiveShadows() const;
    KtDbObjectId visualStyle(VisualStyleType type) const;

    /// Stores the colour; a colour with a colour-book name is also linked to the entry of that
    /// name in the drawing's colour dictionary, which is added when missing. eOk.
    virtual Tavo::ErrorStatus setColor(const KtCmColor &color, bool doSubents = true);
    /// eInvalidInput for an index that is not 0..257, -255..-1 or -32700.
    virtual Tavo::ErrorStatus setColorIndex(unsigned short index, bool doSubents = true);
    virtual Tavo::ErrorStatus setTransparency(const KtCmTransparency &transparency,
                                              bool doSubents = true);
    /// eNoDatabase, eInvalidInput for null, the plot style dictionary's errors; a name the
    /// dictionary lacks (other than ByLayer and ByBlock) is added to it.
    virtual Tavo::ErrorStatus setPlotStyleName(const wchar_t *name, bool doSubents = true);
    virtual Tavo::ErrorStatus setPlotStyleName(KtDb::PlotStyleNameType type,
                                               KtDbObjectId id = KtDbObjectId(),
                                               bool doSubents = true);
    /// By name: eNoDatabase without database; eNotImplementedYet while layers cannot be found
    /// by name from here.
    virtual Tavo::ErrorStatus setLayer(const wchar_t *name, bool doSubents = true,
                                       bool allowHiddenLayer = false);
    /// Stores the id unchecked.
    virtual Tavo::ErrorStatus setLayer(KtDbObjectId id, bool doSubents = true,
                                       bool allowHiddenLayer = false);
    /// By name: as setLayer by name.
    virtual Tavo::ErrorStatus setLinetype(const wchar_t *name, bool doSubents = true);
    virtual Tavo::ErrorStatus setLinetype(KtDbObjectId id, bool doSubents = true);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setMaterial(const wchar_t *name, bool doSubents = true);
    virtual Tavo::ErrorStatus setMaterial(KtDbObjectId id, bool doSubents = true);
    /// No range check; 1 removes the stored scale.
    virtual Tavo::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);
    /// 0 visible, any other value invisible.
    virtual Tavo::ErrorStatus setVisibility(int visibility, bool doSubents = true);
    /// No range check.
    virtual Tavo::ErrorStatus setLineWeight(KtDb::LineWeight weight, bool doSubents = true);
    virtual Tavo::ErrorStatus setCastShadows(bool on);
    virtual Tavo::ErrorStatus setReceiveShadows(bool on);
    /// eInvalidInput for a type outside the three.
    virtual Tavo::ErrorStatus setVisualStyle(KtDbObjectId id, VisualStyleType type,
                                             bool doSubents = true);

    /// The unset properties from db's current ones (CLAYER, CELTYPE, CMATERIAL, CECOLOR,
    /// CELTSCALE, CELWEIGHT for a lineweight still 28); null db: the entity's own database,
    /// else the working one.
    void setDatabaseDefaults(KtDbDatabase *db = nullptr);
    /// Layer, colour, transparency, linetype and scale, lineweight, plot style, visibility and
    /// material of source. eOk; eWrongObjectType when either entity has no entity data.
    Tavo::ErrorStatus setPropertiesFrom(const KtDbEntity *source, bool doSubents = true);

protected:
    /// A facade without implementation: the derived constructor installs its own.
    explicit KtDbEntity(KtDbSystemInternals *);

private:
    KtDbEntityImp *entityImp() const;
};
