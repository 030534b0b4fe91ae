// Building the drawing database of a document: a new default drawing or one read from the
// document's DWG or DXF file, made current and bound to the document, and the small functions
// around the current database.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <map>

class CTavoDwgDoc;
class KtDbDatabase;
class KtDbHeaderVar;
class KtDbObjectId;
class KtGePoint2d;
class TavoDocData;

/// Loads or creates one database for one document. Lives on the stack of ktdbCreateDatabase for
/// one call: startLoad, one load, abortFailLoad on failure, endLoad. On success the database
/// belongs to the document and is its current and working database; on failure none is left
/// bound and the document data's load status tells why.
class PVAPPBASE_EXPORT TavoDbCreator
{
public:
    TavoDbCreator(const TavoDbCreator &) = delete;
    TavoDbCreator &operator=(const TavoDbCreator &) = delete;

    /// Makes sure a working progress meter runs, takes the active document's data (its load
    /// status becomes 0) and stores the mode and the load text.
    virtual void startLoad(int mode, const wchar_t *loadText);
    /// Stops and deletes the working progress meter.
    virtual void endLoad();
    /// The load of any mode but 9; whether a database is bound to the document.
    virtual bool doDbLoad() = 0;
    /// The load of mode 9 (a DXF file).
    virtual bool doDbDxfLoad() = 0;
    /// Leaves no database bound or current and fixes the load status for the caller's message.
    virtual void abortFailLoad();
    /// The defaults of a new drawing; nothing here.
    virtual void initDefDb();
    /// Whether the loaded drawing may be kept; true here.
    virtual bool verifyRead();

    /// Sets the drawing times of the current database for the mode.
    void updateTime();
    /// The common steps after a load; false when verifyRead refuses the drawing.
    bool doPostDbLoad();
    /// Removes the recompose data from the named-object dictionary of the creator's database.
    void discardComposeDictData();
    /// Nothing: fonts are not substituted while loading.
    void tavoChangeFont();

    int mode() const { return m_mode; }

    KtDbDatabase *database() const { return m_pDatabase; }

    TavoDocData *docData() const { return m_pDocData; }

    bool started() const { return m_started != 0; }

    const wchar_t *loadText() const { return m_pLoadText; }

    CTavoDwgDoc *document() const { return m_pDocument; }

    Tavo::ErrorStatus loadStatus() const { return m_loadStatus; }

    /// Why the file could not be read, as the database answered (eOk while nothing failed); it
    /// outlives the clean-up after the failure, which resets the load statuses.
    Tavo::ErrorStatus failure() const { return m_failure; }

protected:
    explicit TavoDbCreator(CTavoDwgDoc *document) : m_pDocument(document) {}

    // Creators are destroyed as plain objects of their own kind, never through the base.
    ~TavoDbCreator() = default;

    /// Deletes the creator's database (when held) and clears the pointer.
    void deleteDatabase();

    int m_mode = 8;
    KtDbDatabase *m_pDatabase = nullptr;
    TavoDocData *m_pDocData = nullptr;
    int m_started = 0;
    const wchar_t *m_pLoadText = nullptr;
    CTavoDwgDoc *m_pDocument;
    Tavo::ErrorStatus m_loadStatus = Tavo::eOk;
    Tavo::ErrorStatus m_failure = Tavo::eOk;
    bool m_defaultFailed = false;
};

/// A new drawing with the default contents, metric for modes 11 and 13.
class PVAPPBASE_EXPORT TavoDbByDefaultCreator final : public TavoDbCreator
{
public:
    /// Default failed starts set: it is cleared once the default database is bound.
    explicit TavoDbByDefaultCreator(CTavoDwgDoc *document) : TavoDbCreator(document)
    {
        m_defaultFailed = true;
    }

    ~TavoDbByDefaultCreator() = default;

    bool doDbLoad() override;
    /// False: a default drawing is not read from a DXF file.
    bool doDbDxfLoad() override;
    void abortFailLoad() override;
    /// Modes 11 and 13: the metric defaults (SetDefautDatabase).
    void initDefDb() override;

    /// Closes the document's file handle and, with release, releases the current database.
    void CreateDbFailure(bool release);
    /// The metric defaults on the header and the standard styles of db.
    void SetDefautDatabase(KtDbDatabase *db);
    /// "ISO-25" values into the dimension style id, then into the header's dimension variables.
    void resetDimStyleToDefault(const KtDbObjectId &id);
    /// Metric cell margins and text heights of the table style id.
    void resetTableStyleToDefault(const KtDbObjectId &id);
    /// Metric sizes of the multileader style id.
    void resetMLeaderStyleToDefault(const KtDbObjectId &id);
    /// Both limits of model and paper space.
    void setDrawingExt(const KtGePoint2d &min, const KtGePoint2d &max);
    /// Chamfer and fillet distances 0, multiline scale and text size for the units.
    void initMisc(bool imperial);

    bool defaultFailed() const { return m_defaultFailed; }
};

/// A drawing read from the DWG file the open step left in the document data, or from the
/// document's DXF file.
class PVAPPBASE_EXPORT TavoDbByFileCreator final : public TavoDbCreator
{
public:
    explicit TavoDbByFileCreator(CTavoDwgDoc *document) : TavoDbCreator(document) {}

    ~TavoDbByFileCreator() = default;

    bool doDbLoad() override;
    bool doDbDxfLoad() override;
    /// Closes the input; a file that cannot be written leaves the document read-only.
    bool verifyRead() override;
};

/// Builds the database of document (null: the active document of the shell) for mode with a
/// file creator (mode 9, or a drawing file pending in the document data) or a default creator.
/// 0 on success, -1 on failure (the document data's load status then tells why; failure, when
/// given, gets the database's answer for a file that could not be read, eOk otherwise).
PVAPPBASE_EXPORT int ktdbCreateDatabase(CTavoDwgDoc *document, int mode, const wchar_t *loadText,
                                        Tavo::ErrorStatus *failure = nullptr);

/// Makes db the current database of the active document; the former one.
PVAPPBASE_EXPORT KtDbDatabase *ktdbSetCurrentDatabase(KtDbDatabase *db);
/// Makes db the current database of the active document.
PVAPPBASE_EXPORT void ktdbMakeDatabaseCurrent(KtDbDatabase *db);
/// With a current database: makes it null and clears the space block ids of the document data;
/// the database is not deleted.
PVAPPBASE_EXPORT void ktdbReleaseCurrentDb();
/// Announces the closing of the current database, releases it and makes a new default
/// database the working one; whether it was made.
PVAPPBASE_EXPORT bool ktdbCreateCurrentDb();
/// Whether db's closeInput(closeFile) answered eOk; false without db.
PVAPPBASE_EXPORT bool ktdbCloseDatabaseInput(KtDbDatabase *db, bool closeFile);
/// The header variables of the current database, or null.
PVAPPBASE_EXPORT KtDbHeaderVar *activeHeader();
/// Nothing: a drawing is not marked empty.
PVAPPBASE_EXPORT void ktdbMarkCurDwgAsEmpty();

/// Orders the substitutions of text fonts by name.
struct TavoTextshxLess
{
    bool operator()(const KtString &a, const KtString &b) const { return a.compare(b) < 0; }
};

/// Font substitutions: the font a drawing names, and the font used in its place.
using TavoTextshxMap = std::map<KtString, KtString, TavoTextshxLess>;

/// Inserts key with value; an existing key keeps its value.
PVAPPBASE_EXPORT void AddTextshxname(TavoTextshxMap &map, const KtString &key,
                                     const KtString &value);
/// Whether key is in map.
PVAPPBASE_EXPORT bool FindTextshxname(const TavoTextshxMap &map, const KtString &key);
