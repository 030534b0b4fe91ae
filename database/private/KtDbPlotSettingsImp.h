#pragma once

// Not public: the data and the filing of plot settings, shared by layouts.

#include "KtDbFileDependency.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtString.h"

#include <cstdint>

class KtDbDatabase;

class PVDATABASE_EXPORT KtDbPlotSettingsImp : public KtDbImpObject
{
public:
    /// The bits of the flag word; other bits are kept as read.
    enum Flags : std::uint16_t {
        kPlotViewportBorders = 0x1,
        kShowPlotStyles = 0x2,
        kPlotCentered = 0x4,
        kPlotHidden = 0x8,
        kUseStandardScale = 0x10,
        kPlotPlotStyles = 0x20,
        kScaleLineweights = 0x40,
        kPrintLineweights = 0x80,
        kDrawViewportsFirst = 0x200,
        kModelType = 0x400
    };

    static constexpr std::uint16_t kDefaultFlags = 688;

    explicit KtDbPlotSettingsImp(KtDbObject *facade, bool modelType = false);
    ~KtDbPlotSettingsImp() override;

    // Written by the validator, the layout and the application.
    Tavo::ErrorStatus setPlotCfgName(const wchar_t *name);
    Tavo::ErrorStatus setCanonicalMediaName(const wchar_t *name);
    Tavo::ErrorStatus setPlotPaperMargins(double left, double bottom, double right, double top);
    Tavo::ErrorStatus setPlotPaperSize(double width, double height);
    Tavo::ErrorStatus setPlotPaperUnits(short units);
    Tavo::ErrorStatus setPaperImageOrigin(double x, double y);
    Tavo::ErrorStatus getPaperImageOrigin(double &x, double &y) const;
    Tavo::ErrorStatus setCustomPrintScale(double paperUnits, double drawingUnits);
    Tavo::ErrorStatus setModelType(bool on);
    /// Looks name up in db's view table into the plot view id (null when not found); the status
    /// of opening the table or of the look-up.
    Tavo::ErrorStatus setPlotViewName(KtDbDatabase *db, const wchar_t *name);
    /// Registers a ".pc5" device file as the plot configuration dependency.
    Tavo::ErrorStatus setPlotCfgPath(const wchar_t *path);
    /// 0 and eNotImplementedYet.
    Tavo::ErrorStatus getRasterDPI(int &dpi) const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setRasterDPI(int dpi);
    /// The paper's lower-left and upper-right corners and the printable area's, each a pair of
    /// doubles; eNotImplementedYet here, a layout answers.
    virtual Tavo::ErrorStatus getBorders(double *paperLowerLeft, double *paperUpperRight,
                                         double *printableLowerLeft, double *printableUpperRight);

    /// Registers a device name ending in ".pc5" (any case) with the plot configuration
    /// dependency; other names register nothing.
    void registerPlotCfg(const wchar_t *name);
    /// Registers the style sheet with the plot style dependency.
    void registerStyleSheet(const wchar_t *name);
    void setFlag(std::uint16_t bit, bool on);

    bool hasFlag(std::uint16_t bit) const { return (m_flags & bit) != 0; }

    /// Whether the drawing is taking back what a save for an older version put aside, and the
    /// object had its extension dictionary before that save, or the file being read notes that
    /// the dictionary is the object's own: then the dictionary stays.
    bool keepsDictionaryAfterSave() const;

    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    /// Keep the entries of the device and the style sheet in the database's file dependencies
    /// in step with the object.
    Tavo::ErrorStatus subClose() override;
    Tavo::ErrorStatus subErase(bool erasing) override;
    /// Whether the shade-plot object shadePlotId plots as wireframe: false when it does not
    /// open or is no visual style; true for the wireframe types 4 and 5; otherwise true only
    /// for unlit faces (lighting model 0) with isoline edges (edge model 1).
    static bool isWireframeStyle(KtDbObjectId shadePlotId);

    KtDbFileDependency m_plotCfgDependency{L"Acad:PlotConfig"};
    KtDbFileDependency m_plotStyleDependency{L"Acad:PlotStyle"};
    double m_paperImageOriginX = 0.0;
    double m_paperImageOriginY = 0.0;
    double m_windowUpperRightX = 0.0;
    double m_windowUpperRightY = 0.0;
    double m_windowLowerLeftX = 0.0;
    double m_windowLowerLeftY = 0.0;
    double m_plotOriginX = 0.0;
    double m_plotOriginY = 0.0;
    double m_stdScale = 1.0;
    double m_paperHeight = 0.0;
    double m_paperWidth = 0.0;
    double m_topMargin = 0.0;
    double m_rightMargin = 0.0;
    double m_bottomMargin = 0.0;
    double m_leftMargin = 0.0;
    double m_customScaleDrawingUnits = 1.0;
    double m_customScalePaperUnits = 1.0;
    KtString m_canonicalMediaName;
    KtString m_plotCfgName{L"none_device"};
    KtString m_plotSettingsName;
    KtString m_currentStyleSheet;
    KtDbObjectId m_plotViewId;
    KtDbObjectId m_shadePlotId;
    short m_stdScaleType = 16;
    short m_plotType = 5;
    short m_plotRotation = 0;
    short m_plotPaperUnits = 0;
    std::uint16_t m_flags = kDefaultFlags;
    short m_shadePlot = 0;
    short m_shadePlotResLevel = 2;
    short m_shadePlotCustomDPI = 300;
    /// Whether the object had an extension dictionary when a save for an older version began:
    /// taking back what the save put in it leaves that dictionary in place, even when empty.
    bool m_xDictionaryBeforeSave = false;
    /// Set while a load composes the object when its file notes that the extension dictionary
    /// was the object's own before the save that wrote the file.
    bool m_xDictionaryKeptByFile = false;
};
