#pragma once

// Not public: the data of a section object, its filing and its drawing.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDbEntityImp.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDwgFiler;
class KtDbDxfFiler;
class KtGiWorldDraw;

/// The stored fields of a section: its state, name, vertical direction, indicator, the front
/// (section line) vertices followed by the back-line vertices, the heights, the settings it owns
/// and its flags.
class PVDATABASE_EXPORT KtDbSectionImp : public KtDbEntityImp
{
public:
    /// Bits of the section flags as they are filed.
    enum FlagBits : std::int32_t { kFlagBit0 = 0x1, kBackSide = 0x4 };

    explicit KtDbSectionImp(KtDbObject *facade);
    ~KtDbSectionImp() override;

    std::int32_t storedState() const { return m_state; }

    const KtString &storedName() const { return m_name; }

    const KtGeVector3d &storedVerticalDirection() const { return m_verticalDirection; }

    const KtCmColor &storedIndicatorFillColor() const { return m_indicatorFillColor; }

    std::int16_t storedIndicatorTransparency() const { return m_indicatorTransparency; }

    /// How many of the stored points are front vertices; never more than the points stored.
    std::int32_t storedNumVertices() const { return m_numVertices; }

    const KtArray<KtGePoint3d> &storedVertices() const { return m_vertices; }

    double storedTopHeight() const { return m_topHeight; }

    double storedBottomHeight() const { return m_bottomHeight; }

    KtDbObjectId storedSettingsId() const { return m_settingsId; }

    /// The section flags word: 4 with the back side flag, plus 1 with bit 0.
    std::int32_t flags() const;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// Prints nothing.
    void list() const override;

private:
    void setFlags(std::int32_t flags);
    /// Keeps the front count within the points stored (a file may announce more than it holds).
    void boundFrontCount();
    /// A section with a back line but none stored gets one built from its front vertices.
    void completeBackLine();

    std::int32_t m_state = 1;
    KtString m_name;
    KtGeVector3d m_verticalDirection{0.0, 0.0, 0.0};
    KtCmColor m_indicatorFillColor;
    std::int16_t m_indicatorTransparency = 70;
    std::int32_t m_numVertices = 0;
    KtArray<KtGePoint3d> m_vertices{0, 8};
    double m_topHeight = 5.0;
    double m_bottomHeight = 5.0;
    KtDbObjectId m_settingsId;
    bool m_flagBit0 = false;
    bool m_backSideFlag = true;
};
