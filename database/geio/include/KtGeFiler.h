#pragma once

// The abstract filer of versioned geometry filing, and the links that carry a DWG or a DXF filer
// through it.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDwgFiler;
class KtDbDxfFiler;
class KtGePoint2d;
class KtGePoint3d;
class KtGeVector2d;
class KtGeVector3d;

/// What the generic path of KtGeFileIO reads and writes through. Readers take the destination
/// by pointer. The two link accessors come after the value operations; they let the DWG and DXF
/// markers reach the filer object a caller put behind this interface.
class PVDATABASE_EXPORT KtGeFiler
{
public:
    virtual ~KtGeFiler();

    virtual Tavo::ErrorStatus readBoolean(bool *value) = 0;
    virtual Tavo::ErrorStatus writeBoolean(bool value) = 0;
    virtual Tavo::ErrorStatus readBool(bool *value) = 0;
    virtual Tavo::ErrorStatus writeBool(bool value) = 0;
    /// A signed 32-bit integer.
    virtual Tavo::ErrorStatus readLong(int *value) = 0;
    virtual Tavo::ErrorStatus writeLong(int value) = 0;
    virtual Tavo::ErrorStatus readUInt8(unsigned char *value) = 0;
    virtual Tavo::ErrorStatus writeUInt8(unsigned char value) = 0;
    virtual Tavo::ErrorStatus readDouble(double *value) = 0;
    virtual Tavo::ErrorStatus writeDouble(double value) = 0;
    virtual Tavo::ErrorStatus readPoint2d(KtGePoint2d *value) = 0;
    virtual Tavo::ErrorStatus writePoint2d(const KtGePoint2d &value) = 0;
    virtual Tavo::ErrorStatus readPoint3d(KtGePoint3d *value) = 0;
    virtual Tavo::ErrorStatus writePoint3d(const KtGePoint3d &value) = 0;
    virtual Tavo::ErrorStatus readVector2d(KtGeVector2d *value) = 0;
    virtual Tavo::ErrorStatus writeVector2d(const KtGeVector2d &value) = 0;
    virtual Tavo::ErrorStatus readVector3d(KtGeVector3d *value) = 0;
    virtual Tavo::ErrorStatus writeVector3d(const KtGeVector3d &value) = 0;

    /// The DWG filer behind this one, or null.
    virtual KtDbDwgFiler *dwgFiler() const;
    /// The DXF filer behind this one, or null.
    virtual KtDbDxfFiler *dxfFiler() const;

    /// How many more items of at least one byte (or two bits) the data behind this filer can
    /// still hold; -1 when it cannot tell. Readers refuse counts beyond it.
    virtual long long itemsLeft() const;
};

/// A DWG filer seen as a geometry filer: the value operations go to the DWG filer (readLong and
/// writeLong to its 32-bit integer operations), and the DWG marker reaches the DWG filer itself.
/// The DWG filer is not owned.
class PVDATABASE_EXPORT KtGeDwgFilerLink : public KtGeFiler
{
public:
    explicit KtGeDwgFilerLink(KtDbDwgFiler *filer) : m_filer(filer) {}

    Tavo::ErrorStatus readBoolean(bool *value) override;
    Tavo::ErrorStatus writeBoolean(bool value) override;
    Tavo::ErrorStatus readBool(bool *value) override;
    Tavo::ErrorStatus writeBool(bool value) override;
    Tavo::ErrorStatus readLong(int *value) override;
    Tavo::ErrorStatus writeLong(int value) override;
    Tavo::ErrorStatus readUInt8(unsigned char *value) override;
    Tavo::ErrorStatus writeUInt8(unsigned char value) override;
    Tavo::ErrorStatus readDouble(double *value) override;
    Tavo::ErrorStatus writeDouble(double value) override;
    Tavo::ErrorStatus readPoint2d(KtGePoint2d *value) override;
    Tavo::ErrorStatus writePoint2d(const KtGePoint2d &value) override;
    Tavo::ErrorStatus readPoint3d(KtGePoint3d *value) override;
    Tavo::ErrorStatus writePoint3d(const KtGePoint3d &value) override;
    Tavo::ErrorStatus readVector2d(KtGeVector2d *value) override;
    Tavo::ErrorStatus writeVector2d(const KtGeVector2d &value) override;
    Tavo::ErrorStatus readVector3d(KtGeVector3d *value) override;
    Tavo::ErrorStatus writeVector3d(const KtGeVector3d &value) override;

    KtDbDwgFiler *dwgFiler() const override { return m_filer; }

    long long itemsLeft() const override;

private:
    KtDbDwgFiler *m_filer;
};

/// A DXF filer seen as a geometry filer: only the DXF marker uses it; the value operations answer
/// eNotApplicable, since DXF values need group codes. The DXF filer is not owned.
class PVDATABASE_EXPORT KtGeDxfFilerLink : public KtGeFiler
{
public:
    explicit KtGeDxfFilerLink(KtDbDxfFiler *filer) : m_filer(filer) {}

    Tavo::ErrorStatus readBoolean(bool *value) override;
    Tavo::ErrorStatus writeBoolean(bool value) override;
    Tavo::ErrorStatus readBool(bool *value) override;
    Tavo::ErrorStatus writeBool(bool value) override;
    Tavo::ErrorStatus readLong(int *value) override;
    Tavo::ErrorStatus writeLong(int value) override;
    Tavo::ErrorStatus readUInt8(unsigned char *value) override;
    Tavo::ErrorStatus writeUInt8(unsigned char value) override;
    Tavo::ErrorStatus readDouble(double *value) override;
    Tavo::ErrorStatus writeDouble(double value) override;
    Tavo::ErrorStatus readPoint2d(KtGePoint2d *value) override;
    Tavo::ErrorStatus writePoint2d(const KtGePoint2d &value) override;
    Tavo::ErrorStatus readPoint3d(KtGePoint3d *value) override;
    Tavo::ErrorStatus writePoint3d(const KtGePoint3d &value) override;
    Tavo::ErrorStatus readVector2d(KtGeVector2d *value) override;
    Tavo::ErrorStatus writeVector2d(const KtGeVector2d &value) override;
    Tavo::ErrorStatus readVector3d(KtGeVector3d *value) override;
    Tavo::ErrorStatus writeVector3d(const KtGeVector3d &value) override;

    KtDbDxfFiler *dxfFiler() const override { return m_filer; }

private:
    KtDbDxfFiler *m_filer;
};
