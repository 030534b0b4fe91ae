// Copying objects from one drawing database into another (or into the same one), as a paste or
// a copy between drawings does it, and the proposed insertion point of a set of objects.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

#include <cstdint>

#include "SmartCloneReactorInterface.h"

class KtCmColor;
class KtDbDatabase;
class KtDbIdPair;
class KtDbLongTransaction;
class IOrelIOManager;

namespace CloneTools {

/// The dictionary of the dimension-association objects.
extern PVAPPBASE_EXPORT const wchar_t *const kDimAssocDictionaryName;

/// Clones objects one by one, in drawing order, into the current space of a destination
/// database, follows the user's cancel key, and collects the ids of the cloned entities. A
/// session serves one or more runs; the result of the last run stays until the next.
///
/// A run that fails or is cancelled leaves the destination as it was: the clones it made are
/// erased again.
class PVAPPBASE_EXPORT SmartCloneSession
{
public:
    SmartCloneSession();
    /// Resets the progress; a progress display still running is stopped, at 100 percent after
    /// a successful run.
    virtual ~SmartCloneSession();

    SmartCloneSession(const SmartCloneSession &) = delete;
    SmartCloneSession &operator=(const SmartCloneSession &) = delete;

    /// reactor (not owned; null: none) hears of every cloned entity after all were cloned.
    void setSmartCloneReactor(SmartCloneReactorInterface *reactor);

    /// Starts the progress at 0 percent; the message is not shown. RTNORM.
    int startSmartCloneProgressBar(const wchar_t *message);
    /// RTNORM.
    int setSmartCloneProgressBarPercent(int percent);
    /// Resets the progress and stops a running display (at 100 percent after a successful
    /// run). RTNORM.
    int stopSmartCloneProgressBar();

    /// Whether the run may go on. The user is asked for the cancel key at most about once a
    /// second: when fewer than 1001 milliseconds passed since lastTick the answer is true;
    /// otherwise lastTick becomes now and a pressed cancel key makes the status RTCAN and the
    /// answer false.
    bool hasContinue(int percent, std::uint32_t &lastTick);

    /// smartCloneToDb with the progress range 0 to 100.
    int smartCloneToDb(KtDbDatabase *source, const KtArray<KtDbObjectId> &ids,
                       KtDbDatabase *&destination, KtArray<KtDbObjectId> &clonedIds);
    /// Clones the objects of ids (of source) into the current space of destination, deep
    /// clones within one database and cross-database clones between two, and collects the ids
    /// of the cloned entities in clonedIds. RTNORM; RTERROR without the system variables, for
    /// an object whose clone is missing or a clone that fails; RTCAN when the user pressed the
    /// cancel key. On RTERROR and RTCAN clonedIds is empty and the clones made are erased. An
    /// error thrown by a clone is passed on after that.
    int smartCloneToDb(int firstPercent, int lastPercent, KtDbDatabase *source,
                       const KtArray<KtDbObjectId> &ids, KtDbDatabase *&destination,
                       KtArray<KtDbObjectId> &clonedIds);

    /// Handles the clone of one source object (the pair's key and value): appends an entity
    /// clone to clonedIds and tells the reactor. False for a null, erased or invalid source,
    /// and for a missing or erased clone of anything but a proxy entity; true otherwise.
    bool postProcessing(const KtDbIdPair &pair, const KtArray<KtDbObjectId> &ids,
                        KtArray<KtDbObjectId> &clonedIds, KtDbLongTransaction *&transaction,
                        KtDbDatabase *destination, bool sameDatabase);

    /// The result of the last run: RTERROR before the first.
    int status() const { return m_status; }

    int progressPercent() const { return m_percent; }

    bool progressStopped() const { return m_progressStopped != 0; }

private:
    bool cancelCheck(int percent);

    std::int32_t m_progressStopped = 1;
    std::int32_t m_percent = 0;
    std::uint32_t m_lastTick = 0;
    SmartCloneReactorInterface *m_pReactor = nullptr;
    std::int32_t m_status;
    IOrelIOManager *m_pPrinter;
};

/// The proposed insertion point of ids: the component-wise minimum of their extents (the base
/// point of an xline or ray), (0, 0) when none has any, with the z of UCSORG (0 when it cannot
/// be read).
PVAPPBASE_EXPORT KtGePoint3d findInsertPoint(const KtArray<KtDbObjectId> &ids);

/// Do nothing: RTNORM.
PVAPPBASE_EXPORT int copyTableRecords(KtDbDatabase *source, KtDbDatabase *destination);
PVAPPBASE_EXPORT int createGroupForCopy(const KtArray<KtDbObjectId> &clonedIds);
/// Do nothing: 0.
PVAPPBASE_EXPORT int disassociateClonedEntity(const KtDbObjectId &clone);
PVAPPBASE_EXPORT int disassociateDimassoc(const KtDbObjectId &clone);
} // namespace CloneTools

/// The colour-book entry of color in db: none is added, the null id.
PVAPPBASE_EXPORT KtDbObjectId addColorBookEntry(KtDbDatabase *db, const KtCmColor &color);
