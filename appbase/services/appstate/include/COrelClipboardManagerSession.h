// The clipboard session: format bookkeeping, the copy transaction, the copy and paste requests
// and the transformation of pasted clones.
#pragma once

#include "KtDbDwgVersion.h"
#include "KtGeMatrix3d.h"

#include <cstdint>
#include <vector>

#include "IOrelClipboardEventInterface.h"
#include "IOrelClipboardManagerSession.h"
#include "OrelString.h"
#include "SmartCloneReactorInterface.h"

/// Knows the clipboard formats drawing data can travel in and which of them are selected. On
/// this platform nothing is transferred: copy reports success and places nothing, a paste
/// delivers nothing, and every format registers as id 0.
class PVAPPBASE_EXPORT COrelClipboardManagerSession : public IOrelClipboardManagerSession,
                                                      public IOrelClipboardEventInterface,
                                                      public SmartCloneReactorInterface
{
public:
    /// How the data of a format is laid out on the clipboard.
    enum ClipboardStructureTypes : int {
        kStructureR14 = 0,
        kStructureR15 = 1,
        kStructureR17 = 2,
        kStructureEmbedded = 3
    };

    /// The permission of a format; carried for the transfer code.
    enum PermissionType : int { kPermission0 = 0, kPermission1 = 1 };

    /// The objects of a pending copy. The database is owned.
    class PVAPPBASE_EXPORT CopyRequest
    {
    public:
        CopyRequest() = default;
        ~CopyRequest();
        CopyRequest(const CopyRequest &) = delete;
        CopyRequest &operator=(const CopyRequest &) = delete;

        /// Takes database over (a former one is deleted) and raises the pending flag.
        void set(KtDbDatabase *database, const KtGePoint3d &insertPoint);
        /// Deletes the database and lowers the flag.
        void empty();

        bool isEmpty() const { return !m_pending; }

        const KtGePoint3d &getInsertPoint() const { return m_insertPoint; }

        CopyRequest *getClipboardBase() { return this; }

        KtDbDatabase *database() const { return m_database; }

    private:
        KtDbDatabase *m_database = nullptr;
        KtGePoint3d m_insertPoint;
        bool m_pending = false;
    };

    /// Where a running paste delivers: the caller's result slot and arrays, not owned.
    class PVAPPBASE_EXPORT PasteRequest
    {
    public:
        void set(KtDbDatabase **database, KtArray<KtDbObjectId> *ids,
                 KtArray<KtGePoint3d> *insertPoints);

        void empty() { m_pending = false; }

        bool isEmpty() const { return !m_pending; }

        KtDbDatabase **getDataBase() const { return m_database; }

        KtArray<KtDbObjectId> *getObjectIdArray() const { return m_ids; }

        KtArray<KtGePoint3d> *getInsertPoint() const { return m_insertPoints; }

    private:
        KtDbDatabase **m_database = nullptr;
        KtArray<KtDbObjectId> *m_ids = nullptr;
        KtArray<KtGePoint3d> *m_insertPoints = nullptr;
        bool m_pending = false;
    };

    /// The seven built-in formats, each registered as a clipboard format; nothing selected;
    /// the copy transaction idle; the identity as clone transformation.
    COrelClipboardManagerSession();
    /// Deletes the database of a pending copy.
    ~COrelClipboardManagerSession() override;
    COrelClipboardManagerSession(const COrelClipboardManagerSession &) = delete;
    COrelClipboardManagerSession &operator=(const COrelClipboardManagerSession &) = delete;

    /// A row number selects that row (one outside the table is refused), kAllFormats every
    /// built-in row, kNoFormats nothing, kUserFormats the rows COPYCLIPFORMATS names; any other
    /// code is recorded as it is. A code already selected is not selected twice.
    void addFormat(int code) override;
    /// "AUTO" (any case) selects nothing and "OLE" (any case) the embedded format; another name
    /// selects the row "Drawing." + the name in lower case, appended (version 2013, structure
    /// kStructureR17, permission 1, registered) when no row has that name. Null or empty
    /// names select nothing.
    void addFormat(const wchar_t *name);
    /// Selects by COPYCLIPFORMATS: without "AUTO" each comma-separated name (blanks removed)
    /// in order; with it only the embedded format, when the text also holds "OLE".
    void supportCADsAccordingUserSetting();

    /// 0 and busy when idle; 1, nothing changed, when a transaction runs. database is not used.
    int startCopyTransaction(KtDbDatabase *database);
    void endCopyTransaction();
    /// Empties the copy request (deleting its database) and becomes idle.
    void abortCopyTransaction();

    bool isCopyTransactionIdle() const { return m_copyIdle != 0; }

    /// RTNORM; nothing is transferred.
    int copy(KtDbDatabase *database, const KtArray<KtDbObjectId> &ids,
             const KtArray<KtGePoint3d> &insertPoints) override;
    void finalizeSession() override;
    /// Runs the paste event through the interface layer's UI action and answers null.
    KtDbDatabase *paste(KtArray<KtDbObjectId> &ids, KtArray<KtGePoint3d> &insertPoints) override;
    /// The two-argument paste; source gets the paste's source value, which is then reset.
    KtDbDatabase *paste(KtArray<KtDbObjectId> &ids, KtArray<KtGePoint3d> &insertPoints,
                        SourceInfo &source) override;
    /// Ends the copy transaction when a copy is pending; should that throw, the transaction is
    /// aborted and the exception passed on.
    void onCopyEvent() override;
    void onPasteEvent() override;
    /// Transforms the clone by the clone transformation; a clone that cannot be opened for
    /// write is left alone, and exceptions are swallowed.
    void entityWasCloned(const KtDbObjectId &source, const KtDbObjectId &clone, bool flag) override;

    // No transfer on this platform.
    void emptyClipboard();
    void copyTo(KtDbDatabase *database, int format, const KtGePoint3d &insertPoint);
    void copyToMemory(KtDbDatabase *database, int format);
    void copyToFile(KtDbDatabase *database, int format, const KtGePoint3d &insertPoint);

    /// Appends to ids the id of every entity of database's model space that is not erased, in
    /// the block's order. Nothing for a null database or one whose model space does not open.
    void getObjectsFromModelSpace(KtDbDatabase *database, KtArray<KtDbObjectId> &ids) const;

    int formatCount() const { return int(m_formatNames.size()); }

    /// The row's registered id, name, DWG version, structure type and permission; row must be
    /// below formatCount.
    std::uint32_t formatId(int row) const { return m_formatIds[std::size_t(row)]; }

    const OrelString &formatName(int row) const { return m_formatNames[std::size_t(row)]; }

    KtDb::KtDbDwgVersion formatVersion(int row) const { return m_versions[std::size_t(row)]; }

    ClipboardStructureTypes structureType(int row) const
    {
        return m_structureTypes[std::size_t(row)];
    }

    PermissionType permission(int row) const { return m_permissions[std::size_t(row)]; }

    /// The selected format codes in the order they were added.
    const std::vector<int> &selectedFormats() const { return m_selected; }

    CopyRequest &copyRequest() { return m_copyRequest; }

    const PasteRequest &pasteRequest() const { return m_pasteRequest; }

    const KtGeMatrix3d &cloneTransform() const { return m_cloneTransform; }

    void setCloneTransform(const KtGeMatrix3d &transform) { m_cloneTransform = transform; }

private:
    void appendFormat(const wchar_t *name, KtDb::KtDbDwgVersion version,
                      ClipboardStructureTypes structure, PermissionType permission);
    void select(int code);

    std::vector<std::uint32_t> m_formatIds;
    std::vector<OrelString> m_formatNames;
    std::vector<KtDb::KtDbDwgVersion> m_versions;
    std::vector<ClipboardStructureTypes> m_structureTypes;
    std::vector<PermissionType> m_permissions;
    std::vector<int> m_selected;
    int m_copyIdle = 1; // 1 idle, 0 busy
    CopyRequest m_copyRequest;
    PasteRequest m_pasteRequest;
    std::int32_t m_pasteSource = 0;
    KtGeMatrix3d m_cloneTransform;
};

/// Raise the copy or the paste event on the interface registry's clipboard event interface;
/// nothing without one. Both values are ignored: the functions run as UI actions.
PVAPPBASE_EXPORT void doCopy(std::int64_t first, std::int32_t second);
PVAPPBASE_EXPORT void doPaste(std::int64_t first, std::int32_t second);
/// Replaces what follows the last "." of the file name in text (a dot in a folder does not
/// count) by extension. False, text unchanged, when the name has no dot or the result would
/// not fit the size characters of text with its terminator.
PVAPPBASE_EXPORT bool changeExtension(wchar_t *text, int size, const wchar_t *extension);
