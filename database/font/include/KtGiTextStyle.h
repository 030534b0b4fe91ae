// A text style as drawing and measuring code works with it.
#pragma once

#include "KtDbObjectId.h"
#include "KtGeVector2d.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtFont;
class KtGePoint2d;
class KtGiImpTextStyle;
class KtGiWorldDraw;

/// Font file names or a TrueType face, text size, width factor, obliquing angle (radians),
/// tracking, the presentation flags, a style name and the fonts resolved for them. Every
/// operation forwards to the implementation object, which the style owns; a copy copies it.
class PVDATABASE_EXPORT KtGiTextStyle : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiTextStyle)
public:
    /// Default descriptor, width factor 1, tracking 1, the font service's default font.
    KtGiTextStyle();
    /// Both fonts null; each value then passes its setter's rules.
    KtGiTextStyle(const wchar_t *fontName, const wchar_t *bigFontName, double textSize,
                  double xScale, double obliquingAngle, double trackingPercent, bool backward,
                  bool upsideDown, bool vertical, bool overlined, bool underlined,
                  bool strikethrough = false, const wchar_t *styleName = nullptr);
    KtGiTextStyle(const KtGiTextStyle &other);
    KtGiTextStyle &operator=(const KtGiTextStyle &other);
    ~KtGiTextStyle() override;

    /// 1 when the fonts were resolved already, 0 without database or font service, 8 after
    /// asking the service.
    virtual int loadStyleRec() const;
    /// A value not above 1e-10 becomes the working database's TEXTSIZE (0.2 without one).
    virtual void setTextSize(double size);
    /// Not positive: 1.
    virtual void setXScale(double xScale);
    /// Reduced into [0, 2pi); between 85 and 275 degrees: 0.
    virtual void setObliquingAngle(double angle);
    /// Outside [0.75, 4]: 1.
    virtual void setTrackingPercent(double percent);
    virtual void setBackward(bool backward);
    virtual void setUpsideDown(bool upsideDown);
    virtual void setVertical(bool vertical);
    virtual void setUnderlined(bool underlined);
    virtual void setOverlined(bool overlined);
    virtual void setStrikethrough(bool strikethrough);
    /// Selects an SHX (or named) font file; resets the TrueType description.
    virtual void setFileName(const wchar_t *name);
    virtual void setBigFontFileName(const wchar_t *name);
    virtual double textSize() const;
    virtual double xScale() const;
    virtual double obliquingAngle() const;
    virtual double trackingPercent() const;
    virtual bool isBackward() const;
    virtual bool isUpsideDown() const;
    virtual bool isVertical() const;
    virtual bool isUnderlined() const;
    virtual bool isOverlined() const;
    virtual bool isStrikethrough() const;
    /// Never null.
    virtual const wchar_t *fileName() const;
    virtual const wchar_t *bigFontFileName() const;
    /// max - min of extentsBox.
    virtual KtGeVector2d extents(const wchar_t *text, bool penups, int length, bool raw,
                                 KtGiWorldDraw *draw = nullptr) const;
    virtual const wchar_t *styleName() const;
    virtual Tavo::ErrorStatus setStyleName(const wchar_t *name);
    /// Selects a TrueType face; the file names are emptied.
    virtual Tavo::ErrorStatus setFont(const wchar_t *typeface, bool bold, bool italic, int charset,
                                      int pitchAndFamily);
    /// typeface: a new copy the caller frees with ktutDelBuffer.
    virtual Tavo::ErrorStatus font(wchar_t *&typeface, bool &bold, bool &italic, int &charset,
                                   int &pitchAndFamily) const;
    /// The box of the text at the origin in text units; min and max untouched on failure.
    virtual Tavo::ErrorStatus extentsBox(const wchar_t *text, bool penups, int length, bool raw,
                                         KtGePoint2d &min, KtGePoint2d &max,
                                         KtGiWorldDraw *draw = nullptr) const;
    /// Stores the tracking with the rule of setTrackingPercent.
    virtual void setTrackKerning(double trackPercent) const;
    virtual bool preLoaded() const;
    virtual void setPreLoaded(bool preLoaded);

    /// The implementation; never null.
    KtGiImpTextStyle *imp() const { return m_imp; }

private:
    KtGiImpTextStyle *m_imp = nullptr;
};

/// Fills style from the text style record textStyleId (opened for read and closed). eOk; the
/// open status when the record cannot be opened; eNotThatKindOfClass for another object.
PVDATABASE_EXPORT Tavo::ErrorStatus fromKtDbTextStyle(KtGiTextStyle &style,
                                                      const KtDbObjectId &textStyleId);
/// The same by record name in the working database.
PVDATABASE_EXPORT Tavo::ErrorStatus fromKtDbTextStyle(KtGiTextStyle &style, const wchar_t *name);
/// Writes style into the text style table of the working database under its name (a generated
/// one when it has none).
PVDATABASE_EXPORT Tavo::ErrorStatus toKtDbTextStyle(KtGiTextStyle &style);
PVDATABASE_EXPORT Tavo::ErrorStatus toKtDbTextStyle(KtGiTextStyle &style, KtDbObjectId &id);
PVDATABASE_EXPORT Tavo::ErrorStatus toKtDbTextStyle(KtGiTextStyle &style, const wchar_t *name);
PVDATABASE_EXPORT Tavo::ErrorStatus toKtDbTextStyle(KtGiTextStyle &style, const wchar_t *name,
                                                    KtDbObjectId &id);
/// Writes style into the record id.
PVDATABASE_EXPORT Tavo::ErrorStatus toKtDbTextStyle(const KtDbObjectId &id, KtGiTextStyle &style);

/// The primary font of style; null for a null style.
PVDATABASE_EXPORT KtFont *ktgiGetFont(const KtGiTextStyle *style);

/// The world draw that measures text when no drawing context is given: the one the application
/// installed, else a process-wide extents world draw.
PVDATABASE_EXPORT KtGiWorldDraw *getMtextExtentWorldDraw();
/// Installs the measuring world draw (null restores the process-wide one); not owned.
PVDATABASE_EXPORT void setMtextExtentWorldDraw(KtGiWorldDraw *draw);
