#pragma once

// Result buffers: the typed (code, value) chains of the flat function interface, the tables
// that tell which value a code carries, and the entity names that carry object ids in them.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdarg>
#include <cstdint>

class KtDbDatabase;

/// A chunk of bytes outside a result buffer.
struct hqs_binary
{
    short clen;
    char *buf;
};

/// The value of one item: three 64-bit words, the form chosen by the item's code.
union hqs_resval {
    double rreal;
    double rpoint[3];
    short rint;
    std::int32_t rlong;
    std::int64_t rint64;
    wchar_t *rstring;          ///< owned by the item, C heap
    long long rlname[2];       ///< an entity name: object id, check word
    struct hqs_binary rbinary; ///< bytes owned by the item, C heap
};

/// One item of a chain. Items, their strings and their bytes live on the C library heap.
struct resbuf
{
    struct resbuf *rbnext;
    short restype;
    union hqs_resval resval;
};

static_assert(sizeof(hqs_resval) == 24, "the value is three 64-bit words");
static_assert(sizeof(long long) == 8, "an entity name is two 64-bit words");

/// Result-type codes: the codes of values that are not group codes.
constexpr int RB_NONE = 5000;       ///< no value; ends a ktutBuildList argument list
constexpr int RB_REAL = 5001;       ///< real
constexpr int RB_POINT2D = 5002;    ///< point, x and y used
constexpr int RB_SHORT = 5003;      ///< short
constexpr int RB_ANGLE = 5004;      ///< real, an angle
constexpr int RB_STRING = 5005;     ///< string
constexpr int RB_ENAME = 5006;      ///< entity name
constexpr int RB_PICKSET = 5007;    ///< entity name form, a selection set name
constexpr int RB_ORIENT = 5008;     ///< real, an orientation angle
constexpr int RB_POINT3D = 5009;    ///< point
constexpr int RB_LONG = 5010;       ///< long
constexpr int RB_VOID = 5014;       ///< no value: a function returned nothing
constexpr int RB_LIST_BEGIN = 5016; ///< no value: opens a nested list
constexpr int RB_LIST_END = 5017;   ///< no value: closes a nested list
constexpr int RB_NIL = 5019;        ///< no value: nil
constexpr int RB_DXF0 = 5020;       ///< string; ktutBuildList stores it as group code 0
constexpr int RB_TRUE = 5021;       ///< no value: true
constexpr int RB_BINARY = 5022;     ///< binary chunk
constexpr int RB_CHAIN = 5023;      ///< ktutBuildList only: an existing chain spliced in whole
constexpr int RB_INT64 = 5031;      ///< 64-bit integer
constexpr int RB_NO_CODE = -9999;   ///< the code of an item whose value was released

/// Statuses of the ktut functions.
constexpr int RS_NORMAL = 5100;
constexpr int RS_ERROR = -5001;

/// The value kind that GetResvalTypeFromDxftype gives a code the interface cannot carry
/// (RS_ERROR is the other).
constexpr int RB_NOT_ALLOWED = -99;

namespace KtDb {
/// The data kind of a group code. Kinds 8 to 11 keep an entity name; no code maps to kDataHandle.
enum DwgDataType : int {
    kDataNull = 0,
    kDataReal = 1,
    kDataInt32 = 2,
    kDataInt16 = 3,
    kDataInt8 = 4, ///< kept in the short form
    kDataText = 5,
    kDataBinaryChunk = 6,
    kDataHandle = 7,
    kDataHardOwnershipId = 8,
    kDataSoftOwnershipId = 9,
    kDataHardPointerId = 10,
    kDataSoftPointerId = 11,
    kData3Real = 12,
    kDataInt64 = 13,
    kDataNotRecognized = 19
};
} // namespace KtDb

/// The value kind of a code: one of the result-type codes RB_NONE .. RB_CHAIN or RB_INT64, or
/// RS_ERROR or RB_NOT_ALLOWED for a code that cannot be used.
PVDATABASE_EXPORT int GetResvalTypeFromDxftype(int code);
/// The data kind of a code; kDataNotRecognized for codes without one.
PVDATABASE_EXPORT KtDb::DwgDataType ktdbGroupCodeToType(short code);

/// A new all-zero item with the code; null when memory is exhausted.
PVDATABASE_EXPORT resbuf *ktutNewRb(int code);
/// A chain from (code, value) pairs ended by 0 or RB_NONE. RB_DXF0 stands for group code 0,
/// RB_ANGLE and RB_ORIENT items are stored as RB_REAL, strings and bytes are copied, and an
/// RB_CHAIN argument links an existing chain in whole (it then belongs to the result). Null for
/// an empty list, a code the interface cannot carry, a 64-bit integer code or exhausted memory;
/// nothing built is left allocated then. The caller releases the chain with ktutRelRb.
PVDATABASE_EXPORT resbuf *ktutBuildList(int code, ...);
/// ktutBuildList over an explicit argument list; null when args is null.
PVDATABASE_EXPORT resbuf *buildlist(int code, va_list *args);
/// Builds one (code, value) pair, ended by 0, and moves its code and value into rb; rb keeps
/// its successor and takes over a string or bytes. The caller releases rb's old value first.
/// False, rb unchanged, when the pair cannot be built.
PVDATABASE_EXPORT bool ktutSetResbuf(resbuf *rb, int code, ...);
/// Frees every item of chain with its string or bytes; RS_NORMAL, also for null. RS_ERROR, and
/// nothing freed, for the host's reserved chain.
PVDATABASE_EXPORT int ktutRelRb(resbuf *chain);
/// Frees one item's string or bytes and nulls the pointer; code and successor stay. RS_NORMAL.
PVDATABASE_EXPORT int ktutRelRbItemContent(resbuf &rb);
/// Frees the string of rb whatever its code and nulls it; a null rb is ignored.
PVDATABASE_EXPORT void ktutFreeRbString(resbuf *rb);
/// Frees the bytes of rb whatever its code and nulls them; a null rb is ignored.
PVDATABASE_EXPORT void ktutFreeRbBin(resbuf *rb);
/// Frees rb's string or bytes and sets its code to RB_NO_CODE.
PVDATABASE_EXPORT void ktdbFreeResBufContents(resbuf *rb);

/// Sets rb's string to a C-heap copy of text (null for a null text or when the copy cannot be
/// made); the old string is not freed. A null rb is ignored.
PVDATABASE_EXPORT void ktutBuildRbString(resbuf *rb, const wchar_t *text);
/// ktutBuildRbString; false for a null rb or a failed copy.
PVDATABASE_EXPORT bool ktutBuildRbStringImp(resbuf *rb, const wchar_t *text);
/// Sets rb's bytes to a C-heap copy of length bytes (count 0 and no bytes for null bytes); the
/// old bytes are not freed. Nothing for a null rb or a length of 0 or less.
PVDATABASE_EXPORT void ktutBuildRbBin(resbuf *rb, int length, const char *bytes);
/// ktutBuildRbBin; false for a null rb or a failed copy, true without change for a length of
/// 0 or less; null bytes set the count to 0 only.
PVDATABASE_EXPORT bool ktutBuildRbBinImp(resbuf *rb, int length, const char *bytes);

/// Releases dst's value, then copies src's code and value into dst, which keeps its successor
/// and owns copies of strings and bytes. True.
PVDATABASE_EXPORT bool ktutCopyResBuf(const resbuf &src, resbuf &dst);
/// ktutCopyResBuf(src, *dst) when dst is not null.
PVDATABASE_EXPORT void ktdbCopyResBuf(resbuf *dst, const resbuf &src);
/// Copies only the binary chunk of src into dst; nothing for a null dst or an empty chunk.
PVDATABASE_EXPORT void ktdbCopyBChunkResBuf(resbuf *dst, const resbuf &src);
/// A deep copy of chain in *out; RS_ERROR and null for a null chain or an item that cannot be
/// copied (an RB_CHAIN or disallowed code, exhausted memory).
PVDATABASE_EXPORT int ktutRbDup(const resbuf *chain, resbuf **out);
/// A copy of one item, without its successor, in out; RS_ERROR and null when it cannot be made.
PVDATABASE_EXPORT int ktutRbDupItem(const resbuf *item, resbuf *&out);

/// Cuts the chain after at: head becomes at's successor and *front (when given) the part from
/// the old head to at. *front is null, and nothing else changes, when at is not in the chain.
PVDATABASE_EXPORT void ktutBreakRbChain(resbuf *&head, resbuf *at, resbuf **front);
/// ktutBreakRbChain, releasing the front part.
PVDATABASE_EXPORT void ktutBreakRbChainAndRelease(resbuf *&head, resbuf *at);
/// Cuts the chain before at: head becomes at and *front (when given) the part before it. Nothing
/// when at is the head or not in the chain.
PVDATABASE_EXPORT void ktutBreakRbChain1(resbuf *&head, resbuf *at, resbuf **front);
/// ktutBreakRbChain1, releasing the front part.
PVDATABASE_EXPORT void ktutBreakRbChainAndRelease1(resbuf *&head, resbuf *at);
/// Appends rb and what follows it after the last item; rb becomes head of an empty chain.
PVDATABASE_EXPORT void ktutInsertResBuf(resbuf *&head, resbuf *rb);
/// The last item; null for a null chain.
PVDATABASE_EXPORT resbuf *ktutLastResBuf(resbuf *chain);
/// The item before the first 1000 item (after the head) that holds text exactly and is followed
/// by a 1070 item; null when there is none.
PVDATABASE_EXPORT resbuf *findXdStringAndIntInChain(resbuf *chain, const wchar_t *text);

/// Makes the entity name of id: its stub pointer and the check word. eNullObjectId, name
/// untouched, for the null id.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbGetHqsName(long long name[2], KtDbObjectId id);
/// Recomputes the check word of name from its first word.
PVDATABASE_EXPORT void ktdbInitHqsNameKey(long long *name);
/// eOk when name's check word is right, eInvalidAdsName otherwise (also for a null name).
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbValKey(const long long *name);
/// The id named by name; eInvalidAdsName, id untouched, when the check word is wrong.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbGetObjectId(KtDbObjectId &id, const long long *name);
/// The id of the handle written as hexadecimal text in rb's string, looked up in db (the host's
/// working database when null). eNullPtr for a null rb, eNoDatabase without a database, else
/// the lookup's status; missing handles are not created.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbGetObjectIdFromResbuf(KtDbObjectId &id, const resbuf *rb,
                                                              KtDbDatabase *db);
/// Writes id's handle as upper-case hexadecimal text into rb's string (the old string is not
/// freed). eNullPtr for a null rb, eInvalidDxfCode unless rb's code is 1005.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbSetObjectIdToResbuf(const KtDbObjectId &id, resbuf *rb);
