// A text style as the graphics interface draws it.
#pragma once

#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <string>

/// Size, width factor, obliquing angle (radians), tracking and the mirror and decoration flags
/// of a text, with the files of its fonts. A plain value: a copy copies every field.
class PVDATABASE_EXPORT KtGiTextStyle : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiTextStyle)
public:
    KtGiTextStyle() = default;
    KtGiTextStyle(const KtGiTextStyle &other) = default;
    KtGiTextStyle &operator=(const KtGiTextStyle &other) = default;
    ~KtGiTextStyle() override;

    /// Loads the fonts the style names; 2 or 4 when loading failed.
    int loadStyleRec() const;

    void setTextSize(double size) { m_textSize = size; }

    void setXScale(double xScale) { m_xScale = xScale; }

    void setObliquingAngle(double angle) { m_obliquingAngle = angle; }

    void setTrackingPercent(double percent) { m_trackingPercent = percent; }

    void setBackward(bool backward) { m_backward = backward; }

    void setUpsideDown(bool upsideDown) { m_upsideDown = upsideDown; }

    void setVertical(bool vertical) { m_vertical = vertical; }

    void setUnderlined(bool underlined) { m_underlined = underlined; }

    void setOverlined(bool overlined) { m_overlined = overlined; }

    void setStyleName(const wchar_t *name) { m_styleName = name ? name : L""; }

    void setFileName(const wchar_t *name) { m_fileName = name ? name : L""; }

    void setBigFontFileName(const wchar_t *name) { m_bigFontFileName = name ? name : L""; }

    double textSize() const { return m_textSize; }

    double xScale() const { return m_xScale; }

    double obliquingAngle() const { return m_obliquingAngle; }

    double trackingPercent() const { return m_trackingPercent; }

    bool isBackward() const { return m_backward; }

    bool isUpsideDown() const { return m_upsideDown; }

    bool isVertical() const { return m_vertical; }

    bool isUnderlined() const { return m_underlined; }

    bool isOverlined() const { return m_overlined; }

    const wchar_t *styleName() const { return m_styleName.c_str(); }

    const wchar_t *fileName() const { return m_fileName.c_str(); }

    const wchar_t *bigFontFileName() const { return m_bigFontFileName.c_str(); }

private:
    double m_textSize = 0.0;
    double m_xScale = 1.0;
    double m_obliquingAngle = 0.0;
    double m_trackingPercent = 1.0;
    bool m_backward = false;
    bool m_upsideDown = false;
    bool m_vertical = false;
    bool m_underlined = false;
    bool m_overlined = false;
    std::wstring m_styleName;
    std::wstring m_fileName;
    std::wstring m_bigFontFileName;
};

/// Fills style from the text-style record textStyleId, which is opened for read and closed
/// again. eOk; the open status when the record cannot be opened; eNotThatKindOfClass when the id
/// names no text style.
PVDATABASE_EXPORT Tavo::ErrorStatus fromKtDbTextStyle(KtGiTextStyle &style,
                                                      const KtDbObjectId &textStyleId);
