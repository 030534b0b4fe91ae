// A visual style value: numbered properties with their operations.
#pragma once

#include "KtGiDisplayStyle.h"
#include "KtGiVariant.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

class KtCmColor;
class KtGiImpVisualStyle;
class KtString;

/// The numbered properties of a visual style; 0 to 27 and 53 live in the face, edge and display
/// styles, the others in the visual style itself.
namespace KtGiVisualStyleProperties {
enum Property : int {
    kFaceLightingModel = 0,
    kFaceLightingQuality = 1,
    kFaceColorMode = 2,
    kFaceModifiers = 3,
    kFaceOpacity = 4,
    kFaceSpecular = 5,
    kFaceMonoColor = 6,
    kEdgeModel = 7,
    kEdgeStyles = 8,
    kEdgeIntersectionColor = 9,
    kEdgeObscuredColor = 10,
    kEdgeObscuredLinetype = 11,
    kEdgeIntersectionLinetype = 12,
    kEdgeCreaseAngle = 13,
    kEdgeModifiers = 14,
    kEdgeColor = 15,
    kEdgeOpacity = 16,
    kEdgeWidth = 17,
    kEdgeOverhang = 18,
    kEdgeJitterAmount = 19,
    kEdgeSilhouetteColor = 20,
    kEdgeSilhouetteWidth = 21,
    kEdgeHaloGap = 22,
    kEdgeIsolines = 23,
    kEdgeHidePrecision = 24,
    kDisplaySettings = 25,
    kDisplayBrightness = 26,
    kDisplayShadowType = 27,
    kPost2010Prop28 = 28,
    kPost2010Prop29 = 29,
    kPost2010Prop30 = 30,
    kPost2010Prop31 = 31,
    kPost2010Prop32 = 32,
    kPost2010Prop33 = 33,
    kPost2010Prop34 = 34,
    kPost2010Prop35 = 35,
    kPost2010Prop36 = 36,
    kPost2010Prop37 = 37,
    kPost2010Prop38 = 38,
    kPost2010Prop39 = 39,
    kPost2010Prop40 = 40,
    kPost2010Prop41 = 41,
    kPost2010Prop42 = 42,
    kPost2010Prop43 = 43,
    kPost2010Prop44 = 44,
    kPost2010Prop45 = 45,
    kPost2010Prop46 = 46,
    kPost2010Prop47 = 47,
    kPost2010Prop48 = 48,
    kPost2010Prop49 = 49,
    kPost2010Prop50 = 50,
    kPost2010Prop51 = 51,
    kPost2010Prop52 = 52,
    kEdgeWiggleAmount = 53,
    kPost2010Prop54 = 54,
    kPost2010Prop55 = 55,
    kPost2010Prop56 = 56,
    kPost2010Prop57 = 57
};

/// Number of properties: valid property numbers are 0 to kPropertyCount - 1.
constexpr int kPropertyCount = 58;
} // namespace KtGiVisualStyleProperties

/// Whether a visual style sets a property itself; stored, configured and filed, never applied.
namespace KtGiVisualStyleOperations {
enum Operation : int {
    kInvalidOperation = -1, ///< answer of operation() for a property out of range
    kInherit = 0,           ///< the property comes from elsewhere
    kSet = 1,               ///< the style's own value applies
    kDisable = 2            ///< the predefined "off" types put this on the edge modifiers
};
} // namespace KtGiVisualStyleOperations

/// The value type (KtGiVariant::VariantType) of each property, by property number.
PVDATABASE_EXPORT extern const KtGiVariant::VariantType
        g_giVisualStylePropTypes[KtGiVisualStyleProperties::kPropertyCount];

/// How a view shows geometry: a face, an edge and a display style plus settings of its own, all
/// reachable as numbered properties, each with an operation. A style built by its public
/// constructors owns an implementation object and forwards to it; the implementation object is
/// itself a visual style.
class PVDATABASE_EXPORT KtGiVisualStyle : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiVisualStyle)
public:
    /// The predefined kinds; every one but kCustom has a configuration.
    enum Type : int {
        kShadesOfGray = -8,
        kSketchy = -7,
        kXRay = -6,
        kShadedWithEdges = -5,
        kShaded = -4,
        kByViewport = -3,
        kByLayer = -2,
        kByBlock = -1,
        kFlat = 0,
        kFlatWithEdges = 1,
        kGouraud = 2,
        kGouraudWithEdges = 3,
        k2DWireframe = 4,
        k3DWireframe = 5,
        kHidden = 6,
        kBasic = 7,
        kRealistic = 8,
        kConceptual = 9,
        kCustom = 10,
        kDim = 11,
        kBrighten = 12,
        kThicken = 13,
        kLinePattern = 14,
        kFacePattern = 15,
        kColorChange = 16,
        kFaceOnly = 17,
        kEdgeOnly = 18,
        kDisplayOnly = 19,
        kJitterOff = 20,
        kOverhangOff = 21,
        kEdgeColorOff = 22,
        kEmptyStyle = 23
    };

    using Property = KtGiVisualStyleProperties::Property;
    using Operation = KtGiVisualStyleOperations::Operation;

    /// A custom style with the default settings.
    KtGiVisualStyle();
    /// A style configured for type, of that type.
    explicit KtGiVisualStyle(Type type);
    /// A copy of every setting, property, operation and the type of other.
    KtGiVisualStyle(const KtGiVisualStyle &other);
    ~KtGiVisualStyle() override;

    Type type() const;
    /// Configures the style for type, then stores the type; false when a configuration failed.
    bool setType(Type type);
    /// Configures the style for type without storing it; kCustom and unknown numbers change nothing.
    void configureForType(Type type);

    const KtGiFaceStyle &faceStyle() const;
    KtGiFaceStyle &faceStyle();
    const KtGiEdgeStyle &edgeStyle() const;
    KtGiEdgeStyle &edgeStyle();
    const KtGiDisplayStyle &displayStyle() const;
    KtGiDisplayStyle &displayStyle();
    void setFaceStyle(const KtGiFaceStyle &style);
    void setEdgeStyle(const KtGiEdgeStyle &style);
    void setDisplayStyle(const KtGiDisplayStyle &style);

    /// Assigns the face, edge and display styles of other; the type, properties 28 to 57 and the
    /// operations stay.
    KtGiVisualStyle &operator=(const KtGiVisualStyle &other);
    /// Face, edge and display styles equal.
    bool operator==(const KtGiVisualStyle &other) const;

    /// Stores the operation of property; false when the property is out of range.
    virtual bool setTrait(Property property, Operation operation);
    /// Stores value and operation; false (nothing changed) when the property is out of range,
    /// value is null or its type is not the property's type (no conversion).
    virtual bool setTrait(Property property, const KtGiVariant *value,
                          Operation operation = KtGiVisualStyleOperations::kSet);
    virtual bool setTrait(Property property, int value,
                          Operation operation = KtGiVisualStyleOperations::kSet);
    virtual bool setTrait(Property property, bool value,
                          Operation operation = KtGiVisualStyleOperations::kSet);
    virtual bool setTrait(Property property, double value,
                          Operation operation = KtGiVisualStyleOperations::kSet);
    /// A true colour of the components truncated to integers, low 8 bits each.
    virtual bool setTrait(Property property, double red, double green, double blue,
                          Operation operation = KtGiVisualStyleOperations::kSet);
    /// Only the colour value is kept, not its colour or book name; false for null.
    virtual bool setTrait(Property property, const KtCmColor *value,
                          Operation operation = KtGiVisualStyleOperations::kSet);
    /// False for null.
    virtual bool setTrait(Property property, const KtString *value,
                          Operation operation = KtGiVisualStyleOperations::kSet);
    /// The property's value and, through operation when not null, its operation. The answer is
    /// one value held by the style: the next trait, traitFlag or setTraitFlag call overwrites it.
    /// For a property out of range that value comes back unchanged.
    virtual const KtGiVariant *trait(Property property, Operation *operation = nullptr) const;
    /// kInvalidOperation for a property out of range.
    virtual Operation operation(Property property) const;
    /// Sets (on) or clears bits of a flag property (3, 8, 14, 25, 27) keeping its operation;
    /// false for other properties. Throws PvErrorStatus(eInvalidInput) for a property above 57.
    virtual bool setTraitFlag(Property property, unsigned int bits, bool on = true);
    /// Whether any of bits is set in a flag property; false for other properties.
    /// Throws PvErrorStatus(eInvalidInput) for a property above 58.
    virtual bool traitFlag(Property property, unsigned int bits) const;

    /// The value type of property. Throws PvErrorStatus(eInvalidInput) for a property above 57.
    static KtGiVariant::VariantType propertyType(Property property);

    /// Null: the implementation is not handed out.
    const KtGiImpVisualStyle *readImp() const;
    /// Null: the implementation is not handed out.
    KtGiImpVisualStyle *writeImp();

protected:
    /// For the implementation object, which is a style itself and owns no other.
    explicit KtGiVisualStyle(KtGiImpVisualStyle *imp);

private:
    KtGiImpVisualStyle *imp();
    const KtGiImpVisualStyle *imp() const;

    KtGiImpVisualStyle *m_pImpl = nullptr;
};
