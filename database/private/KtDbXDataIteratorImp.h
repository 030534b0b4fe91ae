#pragma once

// Not public: the item codecs behind the extended-data and xrecord iterators.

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
class PvDwgR12FileLoader;
struct resbuf;

/// Walks and edits packed items (restype, value) in a byte buffer it does not own; this class
/// is the pre-2007 extended-data form (one restype byte: code - 1000). Every read is bounded by
/// the buffer: an item that does not fit, or whose code has no value type, is damaged; the walk
/// then stops at the end and status() names the fault. The end bound given to init only ends an
/// application's items (atEndOfApp, seek).
class PVDATABASE_EXPORT KtDbXDataIteratorImp : public KtBaseClassWithNew
{
public:
    static constexpr unsigned kNoEnd = 0xFFFFFFFFu;

    KtDbXDataIteratorImp() = default;
    KtDbXDataIteratorImp(const KtDbXDataIteratorImp &) = delete;
    KtDbXDataIteratorImp &operator=(const KtDbXDataIteratorImp &) = delete;

    // Virtual operations, in slot order.
    virtual ~KtDbXDataIteratorImp();
    /// The group code of the current item; 0 at the end.
    virtual int curRestype() const;
    /// The 8-byte big-endian handle of the current item.
    virtual KtDbHandle getHandle() const;
    virtual void setHandle(int code, const KtDbHandle &handle);
    /// Bytes of the restype field.
    virtual unsigned restypeSize() const;
    /// Makes room for a value of size bytes at the current item; the value's address.
    virtual unsigned char *beforeWriteItem(unsigned size);
    virtual void setRestype(int code);
    /// The width of the current item's value; 0 (and the item marked damaged) for a code
    /// without value type or a length that runs past the data.
    virtual unsigned dataSize() const;
    virtual KtString getString() const;
    virtual void setString(int code, const KtString &text);

    void init(KtArray<unsigned char> *buffer, unsigned start, unsigned end);
    void start();
    void next();
    bool done() const;
    bool atEndOfApp() const;

    unsigned position() const { return m_position; }

    unsigned endBound() const { return m_end; }

    KtArray<unsigned char> *buffer() const { return m_pBuffer; }

    /// eOk, or eInvalidDxfCode (no value type) or eBufferTooSmall (runs past the data) for the damaged item that ended the walk.
    Tavo::ErrorStatus status() const { return m_status; }

    /// The value type of the current item (KtDbDxfCode), cached.
    int curType() const;
    bool seek(int code, bool rewind);
    bool seek(int code, const wchar_t *text, bool rewind);

    bool getBool() const;
    char getInt8() const;
    short getInt16() const;
    int getInt32() const;
    long long getInt64() const;
    double getDouble() const;
    double getAngle() const;
    void getPoint3d(KtGePoint3d &point) const;
    unsigned getBinaryChunk(KtArray<unsigned char> &bytes) const;

    void setBool(int code, bool value);
    void setInt8(int code, char value);
    void setInt16(int code, short value);
    void setInt32(int code, int value);
    void setInt64(int code, long long value);
    void setDouble(int code, double value);
    void setAngle(int code, double value);
    void setPoint3d(int code, const KtGePoint3d &point);
    /// At most 255 bytes are stored: longer chunks are cut.
    void setBinaryChunk(int code, const KtArray<unsigned char> &bytes);
    void setBinaryChunk(int code, const unsigned char *bytes, unsigned length);

    resbuf *readItem(KtDbDatabase *db, resbuf *rb);
    Tavo::ErrorStatus writeItem(const resbuf *rb, KtDbDatabase *db);
    bool dxfInItem(KtDbDxfFiler *filer);
    bool dxfOutItem(KtDbDxfFiler *filer);
    void cut(unsigned from, unsigned to);

    void setTreatLayerNameAsHandle(bool treat) { m_treatLayerNameAsHandle = treat; }

    bool isTreatLayerNameAsHandle() const { return m_treatLayerNameAsHandle; }

protected:
    /// The readable limit: the buffer's length.
    unsigned limit() const;
    /// The address of the current value when size bytes of it lie within the limit, else null
    /// (and the item is marked damaged).
    const unsigned char *valueBytes(unsigned size) const;
    /// Marks the current item damaged with es.
    void markDamaged(Tavo::ErrorStatus es) const;
    void clearCaches() const;

    KtArray<unsigned char> *m_pBuffer = nullptr;
    std::uint32_t m_position = 0;
    std::uint32_t m_end = kNoEnd;
    mutable std::uint32_t m_valueSize = 0;
    mutable std::int32_t m_valueType = 0;
    bool m_treatLayerNameAsHandle = false;
    mutable Tavo::ErrorStatus m_status = Tavo::eOk;
};

/// The 2007 item form: texts as a 16-bit unit count and the units.
class PVDATABASE_EXPORT KtDbXDataR21IteratorImp : public KtDbXDataIteratorImp
{
public:
    unsigned dataSize() const override;
    KtString getString() const override;
    void setString(int code, const KtString &text) override;
};

/// The item form of extended data in R12 drawings: application names and layers as 16-bit
/// indexes into the loader's lists, other texts as a length byte and at most 255 narrow bytes
/// without NUL. Only the R12 loader walks this form; it copies the items into the 2007 form.
class PVDATABASE_EXPORT KtDbXDataR12IteratorImp : public KtDbXDataIteratorImp
{
public:
    /// loader gives the application and layer tables and the database; it is not owned.
    explicit KtDbXDataR12IteratorImp(PvDwgR12FileLoader *loader);

    /// A 1003 item: the handle of the layer its index names in the loader's layer table (marked
    /// used), the null handle for an index outside the table.
    KtDbHandle getHandle() const override;
    /// A 1003 item stores the index of the handle's layer in the loader's layer table (0 when
    /// it is not there).
    void setHandle(int code, const KtDbHandle &handle) override;
    unsigned dataSize() const override;
    /// A 1001 item answers the name its index gives in the loader's application table (marked
    /// used); the empty text for an index outside the table, whose group the loader passes
    /// over.
    KtString getString() const override;
    /// A 1001 item stores the index of the first name equal to text (0 when none is); other
    /// texts are cut to 255 narrow bytes.
    void setString(int code, const KtString &text) override;

private:
    PvDwgR12FileLoader *m_pLoader;
};
