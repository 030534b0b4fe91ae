#pragma once

// Not public: the data of an RText entity, its file lookup and its layout cache.

#include "KtDbMTextImp.h"
#include "KtDbRText.h"
#include "KtDbTextObjBaseImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtString.h"

#include <cstdint>

class KtMTextRendererData;

/// Flag bit 0: the contents is an expression (nothing is shown).
constexpr std::uint16_t kRTextExpression = 1;
/// Flag bit 1: MText format codes in the shown text are interpreted.
constexpr std::uint16_t kRTextMTextSequences = 2;
/// The largest file shown; a bigger one shows the error text.
constexpr long long kRTextMaxFileBytes = 1024 * 1024;
/// What a file that cannot be found, opened or read shows in place of its text.
constexpr const wchar_t *kRTextFileOpenError = L"RTEXT: file open error";

class PVDATABASE_EXPORT RTextImp : public KtDbTextObjBaseImp
{
public:
    explicit RTextImp(RText *facade);
    ~RTextImp() override;

    KtGeVector3d normal() const;
    void setNormal(const KtGeVector3d &normal);
    KtGePoint3d getPoint() const;
    void setPoint(const KtGePoint3d &point);
    double getRotAngle() const;
    void setRotAngle(double angle);
    double getHeight() const;
    void setHeight(double height);
    bool isStringExpression() const;
    void setToExpression(bool expression);
    bool enabledMTextSequences() const;
    void enableMTextSequences(bool enable);
    KtString getStringContents() const;
    void setStringContents(const KtString &contents);

    std::uint16_t flags() const { return m_flags; }

    KtString textStyleName() const;
    void setTextStyle(const KtDbObjectId &id);
    Tavo::ErrorStatus setTextStyle(const KtString &name);

    /// The text to show: empty for an expression, the named file's text, or the error text
    /// when the file is not found, not a regular file, larger than 1 MiB or unreadable.
    KtString loadString() const;
    /// Fills the layout cache when it is empty.
    void makeFragments(KtGiWorldDraw *worldDraw) const;
    /// The renderer data of the entity's layout, with contents.
    void rendererData(KtMTextRendererData &data, const KtString &contents) const;

    const PvVector<KtMTextFragmentData> &fragments() const { return m_fragments; }

    double laidOutHeight() const { return m_laidOutHeight; }

    double laidOutWidth() const { return m_laidOutWidth; }

    void dropFragments() const;

    /// The path a file name of the drawing resolves to, or empty: "\" and "/" both separate
    /// folders; the drawing's folder is searched first, then the host's search path; each
    /// name is matched exactly before it is matched without regard to case.
    static KtString resolveFile(const KtString &name, KtDbDatabase *db);

    // The object and entity protocol.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void list() const override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;

private:
    KtGeVector3d m_normal = KtGeVector3d::kZAxis;
    KtGePoint3d m_point;
    double m_rotation = 0.0;
    double m_height = 0.2;
    std::uint16_t m_flags = 0;
    KtString m_contents;
    mutable PvVector<KtMTextFragmentData> m_fragments;
    mutable double m_laidOutHeight = 0.0;
    mutable double m_laidOutWidth = 0.0;
};
