// The status, version and refused writes shared by the resbuf-chain filers.
#include "KtDbDxfBagBaseFiler.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"

// Holds the state that filers working on a resbuf chain have in common: the database, the status,
// the error message and the version pair. The writes here answer eFilerError and leave m_status
// alone, so a filer that only reads inherits the refusals, while one that builds a chain overrides
// them. The first real error that setVAError records is kept against its later calls, until the
// status is cleared. End of file lives in the same m_status but does not count as an error,
// neither for filerStatus nor for setVAError.
KTRX_DEFINE_CLASS(KtDbDxfBagBaseFiler, KtDbDxfFiler, L"KtDbDxfBagBaseFiler", L"AcDbDxfFiler", 0, 0,
                  0, nullptr, nullptr, nullptr)

KtDbDxfBagBaseFiler::KtDbDxfBagBaseFiler(KtDbDatabase *db)
    : m_pDb(db ? db : (s_pServices ? s_pServices->workingDatabase() : nullptr))
{}

KtDbDxfBagBaseFiler::~KtDbDxfBagBaseFiler() = default;

// Changes nothing: status, message and version stay as they were.
Tavo::ErrorStatus KtDbDxfBagBaseFiler::rewindFiler()
{
    return Tavo::eNotImplementedYet;
}

// Running out of items is a normal end of reading, so it is reported as eOk. Code that must
// recognise the end has to test m_status itself, as KtDbDxfBagInFiler::atEOF does.
Tavo::ErrorStatus KtDbDxfBagBaseFiler::filerStatus() const
{
    return m_status == Tavo::eEndOfFile ? Tavo::eOk : m_status;
}

// Clears the status only. m_message keeps its last text, so errorMessage can still return one
// while filerStatus gives eOk.
void KtDbDxfBagBaseFiler::resetFilerStatus()
{
    m_status = Tavo::eOk;
}

const wchar_t *KtDbDxfBagBaseFiler::errorMessage() const
{
    return m_message.kwszPtr();
}

int KtDbDxfBagBaseFiler::filerType() const
{
    return 3;
}

// Can be null: when the constructor is given no database it falls back on the working one, and
// without s_pServices there is none to ask for.
KtDbDatabase *KtDbDxfBagBaseFiler::database() const
{
    return m_pDb;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                                  KtDb::MaintenanceReleaseVersion &release) const
{
    version = m_version;
    release = m_release;
    return Tavo::eOk;
}

void KtDbDxfBagBaseFiler::setDwgVersion(KtDb::KtDbDwgVersion version,
                                        KtDb::MaintenanceReleaseVersion release)
{
    m_version = version;
    m_release = release;
}

// This refusal and those below are not recorded, so filerStatus can still give eOk after one; the
// return value alone tells the caller.
Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeObjectId(short, const KtDbObjectId &)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeInt8(short, char)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeString(short, const wchar_t *)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeString(short, const KtString &)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeBChunk(short, const hqs_binary &)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeKtDbHandle(short, const KtDbHandle &)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeInt64(short, long long)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeInt32(short, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeInt16(short, short)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeUInt64(short, unsigned long long)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeUInt32(short, unsigned int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeUInt16(short, unsigned short)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeUInt8(short, unsigned char)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeBoolean(short, bool)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeInt(short, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeBool(short, bool)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeDouble(short, double, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writePoint2d(short, const KtGePoint2d &, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writePoint3d(short, const KtGePoint3d &, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeVector2d(short, const KtGeVector2d &, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeVector3d(short, const KtGeVector3d &, int)
{
    return Tavo::eFilerError;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::writeScale3d(short, const KtGeScale3d &, int)
{
    return Tavo::eFilerError;
}

bool KtDbDxfBagBaseFiler::includesDefaultValues() const
{
    return true;
}

Tavo::ErrorStatus KtDbDxfBagBaseFiler::setVAError(Tavo::ErrorStatus status, const wchar_t *format,
                                                  va_list args)
{
    // After eOutOfMemory, for example, a later call with eFilerError returns eOutOfMemory and
    // changes neither status nor message. eEndOfFile may be replaced.
    if (m_status != Tavo::eOk && m_status != Tavo::eEndOfFile)
        return m_status;
    // A null format keeps the earlier message, while an empty one clears it.
    if (format) {
        m_message.assign(L"");
        m_message.formatV(format, args);
    }
    m_status = status;
    return m_status;
}
