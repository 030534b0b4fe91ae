// The circumstances of a drawing: the database drawn, plotting and by-block values.
#pragma once

#include "KtCmEntityColor.h"
#include "KtDbObjectId.h"
#include "KtGiTypes.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtDbDatabase;
class KtGePoint2d;
class KtGePoint3d;
class KtGeVector3d;
struct FontInfo;
struct TextParams;

/// What a drawable learns about the drawing through KtGiCommonDraw::context. Owned by the
/// vectoriser.
class PVDATABASE_EXPORT KtGiContext : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiContext)
public:
    ~KtGiContext() override;

    virtual bool isPsOut() const = 0;
    virtual bool isPlotGeneration() const = 0;
    /// The database being drawn; null when there is none.
    virtual KtDbDatabase *database() const = 0;
    virtual bool isBoundaryClipping() const = 0;

    /// Does nothing here.
    virtual void disableFastMoveDrag() const {}

    /// false here.
    virtual bool isNesting() const { return false; }

    /// The colour with method byte 0xC2 and value 0 here.
    virtual KtCmEntityColor effectiveColor() const { return KtCmEntityColor(0xC2000000u); }

    /// 0 here.
    virtual KtDb::LineWeight byBlockLineWeight() const { return static_cast<KtDb::LineWeight>(0); }

    /// The null id here.
    virtual KtDbObjectId byBlockPlotStyleNameId() const { return KtDbObjectId::kNull; }

    /// The null id here.
    virtual KtDbObjectId byBlockMaterialId() const { return KtDbObjectId::kNull; }

    /// false here.
    virtual bool supportsTrueTypeText() { return false; }

    /// false here.
    virtual bool supportsOwnerDraw() const { return false; }

    /// Null here.
    virtual void *getImpPtr() { return nullptr; }

    /// Null here.
    virtual const void *getConstImpPtr() const { return nullptr; }

    /// Does nothing here.
    virtual void setProperty(int property, bool on)
    {
        (void)property;
        (void)on;
    }

    /// Null here.
    virtual void *wSegTaker() const { return nullptr; }

    /// 0 here.
    virtual int getTrueTypeBoundingBox(const KtGePoint3d &position, const wchar_t *text, int length,
                                       TextParams *params, KtGePoint3d *box, float *spacing);
    /// -1 here.
    virtual int getTrueTypeTextExtents(const wchar_t *text, std::uint32_t length, double height,
                                       int bold, int italic, int charset, short pitch, short family,
                                       double widthFactor, double oblique, KtGePoint2d &minimum,
                                       KtGePoint2d &maximum);
    /// 0 here.
    virtual int setTrueTypeTransform(const KtGePoint3d &position, const KtGeVector3d &normal,
                                     double height, double widthFactor, double rotation,
                                     bool mirrorX, bool mirrorY);
    /// 0 here.
    virtual int drawTrueTypeText(const wchar_t *text, double height, int length, bool raw,
                                 const TextParams &params, std::uint32_t codePage);
    /// 0 here.
    virtual int restoreTrueTypeTransform(int saved);

    /// Does nothing here.
    virtual void bypassHiddenLineRemoval() {}

    /// Whether the text style at index of the text-style table of the database (or, without
    /// one, the working database) can be filled and its fonts loaded. Changes nothing; false on
    /// every failure.
    virtual bool setTextStyle(int index);
    /// 0 here.
    virtual int loadTrueTypeFont(const wchar_t *fontName, bool bold, bool italic, int charset,
                                 int pitchAndFamily, FontInfo &info);
};

/// The context of the in-database vectorisers: it knows the database being drawn (borrowed,
/// never opened or freed) and nothing else.
class PVDATABASE_EXPORT KtGiContextBase : public KtGiContext
{
    KTRX_DECLARE_CLASS(KtGiContextBase)
public:
    KtGiContextBase() = default;
    ~KtGiContextBase() override;

    /// false.
    bool isPsOut() const override;
    /// false.
    bool isPlotGeneration() const override;
    KtDbDatabase *database() const override;
    /// false.
    bool isBoundaryClipping() const override;

    void setDatabase(KtDbDatabase *database) { m_pDatabase = database; }

    /// The database's ISOLINES value, or 4 without a database.
    std::uint32_t numberOfIsolines() const;

private:
    KtDbDatabase *m_pDatabase = nullptr;
};

/// The context of the extents vectoriser: adds the database's current text style.
class PVDATABASE_EXPORT KtGiContextForExtent : public KtGiContextBase
{
    KTRX_DECLARE_CLASS(KtGiContextForExtent)
public:
    KtGiContextForExtent() = default;
    ~KtGiContextForExtent() override;

    /// Fills style from the database's current text style; without a database style is left
    /// unchanged.
    void getDefaultTextStyle(KtGiTextStyle &style) const;
};

/// A context with no database; the factory of the runtime class. Caller owns it.
PVDATABASE_EXPORT KtRxObject *makeKtGiContextBase();
/// A context with no database; the factory of the runtime class. Caller owns it.
PVDATABASE_EXPORT KtRxObject *makeKtGiContextForExtent();
