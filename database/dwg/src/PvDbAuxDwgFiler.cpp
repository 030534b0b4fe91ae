// The common base of the filers that work on DWG data.
#include "PvDbAuxDwgFiler.h"

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "PvCrtShims.h"
#include "TavoResBuf.h"

KTRX_DEFINE_CLASS(PvDbAuxDwgFiler, KtDbDwgFiler, L"PvDbAuxDwgFiler", L"AcDbDwgFiler", 0, 0, 0,
                  nullptr, nullptr, nullptr)

namespace {

// A pointer-form read: the value is read even without a target so that the stream stays in
// step with the fields after it.
template <class T, class Read> Tavo::ErrorStatus readInto(T *target, Read read)
{
    if (target)
        return read(*target);
    T scratch{};
    (void)read(scratch);
    return Tavo::eNullPtr;
}

} // namespace

PvDbAuxDwgFiler::PvDbAuxDwgFiler() = default;

PvDbAuxDwgFiler::~PvDbAuxDwgFiler() = default;

Tavo::ErrorStatus PvDbAuxDwgFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                              KtDb::MaintenanceReleaseVersion &release) const
{
    version = m_dwgVersion;
    release = m_maintenanceRelease;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readHardOwnershipId(KtDbHardOwnershipId *id)
{
    return readInto(id, [this](KtDbHardOwnershipId &v) { return readHardOwnershipId(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeHardOwnershipId(const KtDbHardOwnershipId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readSoftOwnershipId(KtDbSoftOwnershipId *id)
{
    return readInto(id, [this](KtDbSoftOwnershipId &v) { return readSoftOwnershipId(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readHardPointerId(KtDbHardPointerId *id)
{
    return readInto(id, [this](KtDbHardPointerId &v) { return readHardPointerId(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeHardPointerId(const KtDbHardPointerId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readSoftPointerId(KtDbSoftPointerId *id)
{
    return readInto(id, [this](KtDbSoftPointerId &v) { return readSoftPointerId(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeSoftPointerId(const KtDbSoftPointerId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readInt8(char *value)
{
    return readInto(value, [this](char &v) { return readInt8(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeInt8(char)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readString(wchar_t **)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeString(const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readString(KtString &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeString(const KtString &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readBChunk(hqs_binary *chunk)
{
    if (!chunk)
        return Tavo::eNullPtr;
    hqs_binary copy = *chunk;
    const Tavo::ErrorStatus es = readBChunk(copy);
    chunk->clen = copy.clen;
    chunk->buf = copy.buf;
    return es;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeBChunk(const hqs_binary &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readKtDbHandle(KtDbHandle *handle)
{
    return readInto(handle, [this](KtDbHandle &v) { return readKtDbHandle(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeKtDbHandle(const KtDbHandle &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readInt64(long long *value)
{
    return readInto(value, [this](long long &v) { return readInt64(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeInt64(long long)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readInt32(int *value)
{
    return readInto(value, [this](int &v) { return readInt32(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeInt32(int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readInt16(short *value)
{
    return readInto(value, [this](short &v) { return readInt16(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeInt16(short)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readUInt64(unsigned long long *value)
{
    return readInto(value, [this](unsigned long long &v) { return readUInt64(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeUInt64(unsigned long long)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readUInt32(unsigned int *value)
{
    return readInto(value, [this](unsigned int &v) { return readUInt32(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeUInt32(unsigned int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readUInt16(unsigned short *value)
{
    return readInto(value, [this](unsigned short &v) { return readUInt16(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeUInt16(unsigned short)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readUInt8(unsigned char *value)
{
    return readInto(value, [this](unsigned char &v) { return readUInt8(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeUInt8(unsigned char)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readBoolean(bool *value)
{
    bool scratch = false;
    const Tavo::ErrorStatus es = readBool(scratch);
    if (!value)
        return Tavo::eNullPtr;
    *value = scratch;
    return es;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeBoolean(bool value)
{
    (void)writeBool(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readBool(bool *value)
{
    return readInto(value, [this](bool &v) { return readBool(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeBool(bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readDouble(double *value)
{
    return readInto(value, [this](double &v) { return readDouble(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeDouble(double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readPoint2d(KtGePoint2d *value)
{
    return readInto(value, [this](KtGePoint2d &v) { return readPoint2d(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writePoint2d(const KtGePoint2d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readPoint3d(KtGePoint3d *value)
{
    return readInto(value, [this](KtGePoint3d &v) { return readPoint3d(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writePoint3d(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readVector2d(KtGeVector2d *value)
{
    return readInto(value, [this](KtGeVector2d &v) { return readVector2d(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeVector2d(const KtGeVector2d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readVector3d(KtGeVector3d *value)
{
    return readInto(value, [this](KtGeVector3d &v) { return readVector3d(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeVector3d(const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readScale3d(KtGeScale3d *value)
{
    return readInto(value, [this](KtGeScale3d &v) { return readScale3d(v); });
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeScale3d(const KtGeScale3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readBytes(void *bytes, unsigned int count)
{
    if (bytes)
        return Tavo::eNotImplementedYet;
    if (count > 0)
        (void)seekBit(static_cast<long long>(count) * 8, 1);
    return Tavo::eNullPtr;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeBytes(const void *, unsigned int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::seek(int, int)
{
    return Tavo::eOk;
}

KtDbFilerController *PvDbAuxDwgFiler::controller() const
{
    return m_pController ? m_pController : KtDbDwgFiler::controller();
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readHardOwnershipId(KtDbHardOwnershipId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readSoftOwnershipId(KtDbSoftOwnershipId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readHardPointerId(KtDbHardPointerId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readSoftPointerId(KtDbSoftPointerId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readInt8(char &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readChar(char &value)
{
    return readInt8(value);
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeChar(char value)
{
    return writeInt8(value);
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readBChunk(hqs_binary &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readKtDbHandle(KtDbHandle &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readInt64(long long &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readInt32(int &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readInt16(short &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readUInt64(unsigned long long &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readUInt32(unsigned int &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readUInt16(unsigned short &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readUInt8(unsigned char &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readBool(bool &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readDouble(double &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readPoint2d(KtGePoint2d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readPoint3d(KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readVector2d(KtGeVector2d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readVector3d(KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readScale3d(KtGeScale3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::seekBit(long long, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readChar(char *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::addReferences(PvDbIdRefQueue &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::setController(KtDbFilerController *controller)
{
    m_pController = controller;
    return Tavo::eOk;
}

KtDbFilerController *PvDbAuxDwgFiler::internalController() const
{
    return m_pController;
}

long long PvDbAuxDwgFiler::tellBit() const
{
    return 0;
}

std::uint64_t PvDbAuxDwgFiler::sizeInBits() const
{
    return m_sizeInBits;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readCompressedSoftPointerId(KtDbSoftPointerId *id,
                                                               const KtDbHandle *)
{
    return readSoftPointerId(id);
}

Tavo::ErrorStatus PvDbAuxDwgFiler::setDwgVer(KtDb::KtDbDwgVersion version,
                                             KtDb::MaintenanceReleaseVersion release)
{
    m_dwgVersion = version;
    m_maintenanceRelease = release;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::setDatabase(KtDbDatabase *database)
{
    m_pDatabase = database;
    return Tavo::eOk;
}

KtDbDatabase *PvDbAuxDwgFiler::database() const
{
    return m_pDatabase;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::readAnyBits(void *, unsigned int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::writeAnyBits(const void *, unsigned int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDbAuxDwgFiler::setStrConvertCodePageId(code_page_id codePage)
{
    m_codePage = codePage;
    return Tavo::eOk;
}

code_page_id PvDbAuxDwgFiler::strConvertCodePageId() const
{
    return m_codePage;
}

int PvDbAuxDwgFiler::getConvertCodeInWinCp() const
{
    if (m_codePage != CPID_UNDEFINED)
        return PvCodePageMapper::tavoCpToAnsiCp(m_codePage);
    return static_cast<int>(GetACP());
}
