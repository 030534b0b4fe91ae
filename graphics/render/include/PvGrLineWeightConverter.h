// Lineweights to pen widths in device pixels.
#pragma once

#include "KtDb.h"
#include "PvGraphicsExport.h"

class KtGsView;

/// Turns a lineweight (hundredths of a millimetre, or -1 by layer, -2 by block, -3 by default)
/// into a pen width in pixels for one view's situation. A device owns the one it answers
/// widths through.
class PVGRAPHICS_EXPORT PvGrLineWeightConverter
{
public:
    enum LWConverterType : int { kModelSpace = 0, kPaperSpaceAndPlot = 1, kViewportBorder = 2 };

    virtual ~PvGrLineWeightConverter();
    PvGrLineWeightConverter(const PvGrLineWeightConverter &) = delete;
    PvGrLineWeightConverter &operator=(const PvGrLineWeightConverter &) = delete;

    /// The converter for the view's current situation, owned by the caller; null for a null or
    /// foreign view, or when its device, the device's manager or its drawing context is missing.
    static PvGrLineWeightConverter *createLineWeightConverter(KtGsView *view);
    /// A converter of the kind with default parameters, or null for an unknown kind.
    static PvGrLineWeightConverter *createLineWeightConverter(LWConverterType kind);

    virtual int getLineWeight(int lineweight) const = 0;
    virtual void setLWDISPLAY(bool display);
    virtual void setLWDEFAULT(KtDb::LineWeight lineweight);
    /// Limited to 0.1 .. 1.0.
    virtual void setLWDISPSCALE(double scale);
    virtual void setEnlargeFactor(double factor);

    bool lwDisplay() const { return m_lwDisplay; }

    KtDb::LineWeight lwDefault() const { return m_lwDefault; }

    double enlargeFactor() const { return m_enlargeFactor; }

    double displayScale() const { return m_displayScale; }

protected:
    PvGrLineWeightConverter() = default;

    bool m_lwDisplay = false;
    KtDb::LineWeight m_lwDefault = KtDb::kLnWt025;
    double m_enlargeFactor = 1.0;
    double m_displayScale = 0.0;
};

/// Model space on screen: widths from a table filled by initLineWeightArray.
class PVGRAPHICS_EXPORT PvGrMSpaceLWConverter : public PvGrLineWeightConverter
{
public:
    PvGrMSpaceLWConverter();

    /// -3 the default's entry; -255 to -250 an explicit 1 to 6 pixels; 0 to 211 their entry;
    /// above 211 entry 211; other negative values 1.
    int getLineWeight(int lineweight) const override;
    /// The width before tabling.
    virtual int convertLW2pixelWeight(int lineweight) const;
    /// Entries 0 to 211 and the default's entry from convertLW2pixelWeight.
    void initLineWeightArray();

protected:
    int m_table[213];
};

/// Paper space and plotting: the lineweight scaled to device pixels, or the fixed table scaled
/// for a plot preview.
class PVGRAPHICS_EXPORT PvGrPSpaceAndPlotLWConverter : public PvGrLineWeightConverter
{
public:
    PvGrPSpaceAndPlotLWConverter();

    int getLineWeight(int lineweight) const override;
    /// Limited below by 0.
    void setLWDISPSCALE(double scale) override;
    virtual int convertLW2pixelWeight(int lineweight) const;
    /// The lineweight in millimetres; 0 for a non-standard value.
    double getLineWeightInMM(int lineweight) const;

    bool useTable() const { return m_useTable; }

    void setUseTable(bool use) { m_useTable = use; }

protected:
    int m_table[213];
    bool m_useTable = false;
};

/// Viewport borders: always 3 pixels.
class PVGRAPHICS_EXPORT PvGrViewportBorderLWConverter : public PvGrLineWeightConverter
{
public:
    PvGrViewportBorderLWConverter() = default;
    int getLineWeight(int lineweight) const override;
};
