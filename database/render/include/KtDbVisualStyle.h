#pragma once

// The visual style object: a named set of display settings kept in "ACAD_VISUALSTYLE".

#include "KtDbObject.h"
#include "KtGiDisplayStyle.h"
#include "KtGiVariant.h"
#include "KtGiVisualStyle.h"
#include "KtRxClass.h"

#include <cstdint>

class KtCmColor;
class KtDbImpVisualStyle;
class KtGiDrawableTraits;
class KtGsNode;

/// A visual style of a drawing: the type, the face, edge and display styles and the further
/// numbered properties of a visual style value, each with its operation, plus a description and
/// an internal-use flag. Viewports, views and layouts refer to it by id. Every operation
/// forwards to the implementation, which is a visual style value in its own right.
class PVDATABASE_EXPORT KtDbVisualStyle : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbVisualStyle)
public:
    /// Registers the class as rxInit does, with a callback for a changed application name.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    using Property = KtGiVisualStyleProperties::Property;
    using Operation = KtGiVisualStyleOperations::Operation;

    KtDbVisualStyle();
    ~KtDbVisualStyle() override;

    // Properties: the setters change the value directly, without marking the object
    // modified; each answers eOk.
    Tavo::ErrorStatus setTrait(Property property, const KtGiVariant *value,
                               Operation operation = KtGiVisualStyleOperations::kSet);
    Tavo::ErrorStatus setTrait(Property property, int value,
                               Operation operation = KtGiVisualStyleOperations::kSet);
    Tavo::ErrorStatus setTrait(Property property, bool value,
                               Operation operation = KtGiVisualStyleOperations::kSet);
    Tavo::ErrorStatus setTrait(Property property, double value,
                               Operation operation = KtGiVisualStyleOperations::kSet);
    Tavo::ErrorStatus setTrait(Property property, double red, double green, double blue,
                               Operation operation = KtGiVisualStyleOperations::kSet);
    Tavo::ErrorStatus setTrait(Property property, const KtCmColor *value,
                               Operation operation = KtGiVisualStyleOperations::kSet);
    /// The value of property, in one variant of the object that the next call overwrites; its
    /// operation through operation when not null.
    const KtGiVariant &trait(Property property, Operation *operation = nullptr) const;
    Tavo::ErrorStatus setTraitFlag(Property property, unsigned int bits, bool on = true);
    bool traitFlag(Property property, unsigned int bits) const;

    KtGiVisualStyle::Type type() const;
    /// Configures every property for the type, then keeps it. eOk.
    Tavo::ErrorStatus setType(KtGiVisualStyle::Type type);
    /// The same for a type given by its number.
    Tavo::ErrorStatus setType(int type);

    const KtGiFaceStyle &faceStyle() const;
    /// eOk.
    Tavo::ErrorStatus setFaceStyle(const KtGiFaceStyle &style);
    const KtGiEdgeStyle &edgeStyle() const;
    /// eOk.
    Tavo::ErrorStatus setEdgeStyle(const KtGiEdgeStyle &style);
    const KtGiDisplayStyle &displayStyle() const;
    /// eOk.
    Tavo::ErrorStatus setDisplayStyle(const KtGiDisplayStyle &style);

    const wchar_t *description() const;
    /// eInvalidInput for a null text, else eOk.
    Tavo::ErrorStatus setDescription(const wchar_t *description);

    virtual bool isInternalUseOnly() const;
    virtual void setInternalUseOnly(bool internalUseOnly);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus copyTo(KtGiVisualStyle *style) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus copyFrom(const KtGiVisualStyle *style);
    using KtDbObject::copyFrom;

    /// Nothing: a visual style draws nothing. 0.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    /// Nothing: the object holds no graphics node.
    void setGsNode(KtGsNode *node) override;
    /// Null.
    KtGsNode *gsNode() const override;
    /// The object itself.
    KtGiDrawable *drawable() override;

    /// The layout of the file's version: the 2007 format and older in fixed widths, 2010 with
    /// the style parts' properties and their operations, 2013 with every property.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// 100 "AcDbVisualStyle", 2 the description, 70 the type, then the properties as groups
    /// (up to 2010, each followed by 176 its operation from 2010 on) or, from 2013 on, as a
    /// chain of 58 values.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Before a save to an older version: the newer properties ride in a round-trip record,
    /// and an unreferenced anonymous custom style is left out of the file (eNotHandled).
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

protected:
    explicit KtDbVisualStyle(KtDbSystemInternals *);

private:
    KtDbImpVisualStyle *imp() const;
};
