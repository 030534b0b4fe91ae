#pragma once

// Not public: the one implementation of a drawing's document properties.

#include "KtArray.h"
#include "KtDbDatabaseSummaryInfo.h"

class KtDbDxfFiler;

/// The two writes the summary-information section of a DWG file is made of: a text through the
/// file generation's string writer, and raw little-endian bytes.
class PvDwgSummaryInfoSink
{
public:
    virtual ~PvDwgSummaryInfoSink() = default;
    virtual Tavo::ErrorStatus writeString(const wchar_t *text) = 0;
    virtual Tavo::ErrorStatus writeBytes(const void *bytes, int count) = 0;
};

/// The properties as malloc'ed wide strings (null when unset) and the custom pairs in insertion
/// order; the hyperlink base lives in the database's header.
class PVDATABASE_EXPORT KtDbImpDatabaseSummaryInfo : public KtDbDatabaseSummaryInfo
{
public:
    KTRX_DECLARE_CLASS(KtDbImpDatabaseSummaryInfo)

    explicit KtDbImpDatabaseSummaryInfo(KtDbDatabase *db);
    ~KtDbImpDatabaseSummaryInfo() override;

    /// eInvalidInput when other is null or not of this class; otherwise the seven properties,
    /// the hyperlink base (database to database) and the custom pairs are copied; eOk.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

    Tavo::ErrorStatus getTitle(wchar_t *&text) const override;
    Tavo::ErrorStatus setTitle(const wchar_t *text) override;
    Tavo::ErrorStatus getSubject(wchar_t *&text) const override;
    Tavo::ErrorStatus setSubject(const wchar_t *text) override;
    Tavo::ErrorStatus getAuthor(wchar_t *&text) const override;
    Tavo::ErrorStatus setAuthor(const wchar_t *text) override;
    Tavo::ErrorStatus getKeywords(wchar_t *&text) const override;
    Tavo::ErrorStatus setKeywords(const wchar_t *text) override;
    Tavo::ErrorStatus getComments(wchar_t *&text) const override;
    Tavo::ErrorStatus setComments(const wchar_t *text) override;
    Tavo::ErrorStatus getLastSavedBy(wchar_t *&text) const override;
    Tavo::ErrorStatus setLastSavedBy(const wchar_t *text) override;
    Tavo::ErrorStatus getRevisionNumber(wchar_t *&text) const override;
    Tavo::ErrorStatus setRevisionNumber(const wchar_t *text) override;
    Tavo::ErrorStatus getHyperlinkBase(wchar_t *&text) const override;
    Tavo::ErrorStatus setHyperlinkBase(const wchar_t *text) override;

    int numCustomInfo() const override;
    Tavo::ErrorStatus addCustomSummaryInfo(const wchar_t *name, const wchar_t *value) override;
    Tavo::ErrorStatus deleteCustomSummaryInfo(int index) override;
    Tavo::ErrorStatus deleteCustomSummaryInfo(const wchar_t *name) override;
    Tavo::ErrorStatus getCustomSummaryInfo(int index, wchar_t *&name,
                                           wchar_t *&value) const override;
    Tavo::ErrorStatus setCustomSummaryInfo(int index, const wchar_t *name,
                                           const wchar_t *value) override;
    Tavo::ErrorStatus getCustomSummaryInfo(const wchar_t *name, wchar_t *&value) const override;
    Tavo::ErrorStatus setCustomSummaryInfo(const wchar_t *name, const wchar_t *value) override;

    KtDbDatabase *database() const override;
    void setDatabase(KtDbDatabase *db) override;

    /// The body of the DWG summary-information section: the seven properties and the hyperlink
    /// base (unset ones as empty texts), the editing, creation and update times of the header,
    /// the custom pairs with their 16-bit count, and two zero words. The first failed write.
    Tavo::ErrorStatus writeSummInfo(PvDwgSummaryInfoSink &out) const;

    /// The HEADER-section block: each set, non-empty property as 9 label / 1 value, then each
    /// custom pair with a non-empty name or value; the filer's status.
    Tavo::ErrorStatus dxfout(KtDbDxfFiler *filer) const;
    /// Reads the block written by dxfout; the first label that is not a property is pushed back.
    /// eOk, eInvalidResBuf for a malformed pair, or the filer's read error.
    Tavo::ErrorStatus dxfin(KtDbDxfFiler *filer);

private:
    enum Property { kTitle, kSubject, kAuthor, kKeywords, kComments, kLastSavedBy, kRevision };

    static constexpr int kPropertyCount = 7;

    struct CustomPair
    {
        wchar_t *name;
        wchar_t *value;
    };

    Tavo::ErrorStatus getProperty(Property which, wchar_t *&text) const;
    Tavo::ErrorStatus setProperty(Property which, const wchar_t *text);
    int findCustom(const wchar_t *name) const;
    void clearCustom();

    wchar_t *m_properties[kPropertyCount] = {};
    KtArray<CustomPair, KtArrayMemCopyReallocator<CustomPair>> m_custom{0, 8};
    KtDbDatabase *m_pDatabase;
};
