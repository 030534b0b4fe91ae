// A clipboard session of the internal interface layer: the formats drawing data travels in, and
// the copy and paste requests.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

#include <cstdint>

class KtDbDatabase;

/// The session operations that command modules call. On this platform no drawing data reaches
/// or comes from the system clipboard.
class PVAPPBASE_EXPORT IOrelClipboardManagerSession
{
public:
    /// Format codes of addFormat besides the row numbers of the format table.
    enum ClipboardFormats : int {
        kAllFormats = 0x1000001,   ///< every built-in row
        kNoFormats = 0x1000002,    ///< nothing
        kUserFormats = 0x1000003,  ///< the rows COPYCLIPFORMATS names
        kSpecialFormat = 0x1000004 ///< recorded as it is
    };

    /// Where a paste took its data from.
    struct SourceInfo
    {
        std::int32_t source = 0;
    };

    virtual ~IOrelClipboardManagerSession();
    /// Selects a row of the format table or applies a code of ClipboardFormats.
    virtual void addFormat(int code) = 0;
    /// Puts the objects ids of database on the clipboard; RTNORM.
    virtual int copy(KtDbDatabase *database, const KtArray<KtDbObjectId> &ids,
                     const KtArray<KtGePoint3d> &insertPoints) = 0;
    virtual void finalizeSession() = 0;
    /// Pastes into ids and insertPoints; the database pasted from, or null.
    virtual KtDbDatabase *paste(KtArray<KtDbObjectId> &ids, KtArray<KtGePoint3d> &insertPoints) = 0;
    /// As the two-argument paste, also telling where the data came from.
    virtual KtDbDatabase *paste(KtArray<KtDbObjectId> &ids, KtArray<KtGePoint3d> &insertPoints,
                                SourceInfo &source) = 0;
};
