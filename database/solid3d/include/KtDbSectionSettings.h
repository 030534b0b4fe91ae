#pragma once

// The settings of the output of a section object.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbSystemInternals;

/// What a section object generates and how the generated geometry looks: for each section type
/// the generation options, source objects and destination, and for each kind of geometry its
/// visibility, colour, layer, linetype, plot style, line weight, transparency, hatch, hidden
/// lines and division lines. The object keeps and files all of this; its accessors answer
/// neutral values and its setters answer eNotImplementedYet without storing.
class PVDATABASE_EXPORT KtDbSectionSettings : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbSectionSettings)
public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// The kinds of section output.
    enum SectionType : int { kLiveSection = 0x1, k2dSection = 0x2, k3dSection = 0x4 };

    /// The kinds of geometry in a section output.
    enum Geometry : int {
        kIntersectionBoundary = 0x1,
        kIntersectionFill = 0x2,
        kBackgroundGeometry = 0x4,
        kForegroundGeometry = 0x8,
        kCurveTangencyLines = 0x10
    };

    /// How the output is generated (flags).
    enum Generation : int {
        kSourceAllObjects = 0x1,
        kSourceSelectedObjects = 0x2,
        kDestinationNewBlock = 0x10,
        kDestinationReplaceBlock = 0x20,
        kDestinationFile = 0x40
    };

    /// Current type 2, no type settings.
    KtDbSectionSettings();
    /// Builds the object base only: the caller supplies the implementation.
    explicit KtDbSectionSettings(KtDbSystemInternals *);
    ~KtDbSectionSettings() override;

    // The settings interface (declared, not provided): the setters answer eNotImplementedYet
    // and change nothing, the getters neutral values.
    Tavo::ErrorStatus reset();
    Tavo::ErrorStatus reset(SectionType type);
    /// 0.
    SectionType currentSectionType() const;
    Tavo::ErrorStatus setCurrentSectionType(SectionType type);
    /// 0.
    Generation generationOptions(SectionType type) const;
    Tavo::ErrorStatus setGenerationOptions(SectionType type, Generation options);
    /// eNotImplementedYet; ids is left as it was.
    Tavo::ErrorStatus getSourceObjects(SectionType type, KtArray<KtDbObjectId> &ids) const;
    Tavo::ErrorStatus setSourceObjects(SectionType type, const KtArray<KtDbObjectId> &ids);
    /// The null id.
    KtDbObjectId destinationBlock(SectionType type) const;
    Tavo::ErrorStatus setDestinationBlock(SectionType type, const KtDbObjectId &id);
    /// Empty.
    KtString destinationFile(SectionType type) const;
    Tavo::ErrorStatus setDestinationFile(SectionType type, const wchar_t *fileName);
    /// false.
    bool visibility(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setVisibility(SectionType type, Geometry geometry, bool visible);
    /// A default colour.
    KtCmColor color(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setColor(SectionType type, Geometry geometry, const KtCmColor &color);
    /// Empty.
    KtString layer(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setLayer(SectionType type, Geometry geometry, const wchar_t *layer);
    /// Empty.
    KtString linetype(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setLinetype(SectionType type, Geometry geometry, const wchar_t *linetype);
    /// 0.0.
    double linetypeScale(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setLinetypeScale(SectionType type, Geometry geometry, double scale);
    /// Empty.
    KtString plotStyleName(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setPlotStyleName(SectionType type, Geometry geometry, const wchar_t *name);
    /// 0.
    KtDb::LineWeight lineWeight(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setLineWeight(SectionType type, Geometry geometry, KtDb::LineWeight weight);
    /// 0.
    int faceTransparency(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setFaceTransparency(SectionType type, Geometry geometry, int transparency);
    /// 0.
    int edgeTransparency(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setEdgeTransparency(SectionType type, Geometry geometry, int transparency);
    /// false.
    bool hatchVisibility(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setHatchVisibility(SectionType type, Geometry geometry, bool visible);
    /// eNotImplementedYet; the arguments are left as they were.
    Tavo::ErrorStatus getHatchPattern(SectionType type, Geometry geometry, int &patternType,
                                      KtString &patternName) const;
    Tavo::ErrorStatus setHatchPattern(SectionType type, Geometry geometry, int patternType,
                                      const wchar_t *patternName);
    /// 0.0.
    double hatchAngle(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setHatchAngle(SectionType type, Geometry geometry, double angle);
    /// 0.0.
    double hatchSpacing(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setHatchSpacing(SectionType type, Geometry geometry, double spacing);
    /// 0.0.
    double hatchScale(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setHatchScale(SectionType type, Geometry geometry, double scale);
    /// false.
    bool hiddenLine(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setHiddenLine(SectionType type, Geometry geometry, bool hidden);
    /// false.
    bool divisionLines(SectionType type, Geometry geometry) const;
    Tavo::ErrorStatus setDivisionLines(SectionType type, Geometry geometry, bool show);

    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// The stored settings; the filer's status on writing, eOk after reading.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// Without the subclass marker eMakeMeProxy; a type or geometry record that does not start
    /// with its header group eBadDxfSequence.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
};
