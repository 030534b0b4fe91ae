#pragma once

// The group filer every database object writes its DXF groups through and reads them back.

#include "KtDbDwgVersion.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <cstdarg>

class KtDbDatabase;
class KtDbFilerController;
class KtDbHandle;
class KtDbObjectId;
class KtGePoint2d;
class KtGePoint3d;
class KtGeScale3d;
class KtGeVector2d;
class KtGeVector3d;
class KtString;
struct hqs_binary;
struct resbuf;

/// Writes go through one typed operation per value kind; reads hand back the next group as a
/// resbuf. An input filer refuses writes and an output filer ignores reads. Statuses are sticky
/// in the concrete filers. The virtual order is part of the interface.
class PVDATABASE_EXPORT KtDbDxfFiler : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtDbDxfFiler)

    KtDbDxfFiler();
    ~KtDbDxfFiler() override;
    KtDbDxfFiler(const KtDbDxfFiler &) = delete;
    KtDbDxfFiler &operator=(const KtDbDxfFiler &) = delete;

    /// Back to the first group of a filer that can read again; callers ignore the result.
    virtual Tavo::ErrorStatus rewindFiler() = 0;
    /// eOk while no error has been recorded.
    virtual Tavo::ErrorStatus filerStatus() const = 0;
    virtual void resetFilerStatus() = 0;
    /// Records an error with a printf-style message; the result of setVAError.
    virtual Tavo::ErrorStatus setError(Tavo::ErrorStatus status, const wchar_t *format, ...);
    /// setError with eBadDxfSequence.
    virtual Tavo::ErrorStatus setError(const wchar_t *format, ...);
    /// The text of the last error; null in the base.
    virtual const wchar_t *errorMessage() const;
    /// 0 for the file, proxy and xrecord filers; 3 for the resbuf-chain filers.
    virtual int filerType() const = 0;
    virtual KtDbDatabase *database() const = 0;
    /// 31 and 8 in the base; eOk.
    virtual Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                         KtDb::MaintenanceReleaseVersion &release) const;
    /// Decimal places of a text file; -1 (the filer's own default) in the base.
    virtual int precision() const;
    /// Ignored in the base.
    virtual void setPrecision(int places);
    /// The next group into rb (null: fetched only). A non-eOk status at the end of the object's
    /// groups or on an error. Text and binary values stay owned by the filer. eOk and rb
    /// untouched in the base.
    virtual Tavo::ErrorStatus readResBuf(resbuf *rb);
    /// One typed write chosen by the value type of rb's group code.
    virtual Tavo::ErrorStatus writeResBuf(const resbuf &rb);
    virtual Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) = 0;
    virtual Tavo::ErrorStatus writeInt8(short code, char value) = 0;
    virtual Tavo::ErrorStatus writeString(short code, const wchar_t *text) = 0;
    virtual Tavo::ErrorStatus writeString(short code, const KtString &text) = 0;
    virtual Tavo::ErrorStatus writeBChunk(short code, const hqs_binary &chunk) = 0;
    virtual Tavo::ErrorStatus writeKtDbHandle(short code, const KtDbHandle &handle) = 0;
    virtual Tavo::ErrorStatus writeInt64(short code, long long value) = 0;
    virtual Tavo::ErrorStatus writeInt32(short code, int value) = 0;
    virtual Tavo::ErrorStatus writeInt16(short code, short value) = 0;
    virtual Tavo::ErrorStatus writeUInt64(short code, unsigned long long value) = 0;
    virtual Tavo::ErrorStatus writeUInt32(short code, unsigned int value) = 0;
    virtual Tavo::ErrorStatus writeUInt16(short code, unsigned short value) = 0;
    virtual Tavo::ErrorStatus writeUInt8(short code, unsigned char value) = 0;
    virtual Tavo::ErrorStatus writeBoolean(short code, bool value) = 0;
    virtual Tavo::ErrorStatus writeInt(short code, int value) = 0;
    virtual Tavo::ErrorStatus writeBool(short code, bool value) = 0;
    virtual Tavo::ErrorStatus writeDouble(short code, double value, int precision = -1) = 0;
    virtual Tavo::ErrorStatus writePoint2d(short code, const KtGePoint2d &value,
                                           int precision = -1) = 0;
    virtual Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &value,
                                           int precision = -1) = 0;
    virtual Tavo::ErrorStatus writeVector2d(short code, const KtGeVector2d &value,
                                            int precision = -1) = 0;
    virtual Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &value,
                                            int precision = -1) = 0;
    virtual Tavo::ErrorStatus writeScale3d(short code, const KtGeScale3d &value,
                                           int precision = -1) = 0;
    /// Starts the extended data of an object; eOk and nothing written in the base.
    virtual Tavo::ErrorStatus writeXDataStart();
    /// False for every filer of the library.
    virtual bool includesDefaultValues() const = 0;
    /// The group read last is read again next time; does nothing in the base.
    virtual Tavo::ErrorStatus pushBackItem();
    /// The look-ahead tests answer false and read nothing in the base.
    virtual bool atEOF();
    virtual bool atSubclassData(const wchar_t *className);
    virtual bool atExtendedData();
    virtual bool atEndOfObject();
    virtual void haltAtClassBoundries(bool halt);
    /// The group 101 "Embedded Object".
    virtual Tavo::ErrorStatus writeEmbeddedObjectStart();
    virtual bool atEmbeddedObjectStart();
    /// 0.0 in the base.
    virtual double elevation() const;
    virtual double thickness() const;
    virtual bool isModifyingExistingObject() const;
    /// The common body of both setError forms; records nothing and answers
    /// eGeneralModelingFailure in the base.
    virtual Tavo::ErrorStatus setVAError(Tavo::ErrorStatus status, const wchar_t *format,
                                         va_list args);

    /// The filer's own controller.
    KtDbFilerController *controller() const { return m_pController; }

private:
    // Owned; made by the constructor.
    KtDbFilerController *m_pController;
};
