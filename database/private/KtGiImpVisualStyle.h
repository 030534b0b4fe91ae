// Not public: the data of a visual style value, and the base of the visual style object's data.
#pragma once

#include "KtCmColor.h"
#include "KtGiDisplayStyle.h"
#include "KtGiVariant.h"
#include "KtGiVisualStyle.h"
#include "KtString.h"

/// Holds what a visual style shows: the three style parts, the type, one operation per property
/// and the properties that are not part of the style parts. A new one is of type kCustom with
/// the defaults of every part and is configured for no type.
class PVDATABASE_EXPORT KtGiImpVisualStyle : public KtGiVisualStyle
{
public:
    KtGiImpVisualStyle();
    /// Every setting, property, operation and the type of other.
    KtGiImpVisualStyle(const KtGiImpVisualStyle &other);
    ~KtGiImpVisualStyle() override;

    /// Assigns the face, edge and display styles only, as the public assignment does.
    KtGiImpVisualStyle &operator=(const KtGiImpVisualStyle &other);
    /// Copies every setting, property, operation and the type of other.
    void copyAll(const KtGiImpVisualStyle &other);

    Type type() const { return m_type; }

    /// configureForType, then stores the type; false when the configuration threw.
    bool setType(Type type);
    void configureForType(Type type);

    const KtGiFaceStyle &faceStyle() const { return m_faceStyle; }

    KtGiFaceStyle &faceStyle() { return m_faceStyle; }

    const KtGiEdgeStyle &edgeStyle() const { return m_edgeStyle; }

    KtGiEdgeStyle &edgeStyle() { return m_edgeStyle; }

    const KtGiDisplayStyle &displayStyle() const { return m_displayStyle; }

    KtGiDisplayStyle &displayStyle() { return m_displayStyle; }

    void setFaceStyle(const KtGiFaceStyle &style);
    void setEdgeStyle(const KtGiEdgeStyle &style);
    void setDisplayStyle(const KtGiDisplayStyle &style);
    /// The three style parts equal.
    bool isEqualStyle(const KtGiImpVisualStyle &other) const;

    bool setTrait(Property property, Operation operation) override;
    bool setTrait(Property property, const KtGiVariant *value,
                  Operation operation = KtGiVisualStyleOperations::kSet) override;
    bool setTrait(Property property, int value,
                  Operation operation = KtGiVisualStyleOperations::kSet) override;
    bool setTrait(Property property, bool value,
                  Operation operation = KtGiVisualStyleOperations::kSet) override;
    bool setTrait(Property property, double value,
                  Operation operation = KtGiVisualStyleOperations::kSet) override;
    bool setTrait(Property property, double red, double green, double blue,
                  Operation operation = KtGiVisualStyleOperations::kSet) override;
    bool setTrait(Property property, const KtCmColor *value,
                  Operation operation = KtGiVisualStyleOperations::kSet) override;
    bool setTrait(Property property, const KtString *value,
                  Operation operation = KtGiVisualStyleOperations::kSet) override;
    const KtGiVariant *trait(Property property, Operation *operation = nullptr) const override;
    Operation operation(Property property) const override;
    bool setTraitFlag(Property property, unsigned int bits, bool on = true) override;
    bool traitFlag(Property property, unsigned int bits) const override;

    // The predefined configurations; each overwrites what it sets and leaves the type.
    void configureForInit();
    /// The properties that the 2013 format added; flag turns property 28 on and 30 off.
    void configureForAc27(bool flag);
    void configureForFlat();
    void configureForFlatWithEdges();
    void configureForGouraud();
    void configureForGouraudWithEdges();
    void configureFor2DWireframe();
    void configureFor3DWireframe();
    void configureForHidden();
    void configureForBasic();
    void configureForRealistic();
    void configureForConceptual();
    void configureForDim();
    void configureForBrighten();
    void configureForThicken();
    void configureForLinePattern();
    void configureForFacePattern();
    void configureForColorChange();
    void configureForFaceOnly();
    void configureForEdgeOnly();
    void configureForDisplayOnly();
    void configureForJitterOff();
    void configureForOverhangOff();
    void configureForEdgeColorOff();
    void configureForShadesOfGray();
    void configureForSketchy();
    void configureForXRay();
    void configureForShadedWithEdges();
    void configureForShaded();
    void configureForByViewport();
    void configureForByLayer();
    void configureForByBlock();
    void configureForEmptyStyle();

private:
    /// Stores a value whose type already matches the property's.
    void storeValue(Property property, const KtGiVariant &value);
    /// The property's current value into the trait value.
    void readValue(Property property) const;
    /// Every operation to operation.
    void setAllOperations(Operation operation);

    mutable KtGiVariant m_traitValue;
    KtGiFaceStyle m_faceStyle;
    KtGiEdgeStyle m_edgeStyle;
    KtGiDisplayStyle m_displayStyle;
    Type m_type = kCustom;
    Operation m_operations[KtGiVisualStyleProperties::kPropertyCount];
    bool m_prop28 = false;
    bool m_prop29 = true;
    bool m_prop30 = true;
    bool m_prop31 = false;
    bool m_prop32 = false;
    bool m_prop33 = false;
    bool m_prop34 = false;
    bool m_prop35 = false;
    bool m_prop36 = false;
    int m_prop37 = 50;
    double m_prop38 = 0.0;
    double m_prop39 = 1.0;
    int m_prop40 = 0;
    KtCmColor m_prop41;
    int m_prop42 = 50;
    int m_prop43 = 3;
    KtCmColor m_prop44;
    bool m_prop45 = false;
    int m_prop46 = 50;
    int m_prop47 = 50;
    int m_prop48 = 50;
    bool m_prop49 = false;
    int m_prop50 = 50;
    KtCmColor m_prop51;
    double m_prop52 = 1.0;
    KtString m_prop54;
    bool m_prop55 = false;
    double m_prop56 = 1.0;
    double m_prop57 = 1.0;
};
