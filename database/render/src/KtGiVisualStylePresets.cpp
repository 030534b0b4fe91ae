// The configurations of the predefined visual style types.
#include "KtCmColor.h"
#include "KtGiImpVisualStyle.h"

using namespace KtGiVisualStyleProperties;
using KtGiVisualStyleOperations::kDisable;
using KtGiVisualStyleOperations::kInherit;
using KtGiVisualStyleOperations::kSet;

namespace {

// Both words are ready-made arguments for setColor and reach it through presetColor. They are also
// compared against nothing else here, so a new preset can use another word freely.
constexpr unsigned int kPresetIndex7 = 0xC3000007u;
constexpr unsigned int kPresetNone = 0xC8000000u;

// The channels go in as bytes below a fixed top byte: presetRgb(128, 128, 128) gives 0xC2808080.
// Each channel must lie in 0..255, because nothing masks it and a larger value would run into its
// neighbour's bits.
unsigned int presetRgb(unsigned int red, unsigned int green, unsigned int blue)
{
    return 0xC2000000u | red << 16 | green << 8 | blue;
}

// The status of setColor is dropped, so a word it rejects goes unnoticed here.
KtCmColor presetColor(unsigned int word)
{
    KtCmColor color;
    (void)color.setColor(word);
    return color;
}

// Every setting a full configuration writes, preset to the base configuration.
struct VisualStylePreset
{
    // Enumerated settings are kept as plain integers and cast to the style's own types in
    // presetApply, so the compiler does not check that a number names an enumerator.
    int lightingModel = 2;
    int lightingQuality = 2;
    int faceColorMode = 0;
    double faceOpacity = 0.6;
    double specularAmount = 30.0;
    bool specularEnable = false;
    // This is the word presetRgb(255, 255, 255) would build.
    unsigned int monoColor = 0xC2FFFFFFu;
    unsigned int faceModifiers = 0;

    int edgeModel = 1;
    unsigned int edgeStyles = 4;
    unsigned int intersectionColor = kPresetIndex7;
    unsigned int obscuredColor = kPresetNone;
    int obscuredLinetype = 1;
    double creaseAngle = 1.0;
    // The modifiers are one mask of bits, so a preset that wants to keep the base bit must include
    // it: 12 keeps the 8 and adds 4, while 0 drops it.
    unsigned int edgeModifiers = 8;
    unsigned int edgeColor = kPresetIndex7;
    double edgeOpacity = 1.0;
    int edgeWidth = 1;
    int overhangAmount = 6;
    int jitterAmount = 2;
    int wiggleAmount = 2;
    unsigned int silhouetteColor = kPresetIndex7;
    short silhouetteWidth = 5;
    int haloGap = 0;
    unsigned short isolines = 0;
    bool hidePrecision = false;
    int edgeStyleApply = 0;
    int intersectionLinetype = 1;

    unsigned int displaySettings = 1;
    double brightness = 0.0;
    int shadowType = 0;

    // Passed on to configureForAc27. The 2D wireframe is the one preset that turns it on.
    bool ac27Flag = false;
};

// The settings in the order the base configuration lists them, every enable argument false but
// the specular one a preset asks for.
void presetApply(KtGiImpVisualStyle &style, const VisualStylePreset &p)
{
    // The three parts are taken by reference so that the setters change the style itself and not a
    // copy.
    KtGiFaceStyle &face = style.faceStyle();
    face.setLightingModel(static_cast<KtGiFaceStyle::LightingModel>(p.lightingModel));
    face.setLightingQuality(static_cast<KtGiFaceStyle::LightingQuality>(p.lightingQuality));
    face.setFaceColorMode(static_cast<KtGiFaceStyle::FaceColorMode>(p.faceColorMode));
    face.setOpacityLevel(p.faceOpacity, false);
    face.setSpecularAmount(p.specularAmount, p.specularEnable);
    face.setMonoColor(presetColor(p.monoColor), false);
    // This must stay behind the opacity, specular and mono color setters, since the mask written
    // here decides the final face modifier bits. Moving it up would change the result of a preset
    // with specularEnable on.
    face.setFaceModifiers(p.faceModifiers);

    KtGiEdgeStyle &edge = style.edgeStyle();
    edge.setEdgeModel(static_cast<KtGiEdgeStyle::EdgeModel>(p.edgeModel));
    edge.setEdgeStyles(p.edgeStyles);
    edge.setIntersectionColor(presetColor(p.intersectionColor));
    edge.setObscuredColor(presetColor(p.obscuredColor));
    edge.setObscuredLinetype(static_cast<KtGiEdgeStyle::Linetype>(p.obscuredLinetype));
    edge.setCreaseAngle(p.creaseAngle);
    // Unlike the face mask, the edge mask is written before the setters that take an enable
    // argument. Passing true to one of those would therefore act after the mask, not before it.
    edge.setEdgeModifiers(p.edgeModifiers);
    edge.setEdgeColor(presetColor(p.edgeColor), false);
    edge.setOpacityLevel(p.edgeOpacity, false);
    edge.setEdgeWidth(p.edgeWidth, false);
    edge.setOverhangAmount(p.overhangAmount, false);
    edge.setJitterAmount(static_cast<KtGiEdgeStyle::JitterAmount>(p.jitterAmount), false);
    edge.setWiggleAmount(static_cast<KtGiEdgeStyle::WiggleAmount>(p.wiggleAmount), false);
    edge.setSilhouetteColor(presetColor(p.silhouetteColor));
    edge.setSilhouetteWidth(p.silhouetteWidth);
    edge.setHaloGap(p.haloGap, false);
    edge.setIsolines(p.isolines);
    edge.setHidePrecision(p.hidePrecision);
    edge.setEdgeStyleApply(static_cast<KtGiEdgeStyle::EdgeStyleApply>(p.edgeStyleApply));
    edge.setIntersectionLinetype(static_cast<KtGiEdgeStyle::Linetype>(p.intersectionLinetype));

    KtGiDisplayStyle &display = style.displayStyle();
    display.setDisplaySettings(p.displaySettings);
    display.setBrightness(p.brightness);
    display.setShadowType(static_cast<KtGiDisplayStyle::ShadowType>(p.shadowType));

    // Comes last because it also marks the face, edge and display range as set, after the values
    // are in place.
    style.configureForAc27(p.ac27Flag);
}

// The flat and Gouraud kinds share their face settings and display settings.
VisualStylePreset presetShadedFaces()
{
    // Returned by value, so a caller can adjust its own copy before applying it without affecting
    // the other shaded kinds.
    VisualStylePreset p;
    p.faceColorMode = 1;
    p.faceModifiers = 2;
    p.edgeStyles = 0;
    p.displaySettings = 13;
    return p;
}

} // namespace

// Picks the method that writes the settings of one kind; the type itself is not recorded here. The
// kinds from flat to color change edit a preset and apply it once, while the later ones run
// configureForInit and then alter the style. A new kind needs a case here as well as its method.
void KtGiImpVisualStyle::configureForType(Type type)
{
    switch (type) {
    case kFlat:
        configureForFlat();
        break;
    case kFlatWithEdges:
        configureForFlatWithEdges();
        break;
    case kGouraud:
        configureForGouraud();
        break;
    case kGouraudWithEdges:
        configureForGouraudWithEdges();
        break;
    case k2DWireframe:
        configureFor2DWireframe();
        break;
    case k3DWireframe:
        configureFor3DWireframe();
        break;
    case kHidden:
        configureForHidden();
        break;
    case kBasic:
        configureForBasic();
        break;
    case kRealistic:
        configureForRealistic();
        break;
    case kConceptual:
        configureForConceptual();
        break;
    case kDim:
        configureForDim();
        break;
    case kBrighten:
        configureForBrighten();
        break;
    case kThicken:
        configureForThicken();
        break;
    case kLinePattern:
        configureForLinePattern();
        break;
    case kFacePattern:
        configureForFacePattern();
        break;
    case kColorChange:
        configureForColorChange();
        break;
    case kFaceOnly:
        configureForFaceOnly();
        break;
    case kEdgeOnly:
        configureForEdgeOnly();
        break;
    case kDisplayOnly:
        configureForDisplayOnly();
        break;
    case kJitterOff:
        configureForJitterOff();
        break;
    case kOverhangOff:
        configureForOverhangOff();
        break;
    case kEdgeColorOff:
        configureForEdgeColorOff();
        break;
    case kEmptyStyle:
        configureForEmptyStyle();
        break;
    case kShadesOfGray:
        configureForShadesOfGray();
        break;
    case kSketchy:
        configureForSketchy();
        break;
    case kXRay:
        configureForXRay();
        break;
    case kShadedWithEdges:
        configureForShadedWithEdges();
        break;
    case kShaded:
        configureForShaded();
        break;
    case kByViewport:
        configureForByViewport();
        break;
    case kByLayer:
        configureForByLayer();
        break;
    case kByBlock:
        configureForByBlock();
        break;
    // A custom style has no predefined settings, so it keeps what it holds. An unknown type value
    // ends here too, without any error.
    case kCustom:
    default:
        break;
    }
}

// Many other kinds build on this call, so changing a default in VisualStylePreset changes them as
// well as the presets that leave that field alone.
void KtGiImpVisualStyle::configureForInit()
{
    presetApply(*this, VisualStylePreset());
}

// The flag drives two properties in opposite directions: true gives kPost2010Prop28 true and
// kPost2010Prop30 false, and false gives the reverse. The remaining values are the same for both.
void KtGiImpVisualStyle::configureForAc27(bool flag)
{
    (void)setTrait(kPost2010Prop28, flag, kSet);
    (void)setTrait(kPost2010Prop29, true, kSet);
    (void)setTrait(kPost2010Prop30, !flag, kSet);
    // The loop counts through the enumeration, so these six properties must stay consecutive.
    // Below it, the type of each literal decides how the value is passed to setTrait: 0 and 0.0
    // are not interchangeable.
    for (int property = kPost2010Prop31; property <= kPost2010Prop36; ++property)
        (void)setTrait(static_cast<Property>(property), false, kSet);
    (void)setTrait(kPost2010Prop37, 50, kSet);
    (void)setTrait(kPost2010Prop38, 0.0, kSet);
    (void)setTrait(kPost2010Prop39, 1.0, kSet);
    (void)setTrait(kPost2010Prop40, 0, kSet);
    (void)setTrait(kPost2010Prop41, 0.0, 0.0, 0.0, kSet);
    (void)setTrait(kPost2010Prop42, 50, kSet);
    (void)setTrait(kPost2010Prop43, 3, kSet);
    (void)setTrait(kPost2010Prop44, 0.0, 0.0, 255.0, kSet);
    (void)setTrait(kPost2010Prop45, false, kSet);
    (void)setTrait(kPost2010Prop46, 50, kSet);
    (void)setTrait(kPost2010Prop47, 50, kSet);
    (void)setTrait(kPost2010Prop48, 50, kSet);
    (void)setTrait(kPost2010Prop49, false, kSet);
    (void)setTrait(kPost2010Prop50, 50, kSet);
    // Color index 256 stands for the color of the layer. This property and the number after it are
    // given a value but marked as inherited, unlike the others written here.
    KtCmColor byLayer;
    (void)byLayer.setColorIndex(256);
    (void)setTrait(kPost2010Prop51, &byLayer, kInherit);
    (void)setTrait(kPost2010Prop52, 1.0, kInherit);
    (void)setTrait(kPost2010Prop55, false, kSet);
    (void)setTrait(kPost2010Prop56, 1.0, kSet);
    (void)setTrait(kPost2010Prop57, 1.0, kSet);
    // No value is passed, so this changes the operation and leaves the values alone. It also
    // replaces any inherit or disable mark left in this range by an earlier configuration, which
    // is why the partial kinds must set their marks after it has run.
    for (int property = kFaceLightingModel; property <= kDisplayShadowType; ++property)
        (void)setTrait(static_cast<Property>(property), kSet);
}

void KtGiImpVisualStyle::configureForFlat()
{
    VisualStylePreset p = presetShadedFaces();
    // Quality 1 separates the flat kinds from the Gouraud ones, which stay at the base value 2.
    p.lightingQuality = 1;
    // Edge model 0 marks the shaded kinds without edges; their counterparts with edges keep the
    // base model 1. The edge modifiers stay at 8 here.
    p.edgeModel = 0;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureForFlatWithEdges()
{
    // Ends up equal to Gouraud with edges in every field but the lighting quality, so a change to
    // the edges of one probably belongs in both.
    VisualStylePreset p = presetShadedFaces();
    p.lightingQuality = 1;
    p.edgeModifiers = 0;
    p.edgeColor = kPresetNone;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureForGouraud()
{
    VisualStylePreset p = presetShadedFaces();
    p.edgeModel = 0;
    // The base mask 8 is cleared, so this differs from the flat kind in the mask as well as in the
    // lighting quality.
    p.edgeModifiers = 0;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureForGouraudWithEdges()
{
    VisualStylePreset p = presetShadedFaces();
    p.edgeModifiers = 0;
    p.edgeColor = kPresetNone;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureFor2DWireframe()
{
    VisualStylePreset p;
    p.lightingModel = 0;
    p.edgeModifiers = 0;
    p.edgeColor = kPresetNone;
    // This flag and the silhouette width, 5 here and 3 there, are what tell this configuration
    // from the 3D wireframe.
    p.ac27Flag = true;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureFor3DWireframe()
{
    VisualStylePreset p;
    p.lightingModel = 0;
    p.edgeModifiers = 0;
    p.edgeColor = kPresetNone;
    // The flag for configureForAc27 stays false, so kPost2010Prop30 becomes true here and false
    // for the 2D wireframe.
    p.silhouetteWidth = 3;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureForHidden()
{
    VisualStylePreset p;
    p.lightingModel = 1;
    p.faceColorMode = 2;
    // Model 2 goes together with edge styles 2 in each kind that uses it: hidden, conceptual,
    // shades of gray and sketchy.
    p.edgeModel = 2;
    p.edgeStyles = 2;
    p.obscuredLinetype = 2;
    p.creaseAngle = 40.0;
    p.edgeModifiers = 0;
    p.edgeColor = kPresetNone;
    p.silhouetteWidth = 3;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureForBasic()
{
    VisualStylePreset p;
    p.lightingModel = 1;
    // The lowest lighting quality of all the kinds; the others use 1, 2 or 3.
    p.lightingQuality = 0;
    p.faceColorMode = 1;
    p.edgeModel = 0;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureForRealistic()
{
    VisualStylePreset p;
    // The face modifiers stay at 0 and the face color mode at 0, which sets this apart from the
    // shaded kinds although they share display settings 13.
    p.lightingQuality = 3;
    p.edgeModel = 0;
    p.edgeStyles = 0;
    p.edgeColor = kPresetNone;
    p.silhouetteWidth = 3;
    p.displaySettings = 13;
    // The enable sets the specular bit, but the face modifiers written after it clear it again.
    p.specularEnable = true;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureForConceptual()
{
    VisualStylePreset p;
    p.lightingModel = 3;
    p.edgeModel = 2;
    p.edgeStyles = 2;
    // Edge model and edge styles match the hidden kind, but the crease angle is 179.0 against 40.0
    // there.
    p.creaseAngle = 179.0;
    p.silhouetteWidth = 3;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureForDim()
{
    VisualStylePreset p;
    // The face and edge settings of the base are written and marked as set too, so this is a full
    // configuration and not just a change of brightness. The brighten kind is its mirror image
    // with 50.0.
    p.brightness = -50.0;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureForBrighten()
{
    VisualStylePreset p;
    p.brightness = 50.0;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureForThicken()
{
    VisualStylePreset p;
    // 12 is the base mask 8 with 4 added, so the base modifier survives.
    p.edgeModifiers = 12;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureForLinePattern()
{
    VisualStylePreset p;
    // Both linetypes move from the base value 1 to 7 together; everything else stays at the base.
    p.obscuredLinetype = 7;
    p.intersectionLinetype = 7;
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureForFacePattern()
{
    // Nothing is overridden, so the outcome is the same as that of configureForInit.
    presetApply(*this, VisualStylePreset());
}

void KtGiImpVisualStyle::configureForColorChange()
{
    VisualStylePreset p;
    p.faceColorMode = 3;
    // Faces and edges get the same gray, the word 0xC2808080. The shades of gray kind uses the
    // same face color mode but leaves the mono color at the base value.
    p.monoColor = presetRgb(128, 128, 128);
    p.edgeColor = presetRgb(128, 128, 128);
    presetApply(*this, p);
}

void KtGiImpVisualStyle::configureForFaceOnly()
{
    configureForInit();
    // The order matters: configureForInit marks its settings as set, so inheriting has to follow
    // it, and the range this kind owns is marked again last. The other settings keep their base
    // values but are inherited.
    setAllOperations(kInherit);
    for (int property = kFaceLightingModel; property <= kFaceMonoColor; ++property)
        (void)setTrait(static_cast<Property>(property), kSet);
}

void KtGiImpVisualStyle::configureForEdgeOnly()
{
    configureForInit();
    setAllOperations(kInherit);
    // The wiggle amount has its own call after the loop, so it is set wherever it stands in the
    // enumeration.
    for (int property = kEdgeModel; property <= kEdgeHidePrecision; ++property)
        (void)setTrait(static_cast<Property>(property), kSet);
    (void)setTrait(kEdgeWiggleAmount, kSet);
}

void KtGiImpVisualStyle::configureForDisplayOnly()
{
    configureForInit();
    setAllOperations(kInherit);
    // The range covers the display settings alone, so the face and edge operations remain on
    // inherit.
    for (int property = kDisplaySettings; property <= kDisplayShadowType; ++property)
        (void)setTrait(static_cast<Property>(property), kSet);
}

void KtGiImpVisualStyle::configureForJitterOff()
{
    configureForInit();
    // 10 is the base mask 8 with 2 added. The value is written before the operations are reset, so
    // that whatever mark the setter leaves cannot outlast the final kDisable.
    m_edgeStyle.setEdgeModifiers(10);
    setAllOperations(kInherit);
    (void)setTrait(kEdgeModifiers, kDisable);
}

void KtGiImpVisualStyle::configureForOverhangOff()
{
    configureForInit();
    // Same steps as for jitter, with 9, which is the base mask 8 with 1 added.
    m_edgeStyle.setEdgeModifiers(9);
    setAllOperations(kInherit);
    (void)setTrait(kEdgeModifiers, kDisable);
}

void KtGiImpVisualStyle::configureForEdgeColorOff()
{
    configureForInit();
    // No mask is written, because the base value 8 is the one to disable.
    setAllOperations(kInherit);
    (void)setTrait(kEdgeModifiers, kDisable);
}

void KtGiImpVisualStyle::configureForEmptyStyle()
{
    configureForInit();
    // The base values are still present, but all operations are inherit, so none of them is marked
    // as set.
    setAllOperations(kInherit);
}

void KtGiImpVisualStyle::configureForShadesOfGray()
{
    configureForInit();
    // Edits the style after the base has been applied. The obscured color is changed in place
    // through its accessor instead of being replaced by a new color.
    m_edgeStyle.setEdgeModel(static_cast<KtGiEdgeStyle::EdgeModel>(2));
    m_edgeStyle.setEdgeStyles(2);
    (void)m_edgeStyle.obscuredColor().setColorIndex(7);
    m_edgeStyle.setCreaseAngle(40.0);
    m_edgeStyle.setSilhouetteWidth(3);
    m_faceStyle.setFaceColorMode(static_cast<KtGiFaceStyle::FaceColorMode>(3));
}

void KtGiImpVisualStyle::configureForSketchy()
{
    configureForInit();
    m_edgeStyle.setEdgeModel(static_cast<KtGiEdgeStyle::EdgeModel>(2));
    m_edgeStyle.setEdgeStyles(2);
    (void)m_edgeStyle.obscuredColor().setColorIndex(7);
    m_edgeStyle.setCreaseAngle(40.0);
    // 11 is 8 with 2 and 1 added, which combines the masks that the jitter-off and overhang-off
    // kinds disable.
    m_edgeStyle.setEdgeModifiers(11);
    // The widest silhouette of all the kinds; the base has 5 and the others that change it use 3.
    m_edgeStyle.setSilhouetteWidth(6);
    m_faceStyle.setLightingModel(static_cast<KtGiFaceStyle::LightingModel>(1));
    m_faceStyle.setFaceColorMode(static_cast<KtGiFaceStyle::FaceColorMode>(2));
}

void KtGiImpVisualStyle::configureForXRay()
{
    configureForInit();
    m_displayStyle.setDisplaySettings(13);
    m_edgeStyle.setEdgeStyles(0);
    m_edgeStyle.setSilhouetteWidth(3);
    m_faceStyle.setFaceColorMode(static_cast<KtGiFaceStyle::FaceColorMode>(1));
    // Here the mask is written before the opacity, the reverse of the order in presetApply. The
    // level drops from the base 0.6 to 0.5.
    m_faceStyle.setFaceModifiers(1);
    m_faceStyle.setOpacityLevel(0.5, false);
}

void KtGiImpVisualStyle::configureForShadedWithEdges()
{
    configureForInit();
    m_displayStyle.setDisplaySettings(5);
    // 10 combines 8 and 2. The edge model is left at the base value 1, in contrast to the shaded
    // kind, which writes 0.
    m_edgeStyle.setEdgeStyles(10);
    m_edgeStyle.setObscuredLinetype(static_cast<KtGiEdgeStyle::Linetype>(2));
    (void)m_edgeStyle.edgeColor().setColorMethod(KtCmEntityColor::kNone);
    m_edgeStyle.setSilhouetteWidth(3);
    m_faceStyle.setFaceColorMode(static_cast<KtGiFaceStyle::FaceColorMode>(1));
    m_faceStyle.setFaceModifiers(2);
}

void KtGiImpVisualStyle::configureForShaded()
{
    configureForInit();
    m_displayStyle.setDisplaySettings(5);
    // The edge color has its method changed in place, and the silhouette becomes RGB 120, 120,
    // 120. No other kind departs from the base silhouette color.
    m_edgeStyle.setEdgeModel(static_cast<KtGiEdgeStyle::EdgeModel>(0));
    (void)m_edgeStyle.edgeColor().setColorMethod(KtCmEntityColor::kNone);
    (void)m_edgeStyle.silhouetteColor().setRGB(120, 120, 120);
    m_edgeStyle.setSilhouetteWidth(3);
    m_faceStyle.setFaceColorMode(static_cast<KtGiFaceStyle::FaceColorMode>(1));
    m_faceStyle.setFaceModifiers(2);
}

// The by-viewport, by-layer and by-block kinds share one configuration.
void KtGiImpVisualStyle::configureForByViewport()
{
    configureForInit();
    m_faceStyle.setLightingQuality(static_cast<KtGiFaceStyle::LightingQuality>(3));
    // Close to the realistic kind, with the same quality, edge model and display settings, but
    // with face modifiers 2 where that one has 0.
    m_faceStyle.setFaceModifiers(2);
    m_edgeStyle.setEdgeModel(static_cast<KtGiEdgeStyle::EdgeModel>(0));
    m_edgeStyle.setEdgeStyles(0);
    (void)m_edgeStyle.edgeColor().setColorMethod(KtCmEntityColor::kNone);
    m_edgeStyle.setSilhouetteWidth(3);
    m_displayStyle.setDisplaySettings(13);
}

void KtGiImpVisualStyle::configureForByLayer()
{
    // Forwarding means an edit to the by-viewport settings applies here too. A setting meant for
    // this kind alone has to follow the call.
    configureForByViewport();
}

void KtGiImpVisualStyle::configureForByBlock()
{
    configureForByViewport();
}
