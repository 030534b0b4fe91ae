#pragma once

// Walks and edits the packed items of one application's extended data.

#include "KtArray.h"
#include "KtDbHandle.h"
#include "KtGePoint3d.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbDxfFiler;
class KtDbXDataIteratorImp;
struct resbuf;

/// The public item iterator over a byte buffer of extended-data items; it never owns the
/// buffer. Every member forwards to its implementation object, which the constructor makes: the
/// pre-2007 item form (true) or the 2007 form (false).
class PVDATABASE_EXPORT KtDbXDataIterator : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbXDataIterator)
public:
    explicit KtDbXDataIterator(bool preR21Form);
    KtDbXDataIterator(const KtDbXDataIterator &) = delete;
    KtDbXDataIterator &operator=(const KtDbXDataIterator &) = delete;
    ~KtDbXDataIterator() override;

    /// The current item as a resbuf (rb reused when given, else a new one the caller frees);
    /// then the iterator moves on. Null when no resbuf can be made or the item is damaged.
    virtual resbuf *readItem(KtDbDatabase *db, resbuf *rb = nullptr);
    /// Writes rb as the current item and moves past it. eInvalidResBuf for a null rb,
    /// eInvalidDxfCode for a code without value type (nothing written), eOk otherwise.
    virtual Tavo::ErrorStatus writeItem(const resbuf *rb, KtDbDatabase *db);

    void init(KtArray<unsigned char> *buffer, unsigned start, unsigned end);
    void start();
    void next();
    bool done() const;
    bool atEndOfApp() const;
    unsigned position() const;
    int curRestype() const;
    /// eOk, or the status of a damaged item met by the walk (the walk then stands at the end).
    Tavo::ErrorStatus status() const;
    bool seek(int code, bool rewind);
    bool seek(int code, const wchar_t *text, bool rewind);

    KtString getString() const;
    bool getBool() const;
    char getInt8() const;
    short getInt16() const;
    int getInt32() const;
    long long getInt64() const;
    double getDouble() const;
    double getAngle() const;
    void getPoint3d(KtGePoint3d &point) const;
    /// The chunk's bytes; answers the value's size (its length byte included), 0 when damaged.
    unsigned getBinaryChunk(KtArray<unsigned char> &bytes) const;
    KtDbHandle getHandle() const;

    void setString(int code, const KtString &text);
    void setBool(int code, bool value);
    void setInt8(int code, char value);
    void setInt16(int code, short value);
    void setInt32(int code, int value);
    void setInt64(int code, long long value);
    void setDouble(int code, double value);
    void setAngle(int code, double value);
    void setPoint3d(int code, const KtGePoint3d &point);
    void setBinaryChunk(int code, const KtArray<unsigned char> &bytes);
    void setHandle(int code, const KtDbHandle &handle);

    bool dxfInItem(KtDbDxfFiler *filer);
    bool dxfOutItem(KtDbDxfFiler *filer);
    void cut(unsigned from, unsigned to);
    void setTreatLayerNameAsHandle(bool treat);
    bool isTreatLayerNameAsHandle() const;

    KtDbXDataIteratorImp *imp() const { return m_pImp; }

private:
    KtDbXDataIteratorImp *m_pImp;
};

/// A double at *cursor, with zero, subnormal, infinite and NaN values read as 0.0; the cursor
/// moves 8 bytes.
PVDATABASE_EXPORT double getValidDouble(unsigned char **cursor);
/// count 16-bit units (count -1: up to and past a zero unit) as text; surrogate pairs become one
/// character. The cursor moves past the units read.
PVDATABASE_EXPORT KtString getUnicodeStrFromBuffer(const unsigned char *&cursor, int count);
/// Each character as 16-bit units (a surrogate pair above U+FFFF), no count or terminator.
PVDATABASE_EXPORT void putUnicodeStrToBuffer(const KtString &text, unsigned char *&cursor);
/// The number of 16-bit units putUnicodeStrToBuffer writes for text.
PVDATABASE_EXPORT int ktdbUnicodeUnitCount(const KtString &text);
