#pragma once

// Where a table's data came from.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvWin32Types.h"
#include "TavoErrorStatus.h"

class KtDbDataLinkImp;
class KtDbSystemInternals;
class KtValue;

namespace KtDb {

/// Bits of a data link's option word.
enum DataLinkOption : int {
    kDataLinkOptionNone = 0,
    kDataLinkOptionAnonymous = 0x1,
    kDataLinkOptionUpdateRowHeight = 0x2,
    kDataLinkOptionUpdateColumnWidth = 0x4,
    /// The link's custom data are filed.
    kDataLinkOptionAllowAdapterDataAccess = 0x8,
    kDataLinkOptionNoOverwriteContentModifiedAfterUpdate = 0x10,
    kDataLinkOptionNoOverwriteFormatModifiedAfterUpdate = 0x20,
    kDataLinkOptionSkipFormat = 0x40,
    kDataLinkOptionSkipFormatAfterFirstUpdate = 0x80,
    kDataLinkOptionLinkRangeUpdate = 0x100,
    kDataLinkOptionUpdateOnlyFirstCell = 0x200,
    kDataLinkOptionUpdateOnlyRelevantCells = 0x400
};

/// Why the source files of a data link are asked for.
enum DataLinkGetSourceContext : int {
    kDataLinkGetSourceContextUnknown = 0,
    kDataLinkGetSourceContextEtransmit = 1,
    kDataLinkGetSourceContextXrefManager = 2,
    kDataLinkGetSourceContextFileWatcher = 3,
    kDataLinkGetSourceContextOther = 4
};

/// How source files are given a new path.
enum PathOption : int {
    kPathOptionNone = 1,
    kPathOptionRelative = 2,
    kPathOptionAbsolute = 3,
    kPathOptionNoPath = 4
};

} // namespace KtDb

/// Where a table's data came from: adapter id, connection string, description and tooltip,
/// options, the last update (direction, time, status text), custom data and the objects that
/// use the link. Links are kept and filed faithfully; no adapter exists, so nothing is ever
/// updated. Readers need the link open for read, setters open for write.
class PVDATABASE_EXPORT KtDbDataLink : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbDataLink)
public:
    /// Binds a new implementation object with every field empty or 0.
    KtDbDataLink();
    /// Constructs the base only, for a derived class that binds its own implementation.
    explicit KtDbDataLink(KtDbSystemInternals *);
    ~KtDbDataLink() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    /// The key under which the owning dictionary keeps the link; empty when the owner cannot be
    /// opened as a dictionary.
    KtString name() const;
    /// Renames the link's entry in its owning dictionary: the open status of the owner when it
    /// cannot be opened for write (nothing renamed), else eOk.
    Tavo::ErrorStatus setName(const wchar_t *name);

    KtString description() const;
    Tavo::ErrorStatus setDescription(const wchar_t *description);
    /// A copy of the tooltip.
    KtString getToolTip() const;
    Tavo::ErrorStatus setToolTip(const wchar_t *toolTip);
    KtString dataAdapterId() const;
    Tavo::ErrorStatus setDataAdapterId(const wchar_t *adapterId);
    KtString connectionString() const;
    Tavo::ErrorStatus setConnectionString(const wchar_t *connectionString);
    /// KtDb::DataLinkOption bits; 0x8 files the custom data.
    KtDb::DataLinkOption option() const;
    Tavo::ErrorStatus setOption(KtDb::DataLinkOption option);
    int updateOption() const;
    Tavo::ErrorStatus setUpdateOption(int option);

    /// The direction, time and status text of the last update; the time's day of the week is
    /// left as it was. eOk.
    Tavo::ErrorStatus getUpdateStatus(KtDb::UpdateDirection *direction, SYSTEMTIME *time,
                                      KtString *status) const;
    /// Stores the status text only; eOk.
    Tavo::ErrorStatus setUpdateStatus(const wchar_t *status);
    /// eNotImplementedYet: there is no data adapter.
    Tavo::ErrorStatus update(KtDb::UpdateDirection direction, KtDb::UpdateOption option);
    /// Always true.
    bool isValid() const;
    /// Appends the ids of the objects that use the link; their number.
    int getTargets(KtArray<KtDbObjectId> &targets) const;
    /// Adds nothing; eOk.
    Tavo::ErrorStatus getSourceFiles(KtDb::DataLinkGetSourceContext context,
                                     KtArray<KtString> &files) const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus repathSourceFiles(const wchar_t *basePath, KtDb::PathOption option);

    /// The value stored under key (compared case-sensitively); eInvalidInput when there is
    /// none or an argument is null.
    Tavo::ErrorStatus getCustomData(const wchar_t *key, KtValue *value) const;
    /// Replaces the value under key or adds the pair; eOk. Option bit 0x8 is not set, so the
    /// pair is filed only when the option already has it. A null key or value: eInvalidInput.
    Tavo::ErrorStatus setCustomData(const wchar_t *key, const KtValue *value);

private:
    KtDbDataLinkImp *imp() const;
};

class KtDbDatabase;

/// The data links of a database, as far as a link could be created or updated through them:
/// without data adapters every operation is refused and the manager holds nothing.
class PVDATABASE_EXPORT KtDbDataLinkManager : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbDataLinkManager)
public:
    KtDbDataLinkManager();
    ~KtDbDataLinkManager() override;

    /// eNotApplicable.
    Tavo::ErrorStatus createDataLink(const wchar_t *adapterId, const wchar_t *name,
                                     const wchar_t *description, const wchar_t *connectionString,
                                     KtDbObjectId &dataLinkId);
    /// eNotApplicable.
    Tavo::ErrorStatus getDataLink(const wchar_t *name, KtDbObjectId &dataLinkId) const;
    /// eNotApplicable; dataLink is left as it was.
    Tavo::ErrorStatus getDataLink(const wchar_t *name, KtDbDataLink *&dataLink,
                                  KtDb::OpenMode mode) const;
    /// 0.
    int dataLinkCount() const;
    /// Adds nothing; 0.
    int getDataLink(KtArray<KtDbObjectId> &dataLinks) const;
    /// eNotApplicable.
    Tavo::ErrorStatus addDataLink(KtDbDataLink *dataLink);
    Tavo::ErrorStatus addDataLink(KtDbDataLink *dataLink, KtDbObjectId &dataLinkId);
    /// eNotApplicable.
    Tavo::ErrorStatus removeDataLink(const wchar_t *name, KtDbObjectId &dataLinkId);
    Tavo::ErrorStatus removeDataLink(const KtDbObjectId &dataLinkId);
    /// eNotApplicable.
    Tavo::ErrorStatus update(const KtArray<KtDbObjectId> &dataLinks,
                             KtDb::UpdateDirection direction, KtDb::UpdateOption option);
    Tavo::ErrorStatus update(KtDb::UpdateDirection direction, KtDb::UpdateOption option);
};
