#pragma once

// One result-buffer item as an object, for callers that prefer methods to the ktut functions.

#include "KtCmColor.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvBinaryData.h"
#include "PvDatabaseExport.h"
#include "TavoResBuf.h"

class KtDbDatabase;

/// An item and the pointer to its successor. The typed accessors look the code up in the
/// data-kind table (ktdbGroupCodeToType) and act only when the kind fits; they never change the
/// code. Made with new (newRb) and released with relRb, which takes the successors along; the
/// item owns its string and bytes.
class PVDATABASE_EXPORT KtResBuf
{
public:
    /// An all-zero item of code RB_NO_CODE.
    KtResBuf();
    /// Frees the item's string or bytes, not its successors.
    ~KtResBuf();
    KtResBuf(const KtResBuf &) = delete;
    KtResBuf &operator=(const KtResBuf &) = delete;

    /// A new all-zero item with code.
    static KtResBuf *newRb(int code);
    /// Deletes chain and every successor with their strings and bytes; RS_NORMAL, also for null.
    static int relRb(KtResBuf *chain);

    int restype() const { return m_rb.restype; }

    void setRestype(int code) { m_rb.restype = static_cast<short>(code); }

    KtResBuf *next() const { return m_next; }

    void setNext(KtResBuf *next) { m_next = next; }

    /// The last item reached through the successors from this one.
    KtResBuf *last();
    /// Puts chain, all of it, right after this item; chain's last item takes this item's old
    /// successor. Returns chain, which must not be null.
    KtResBuf *insert(KtResBuf *chain);

    /// Text kinds: the text (empty for a null string); an empty string for other kinds.
    KtString getString() const;
    /// Text kinds: replaces the text with a C-heap copy of text.
    void setString(const KtString &text);
    /// 8-bit kinds: the short is not 0.
    bool getBool() const;
    /// 8-bit kinds: stores 0 or 1.
    void setBool(bool value);
    /// 8-bit kinds: the low byte of the short.
    char getInt8() const;
    void setInt8(char value);
    short getInt16() const;
    void setInt16(short value);
    int getInt32() const;
    void setInt32(int value);
    /// The 64-bit, 32-bit or (sign-extended) 16- and 8-bit value; 0 for other kinds.
    long long getInt64() const;
    /// 64-bit kinds only.
    void setInt64(long long value);
    double getDouble() const;
    void setDouble(double value);
    /// Three-real kinds; the origin for other kinds.
    KtGePoint3d getPoint3d() const;
    void setPoint3d(const KtGePoint3d &point);
    KtGeVector3d getVector3d() const;
    void setVector3d(const KtGeVector3d &vector);

    /// Items carry no 2D values: the origin, the zero vector, and setters without effect.
    KtGePoint2d getPoint2d() const { return KtGePoint2d(); }

    void setPoint2d(const KtGePoint2d &) {}

    KtGeVector2d getVector2d() const { return KtGeVector2d(); }

    void setVector2d(const KtGeVector2d &) {}

    /// Items carry no colour: a new (ByLayer) colour, and a setter without effect.
    KtCmColor getColor() const { return KtCmColor(); }

    void setColor(const KtCmColor &) {}

    /// Not supported: null, and no effect.
    resbuf *getResBuf() const { return nullptr; }

    void setResBuf(const resbuf *) {}

    /// Items are never compared: false.
    bool isEqualTo(const KtResBuf *) const { return false; }

    /// Releases out's bytes (array delete) and empties it; for a binary item with bytes out gets
    /// a new[] copy of them.
    void getBChunk(hqs_binary &out) const;
    /// Binary kinds: the item's bytes become a copy of chunk's.
    void setBChunk(const hqs_binary &chunk);
    /// Empties out; for a binary item out becomes a copy of its bytes.
    void getBinaryChunk(PvBinaryData &out) const;
    /// Binary kinds: the item's bytes become a copy of data's (none for empty data).
    void setBinaryChunk(const PvBinaryData &data);

    /// No code has the handle kind: the null handle, and no effect.
    KtDbHandle getHandle() const { return KtDbHandle(); }

    void setHandle(const KtDbHandle &) {}

    /// The id named by the stored entity name, whatever the code; the null id when the name's
    /// check word is wrong.
    KtDbObjectId getEntName() const;
    /// Id kinds: stores the entity name of id.
    void setObjectId(const KtDbObjectId &id);
    /// Id kinds: the id of the stored entity name (the null id when its check word is wrong);
    /// the null id for other kinds. The database is not used.
    KtDbObjectId getObjectId(const KtDbDatabase *db) const;

private:
    KtDb::DwgDataType kind() const;
    void releaseValue();

    resbuf m_rb;
    KtResBuf *m_next = nullptr;
};
