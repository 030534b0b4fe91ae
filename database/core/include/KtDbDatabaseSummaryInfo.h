// The document properties of a drawing: title, author and the other texts, the hyperlink base
// and any number of custom name/value pairs.
#pragma once

#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

/// The document properties of a drawing. Users get a copy with ktdbGetSummaryInfo, change it and
/// write it back with ktdbPutSummaryInfo. Text handed out through a wchar_t* reference is a new
/// malloc copy (or null when unset) that the caller frees.
class PVDATABASE_EXPORT KtDbDatabaseSummaryInfo : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtDbDatabaseSummaryInfo)

    KtDbDatabaseSummaryInfo();
    ~KtDbDatabaseSummaryInfo() override;
    KtDbDatabaseSummaryInfo(const KtDbDatabaseSummaryInfo &) = delete;
    KtDbDatabaseSummaryInfo &operator=(const KtDbDatabaseSummaryInfo &) = delete;

    // Each getter hands out a copy (null when unset); each setter stores a copy of text (null
    // leaves the property unset, the empty text is kept as set).
    virtual Tavo::ErrorStatus getTitle(wchar_t *&text) const = 0;
    virtual Tavo::ErrorStatus setTitle(const wchar_t *text) = 0;
    virtual Tavo::ErrorStatus getSubject(wchar_t *&text) const = 0;
    virtual Tavo::ErrorStatus setSubject(const wchar_t *text) = 0;
    virtual Tavo::ErrorStatus getAuthor(wchar_t *&text) const = 0;
    virtual Tavo::ErrorStatus setAuthor(const wchar_t *text) = 0;
    virtual Tavo::ErrorStatus getKeywords(wchar_t *&text) const = 0;
    virtual Tavo::ErrorStatus setKeywords(const wchar_t *text) = 0;
    virtual Tavo::ErrorStatus getComments(wchar_t *&text) const = 0;
    virtual Tavo::ErrorStatus setComments(const wchar_t *text) = 0;
    virtual Tavo::ErrorStatus getLastSavedBy(wchar_t *&text) const = 0;
    virtual Tavo::ErrorStatus setLastSavedBy(const wchar_t *text) = 0;
    virtual Tavo::ErrorStatus getRevisionNumber(wchar_t *&text) const = 0;
    virtual Tavo::ErrorStatus setRevisionNumber(const wchar_t *text) = 0;
    /// The database's HYPERLINKBASE; eNullObjectPointer without a database.
    virtual Tavo::ErrorStatus getHyperlinkBase(wchar_t *&text) const = 0;
    /// Stores text as the database's HYPERLINKBASE; eNullObjectPointer without a database.
    virtual Tavo::ErrorStatus setHyperlinkBase(const wchar_t *text) = 0;

    // Custom properties keep their insertion order; names need not be unique and compare
    // exactly; the first match wins and an unset name never matches.
    virtual int numCustomInfo() const = 0;
    /// Appends copies of both texts (null stays null); eOk.
    virtual Tavo::ErrorStatus addCustomSummaryInfo(const wchar_t *name, const wchar_t *value) = 0;
    /// eOutOfRange unless 0 <= index < numCustomInfo().
    virtual Tavo::ErrorStatus deleteCustomSummaryInfo(int index) = 0;
    /// Removes the first entry of that name; eKeyNotFound when there is none.
    virtual Tavo::ErrorStatus deleteCustomSummaryInfo(const wchar_t *name) = 0;
    /// Copies of both texts; eOutOfRange for an invalid index.
    virtual Tavo::ErrorStatus getCustomSummaryInfo(int index, wchar_t *&name,
                                                   wchar_t *&value) const = 0;
    /// Replaces both texts; eOutOfRange for an invalid index.
    virtual Tavo::ErrorStatus setCustomSummaryInfo(int index, const wchar_t *name,
                                                   const wchar_t *value) = 0;
    /// A copy of the first entry's value; eKeyNotFound when there is none.
    virtual Tavo::ErrorStatus getCustomSummaryInfo(const wchar_t *name, wchar_t *&value) const = 0;
    /// Replaces the first entry's value, never adds one; eKeyNotFound when there is none.
    virtual Tavo::ErrorStatus setCustomSummaryInfo(const wchar_t *name, const wchar_t *value) = 0;

    virtual KtDbDatabase *database() const = 0;
    /// The database is not owned.
    virtual void setDatabase(KtDbDatabase *db) = 0;
};

/// A new copy of the database's properties that the caller deletes, or null when the database
/// has none (still eOk). eNullObjectPointer for a database without implementation.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbGetSummaryInfo(KtDbDatabase *db,
                                                       KtDbDatabaseSummaryInfo *&info);

/// Copies info into the database's properties (made first when it has none).
/// eNullObjectPointer for a database without implementation; eInvalidInput, with the
/// properties unchanged, when info is null or of a class other than the database's own.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbPutSummaryInfo(const KtDbDatabaseSummaryInfo *info,
                                                       KtDbDatabase *db);
