#pragma once

// Not public: the implementation of linetype records.

#include "KtDbSymbolTableRecordImp.h"
#include "KtGiLinetypeDash.h"
#include "PvVector.h"

#include <cstdint>

/// Description, pattern length, alignment code and dash elements of a linetype.
class PVDATABASE_EXPORT KtDbLinetypeTableRecordImp : public KtDbSymbolTableRecordImp
{
public:
    /// The most elements a file can carry.
    static constexpr int kMaxFiledDashes = 255;
    /// Text area sizes on DWG file: up to the 2004 format, and from the 2007 format on.
    static constexpr int kTextAreaSize8 = 256;
    static constexpr int kTextAreaSize16 = 512;

    explicit KtDbLinetypeTableRecordImp(KtDbObject *facade);
    ~KtDbLinetypeTableRecordImp() override;

    // Fields.
    const KtString &description() const { return m_description; }

    Tavo::ErrorStatus setComments(const wchar_t *description);
    double patternLength() const;
    void setPatternLength(double length);
    int numDashes() const;
    void setNumDashes(int n);
    /// n outside 0..127 is ignored; existing elements are kept, new ones blank.
    void resizeNumDashes(int n);
    /// nullptr outside the elements; read access asserted.
    const KtGiLinetypeDash *dashAt(int index) const;
    /// nullptr outside the elements; write access asserted.
    KtGiLinetypeDash *dashForWrite(int index);
    int shapeNumberAt(int index) const;
    void setShapeNumberAt(int index, int shapeNumber);
    Tavo::ErrorStatus setTextAt(int index, const wchar_t *text);
    void setFlagAt(int index, std::uint16_t flag, bool on);
    bool shapeIsUpRightOrientedAt(int index) const;
    void setShapeIsUpRightOrientedAt(int index, bool upright);
    std::uint8_t alignment() const;
    void setAlignment(std::uint8_t code);

    const PvVector<KtGiLinetypeDash> &dashes() const { return m_dashes; }

    // The object's own operations.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                             unsigned char *regAppTable) const override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    KtGiDrawable *drawable() override;
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    void setGsNode(KtGsNode *node) override;
    KtGsNode *gsNode() const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    KtDbObjectId _getOwnerTableId(KtDbDatabase *db) const override;

private:
    /// n elements: the first ones kept when keep, every other one blank.
    void setDashCount(int n, bool keep);
    /// Stores element at index, growing the array up to kMaxFiledDashes; false when dropped.
    bool storeFiledDash(int index, const KtGiLinetypeDash &element);
    /// Description, pattern length, alignment and element count, which every DWG form begins
    /// with; reading sizes the elements to count, blank.
    Tavo::ErrorStatus dwgInHead(KtDbDwgFiler *filer, int &count);
    void dwgOutHead(KtDbDwgFiler *filer, int count) const;
    Tavo::ErrorStatus dwgInFile(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutFile(KtDbDwgFiler *filer) const;

    KtString m_description;
    double m_patternLength = 0.0;
    std::uint8_t m_alignment = 'A';
    PvVector<KtGiLinetypeDash> m_dashes;
};
