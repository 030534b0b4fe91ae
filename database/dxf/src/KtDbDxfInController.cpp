// The DXF reader's outer loop: the reader set-up, the file's sections in turn, the HEADER
// section into the header variables and the CLASSES section into the class dictionary.
#include "KtDbDxfInController.h"

#include "KtCmColor.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDate.h"
#include "KtDbDictionary.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbFilerController.h"
#include "KtDbFixDatabaseData.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbTransactionManager.h"
#include "KtRxModuleGlobal.h"
#include "PvDatabaseApp.h"
#include "PvHdrFuncMap.h"
#include "PvPathMaker.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// One full turn in radians, the exclusive upper bound of the angles dxfInNormalizedAngle returns.
constexpr double kDxfInTwoPi = 6.283185307179586;
// Half a millisecond in days: 0.0005 / 86400 is about 5.787e-9. It is added to a date's real value
// before that is split into a Julian date, to absorb the rounding of the decimal text.
constexpr double kDxfInHalfMillisecondDays = 5.787037037037037e-9;
// The opening caption among the library's strings, and the bytes of file per meter step.
constexpr unsigned kDxfInOpeningCaptionId = 1040;
// Sets the meter's limit from the file size: 1,800,000 bytes give 10,000 steps.
constexpr std::int64_t kDxfInBytesPerStep = 180;

// A null on either side counts as unequal, so callers may pass a result buffer's string unchecked.
// The comparison is case-sensitive.
bool dxfInIs(const wchar_t *a, const wchar_t *b)
{
    // Most names compared differ in their first character.
    return a && b && *a == *b && std::wcscmp(a, b) == 0;
}

// ASCII letters upper-cased.
KtString dxfInUpper(const wchar_t *text)
{
    std::wstring copy(text ? text : L"");
    for (wchar_t &c : copy)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return KtString(copy.c_str());
}

// Brings an angle in radians into the range from 0 up to, but not including, a full turn. A value
// that is not finite becomes 0.
double dxfInNormalizedAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0.0;
    // fmod keeps the sign of its input, so -1.5708 stays negative and needs a turn added, giving
    // 4.7124.
    double a = std::fmod(angle, kDxfInTwoPi);
    if (a < 0.0)
        a += kDxfInTwoPi;
    // A tiny negative remainder such as -1e-20 plus a turn rounds to the full turn itself, which
    // would break the range.
    if (a >= kDxfInTwoPi)
        a = 0.0;
    return a;
}

// Header variables whose values the reader drops.
bool dxfInIsRemovedVariable(const wchar_t *name)
{
    static const wchar_t *const removed[] = {L"$DRAGMODE",  L"$OSMODE", L"$DIMFIT", L"$DIMUNIT",
                                             L"$BLIPMODE",  L"$COORDS", L"$ATTDIA", L"$ATTREQ",
                                             L"$PICKSTYLE", L"$DELOBJ"};
    for (const wchar_t *r : removed)
        if (dxfInIs(name, r))
            return true;
    return false;
}

// Ties a header variable that names an object to its slot in m_headerNames, and says whether the
// name is upper-cased when kept.
struct DxfInHeaderNameRow
{
    const wchar_t *name;
    KtDbDxfInController::HeaderName slot;
    int upper; // 0 never, 1 always, 2 for versions up to R14
};

// With rule 2, a $CLAYER value of Walls is kept as WALLS from an R14 file but as Walls from a
// later one. Rule 1 folds the name for every version, and rule 0 keeps it as written.
const DxfInHeaderNameRow kDxfInHeaderNames[] = {
        {L"$TEXTSTYLE", KtDbDxfInController::kTextStyle, 2},
        {L"$CLAYER", KtDbDxfInController::kClayer, 2},
        {L"$CELTYPE", KtDbDxfInController::kCeltype, 2},
        {L"$CMLSTYLE", KtDbDxfInController::kCmlstyle, 1},
        {L"$DIMTXSTY", KtDbDxfInController::kDimtxsty, 1},
        {L"$DIMBLK", KtDbDxfInController::kDimblk, 1},
        {L"$DIMBLK1", KtDbDxfInController::kDimblk1, 1},
        {L"$DIMBLK2", KtDbDxfInController::kDimblk2, 1},
        {L"$DIMLDRBLK", KtDbDxfInController::kDimldrblk, 1},
        {L"$DIMSTYLE", KtDbDxfInController::kDimstyle, 0},
        {L"$UCSNAME", KtDbDxfInController::kUcsname, 0},
        {L"$PUCSNAME", KtDbDxfInController::kPucsname, 0},
        {L"$UCSBASE", KtDbDxfInController::kUcsbase, 0},
        {L"$PUCSBASE", KtDbDxfInController::kPucsbase, 0},
        {L"$UCSORTHOREF", KtDbDxfInController::kUcsorthoref, 0},
        {L"$PUCSORTHOREF", KtDbDxfInController::kPucsorthoref, 0},
        {L"$DIMLTYPE", KtDbDxfInController::kDimltype, 0},
        {L"$DIMLTEX1", KtDbDxfInController::kDimltex1, 0},
        {L"$DIMLTEX2", KtDbDxfInController::kDimltex2, 0},
};

// Null means the variable has no slot; storeHeaderValue then drops the name.
const DxfInHeaderNameRow *dxfInHeaderNameRow(const wchar_t *name)
{
    for (const DxfInHeaderNameRow &row : kDxfInHeaderNames)
        if (dxfInIs(row.name, name))
            return &row;
    return nullptr;
}

// The integer of the current group, by the slot its code decodes into.
long long dxfInGroupInt(const KtDbDxfInputStreamImp &s)
{
    // The stream keeps values of different widths in separate slots, so the slot must follow the
    // code the file really used. Code 70 falls through to the 16-bit slot, 90 uses the 32-bit one
    // and 160 the 64-bit one.
    const int c = s.groupCode();
    if ((c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459) || c == 1071)
        return s.int32();
    if (c >= 160 && c <= 169)
        return s.int64();
    return s.int16();
}

// The real of the current group: X, Y, Z or angle slot, or text for other codes.
double dxfInGroupReal(const KtDbDxfInputStreamImp &s)
{
    // The code tested is the one in the file, not the one in the header table. A date whose row
    // says 250 but which arrives as group 40 is therefore taken from the Z slot, while a true 250
    // is parsed from its text. Scalars in 40 to 49 share that Z slot.
    const int c = s.groupCode();
    if ((c >= 10 && c <= 19) || (c >= 110 && c <= 119) || (c >= 210 && c <= 219))
        return s.x();
    if ((c >= 20 && c <= 29) || (c >= 120 && c <= 129) || (c >= 220 && c <= 229))
        return s.y();
    if ((c >= 30 && c <= 49) || (c >= 130 && c <= 149) || (c >= 230 && c <= 239))
        return s.z();
    if (c >= 50 && c <= 59)
        return s.angle();
    return std::wcstod(s.textValue(), nullptr);
}

// A null handle or a missing database gives a null id. The lookup's status is dropped, so callers
// have only the id itself to judge by.
KtDbObjectId dxfInIdOfHandleText(KtDbImpDatabase *imp, const wchar_t *text)
{
    const KtDbHandle handle(text);
    KtDbObjectId id;
    if (handle.isNull() || !imp)
        return id;
    (void)imp->getKtDbObjectId(id, true, handle);
    return id;
}

} // namespace

// The database is kept as a plain pointer and the destructor does not delete it.
KtDbDxfInController::KtDbDxfInController(const wchar_t *fileName, KtDbDatabase *database)
    : m_pDb(database), m_fileName(fileName)
{
    // These names stand when the header does not supply its own; storeHeaderValue overwrites them
    // slot by slot.
    m_headerNames[kTextStyle] = L"Standard";
    m_headerNames[kClayer] = L"0";
    m_headerNames[kCeltype] = L"Continuous";
    m_headerNames[kCmlstyle] = L"Standard";
    m_headerNames[kDimtxsty] = L"Standard";
}

KtDbDxfInController::~KtDbDxfInController()
{
    // The filer was built on the stream's pointer, so it goes before the stream does.
    delete m_pFiler;
    delete m_pStream;
    if (m_pMeter) {
        // The meter is stopped before it is deleted, also when reading ended early with an error.
        m_pMeter->stop();
        delete m_pMeter;
    }
}

// Without host services there is nobody to ask, and reading is never interrupted.
bool KtDbDxfInController::userBreak() const
{
    return s_pServices && s_pServices->userBreak();
}

// The meter is used without a test, so it must exist before this is called.
void KtDbDxfInController::stepProgressMeter()
{
    m_pMeter->meterProgress();
}

void KtDbDxfInController::startProgressMeter()
{
    // A second call does nothing while a meter exists. The stream must already be set up, because
    // the limit comes from its size.
    if (m_pMeter || !s_pServices || !m_pStream)
        return;
    m_pMeter = s_pServices->newProgressMeter();
    if (!m_pMeter)
        return;
    m_pMeter->setLimit(static_cast<int>(m_pStream->size() / kDxfInBytesPerStep));
    // The caption comes from the library's strings; the text it holds is the fall-back.
    KtString format;
    if (!format.loadString(hKtDbResDll, kDxfInOpeningCaptionId) || format.isEmpty())
        format = L"Opening: %ls";
    wchar_t fullName[4096];
    // If no absolute path can be made, the name is shown as the caller gave it.
    const wchar_t *name = PvPathMaker::getAbsolutePath(fullName, 4096, m_fileName.kwszPtr())
                                  ? fullName
                                  : m_fileName.kwszPtr();
    KtString caption;
    (void)caption.format(format.kwszPtr(), name);
    m_pMeter->start(caption.kwszPtr());
}

// Formats one message into a fixed buffer and appends it to m_problems, where it stays for later
// use.
void KtDbDxfInController::report(const wchar_t *format, ...)
{
    wchar_t line[512];
    va_list args;
    va_start(args, format);
    const int n = std::vswprintf(line, sizeof line / sizeof line[0], format, args);
    va_end(args);
    // vswprintf returns a negative number when the text does not fit into 512 characters,
    // terminator included, or cannot be converted. The buffer's contents are then unreliable, so
    // an empty entry is stored and the message text is lost.
    if (n < 0)
        line[0] = L'\0';
    m_problems.emplace_back(line);
}

// Position and line count are saved as a pair, so that a later return to the object can restore
// both.
void KtDbDxfInController::saveObjectPosition()
{
    if (!m_pStream)
        return;
    m_savedPosition = m_pStream->tell();
    m_savedLineCount = m_pStream->lineCount();
    // An object starts here: what lies far behind is read again only by a seek back to it.
    m_pStream->releaseBehind();
}

// Opens the file, lets the stream pre-parse the header for version and code page, and sorts
// failures into distinct statuses. On success m_version, m_maintenance and the kPreR13 flag
// describe the file.
Tavo::ErrorStatus KtDbDxfInController::createDxfReader()
{
    if (m_fileName.isEmpty())
        return Tavo::eNoInputFiler;
    delete m_pStream;
    m_pStream = new KtDbDxfInputStreamImp(m_fileName.kwszPtr());
    Tavo::ErrorStatus es = m_pStream->setUp();
    if (es == Tavo::eOk) {
        es = m_pStream->preParseHeader(false);
        // Only this status needs a closer look; other failures go straight back to the caller
        // below. If the scan finds neither an empty header nor a cut file, the original
        // eInvalidDxfCode is returned as well.
        if (es == Tavo::eInvalidDxfCode) {
            // Where the header's groups stop. Not one group: a file of the oldest form, without
            // sections or header, which is refused as the files without header are. The end of
            // the data before the header's end: a file cut short.
            const KtDbDxfInputStreamImp::Mark start = m_pStream->mark();
            int groups = 0;
            bool ended = false;
            while (!ended && m_pStream->resolvingGroup()) {
                ++groups;
                ended = m_pStream->groupCode() == 0
                        && wcscasecmp(m_pStream->textValue(), L"ENDSEC") == 0;
            }
            // Running out of data without an ENDSEC means a cut file. Stopping earlier means a bad
            // group in the middle, which is a different error.
            const bool cut = !ended && m_pStream->tell() >= m_pStream->size();
            m_pStream->restore(start);
            if (groups == 0) {
                // The stream has no version to offer here, so the oldest form is recorded by hand
                // before refusing.
                m_version = KtDb::kDwgAC1009;
                return Tavo::eUnsupportedFileFormat;
            }
            if (cut)
                return Tavo::eBadDxfFile;
        }
    }
    if (es != Tavo::eOk)
        return es;
    m_version = static_cast<KtDb::KtDbDwgVersion>(m_pStream->version());
    m_maintenance = static_cast<KtDb::MaintenanceReleaseVersion>(m_pStream->maintenanceRelease());
    // The flag is both set and cleared, so a second call for another file does not keep the
    // earlier answer.
    if (m_version <= KtDb::kDwgAC1010)
        m_flags |= kPreR13;
    else
        m_flags &= ~kPreR13;
    return Tavo::eOk;
}

// Every filer made here shares the one stream and gets the audit info, if it has a controller. The
// caller owns the result.
KtDbDxfInFiler *KtDbDxfInController::newFiler()
{
    auto *filer = new KtDbDxfInFiler(m_pStream, this, m_pDb);
    if (KtDbFilerController *own = filer->controller())
        own->setAuditInfo(m_pAuditInfo);
    return filer;
}

Tavo::ErrorStatus KtDbDxfInController::init()
{
    const Tavo::ErrorStatus es = createDxfReader();
    if (es != Tavo::eOk)
        return es;
    // The filer can be made only after createDxfReader succeeded, since it takes the new stream's
    // pointer.
    delete m_pFiler;
    m_pFiler = newFiler();
    return Tavo::eOk;
}

// Prepares the database before the first section: the handle flag, the code page and the handle
// seed. It needs kStarted, which dxfInStream sets just before the call.
Tavo::ErrorStatus KtDbDxfInController::beginDxfin()
{
    if (!(m_flags & kStarted))
        return Tavo::eNotInitializedYet;
    KtDbImpDatabase *imp = m_pDb ? KtDbSystemInternals::getImpDatabase(m_pDb) : nullptr;
    if (!imp)
        return Tavo::eNoDatabase;
    // Versions after AC1010 count as having handles whatever the header says; for older ones the
    // pre-parsed header decides.
    if (m_pStream->handlesPresent() || m_version > KtDb::kDwgAC1010)
        m_flags |= kHasHandles;
    else
        m_flags &= ~kHasHandles;
    // The drawing keeps the code page its file names.
    (void)imp->adoptFileCodePage(m_pStream->headerCodePage());
    if (m_flags & kHasHandles) {
        const KtDbHandle seed(m_pStream->handleSeed());
        (void)imp->headerVar().setHandseed(seed);
        // The table's maximum is only ever raised. With a maximum of 0x500 already in use, a seed
        // of 0x2F1 leaves it alone, so new handles cannot collide with existing ones.
        if (imp->handleTable() && seed.value() > imp->handleTable()->getMaxHandle().value())
            (void)imp->handleTable()->setMaxHandle(seed);
    }
    // A file without handles is older than R13, which is refused at its first section: the
    // database keeps the contents it was made with.
    return Tavo::eOk;
}

// Runs after the last section, when the objects are in place. The controller is passed along, so
// that the fix-up can use what reading left in it.
Tavo::ErrorStatus KtDbDxfInController::endDxfin()
{
    KtDbFixDatabaseData fix(m_pDb);
    return fix.fixDxfDatabaseData(this);
}

// Reads groups through the filer up to and including the matching ENDSEC. A file that ends first
// is reported as eBadDxfFile.
Tavo::ErrorStatus KtDbDxfInController::skipSection()
{
    resbuf rb{};
    for (;;) {
        if (m_pFiler->readResBuf(&rb) != Tavo::eOk)
            return Tavo::eBadDxfFile;
        if (rb.restype == 0 && dxfInIs(rb.resval.rstring, L"ENDSEC"))
            return Tavo::eOk;
    }
}

// Runs a whole import: init, beginDxfin, the sections in file order, then endDxfin. Any section
// that fails ends the run at once with its status, and endDxfin is then not called.
Tavo::ErrorStatus KtDbDxfInController::dxfInStream(bool showProgress, const wchar_t *logFileName,
                                                   KtDbDatabase *entitiesDb, bool replace)
{
    if (!m_pDb)
        return Tavo::eNoDatabase;
    Tavo::ErrorStatus es = init();
    if (es != Tavo::eOk)
        return es;
    // An AC1009 file that has a header passes init and is turned away here; one without a header
    // was already refused inside it.
    if (m_version == KtDb::kDwgAC1009)
        return Tavo::eUnsupportedFileFormat;
    // A controller reads one file only: kStarted is not cleared again in this class's methods
    // here.
    if (m_flags & kStarted)
        return Tavo::eNotInitializedYet;
    // Log files are not supported, so any name, even an empty one, is refused before the database
    // is touched.
    if (logFileName)
        return Tavo::eFileAccessErr;
    m_flags |= kStarted;
    es = beginDxfin();
    if (es != Tavo::eOk)
        return es;
    // This pointer belongs to the current database. The ENTITIES section may delete that database
    // and put another in its place, so do not use imp after the loop has begun.
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_pDb);
    imp->setOriginalFileVersion(m_version, m_maintenance);
    if (showProgress)
        startProgressMeter();

    // Sections are read through the filer, the HEADER straight from the stream: the filer holds
    // no group then, so both stand at the same place.
    resbuf rb{};
    if (m_pFiler->readResBuf(&rb) != Tavo::eOk)
        return Tavo::eBadDxfFile;
    // Groups that are neither EOF nor SECTION are passed over. That covers the ENDSEC left behind
    // by a section method which stops in front of it.
    for (;;) {
        if (rb.restype == 0 && dxfInIs(rb.resval.rstring, L"EOF"))
            break;
        if (rb.restype == 0 && dxfInIs(rb.resval.rstring, L"SECTION")) {
            if (m_pFiler->readResBuf(&rb) != Tavo::eOk)
                return Tavo::eBadDxfFile;
            // The name must follow SECTION directly as group 2. Names are compared in exact case,
            // so a section called Header would count as unknown.
            if (rb.restype != 2 || !rb.resval.rstring)
                return Tavo::eMissingDxfSection;
            KtString name(rb.resval.rstring);
            if (name.compare(L"HEADER") == 0) {
                es = doHeaderSectionDxfin();
            } else if (name.compare(L"CLASSES") == 0) {
                es = doClassesSectionDxfin();
            } else if (name.compare(L"OBJECTS") == 0) {
                es = doObjectsSectionDxfin();
            } else if (name.compare(L"TABLES") == 0) {
                es = doTablesSectionDxfin();
            } else if (name.compare(L"BLOCKS") == 0) {
                es = doBlocksSectionDxfin();
            } else if (name.compare(L"ENTITIES") == 0) {
                bool replaced = false;
                es = doEntitiesSectionDxfin(entitiesDb, replace, replaced);
            } else if (name.compare(L"ACDSDATA") == 0) {
                es = doDsDataSectionDxfin();
            } else if (m_flags & kPreR13) {
                es = Tavo::eNotImplementedYet;
            } else {
                // A section this reader does not know (a thumbnail image, say): skipped whole,
                // and the sections after it are read.
                es = skipSection();
            }
            if (es != Tavo::eOk)
                return es;
            // A section may end before its ENDSEC: the filer may then still hold some of its
            // groups, and the loop below reads past them to the next section.
            (void)m_pFiler->rewindFiler();
            // Status, capture mode and halting at class boundaries belong to the section just
            // read. Left set, they would affect how the next section's groups are read.
            m_pFiler->resetFilerStatus();
            m_pFiler->setCaptureMode(false);
            m_pFiler->haltAtClassBoundries(false);
        }
        // The user can interrupt between sections here; the header loop asks by itself for each
        // variable.
        if (userBreak())
            return Tavo::eUserBreak;
        if (m_pFiler->readResBuf(&rb) != Tavo::eOk)
            return Tavo::eBadDxfFile;
    }
    return endDxfin();
}

// ---- sections -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInController::doHeaderSectionDxfin()
{
    if (m_flags & kPreR13)
        return Tavo::eNotImplementedYet;
    const Tavo::ErrorStatus es = doHeaderGroupDxfin();
    // The flag is set only after a complete header, and doEntitiesSectionDxfin relies on it to
    // tell a full drawing from bare entities.
    if (es == Tavo::eOk)
        m_flags |= kHeaderRead;
    return es;
}

Tavo::ErrorStatus KtDbDxfInController::doClassesSectionDxfin()
{
    if (m_flags & kPreR13)
        return Tavo::eNotImplementedYet;
    return doClassGroupDxfin();
}

Tavo::ErrorStatus KtDbDxfInController::doTablesSectionDxfin()
{
    if (m_flags & kPreR13)
        return Tavo::eNotImplementedYet;
    return doTableGroupDxfin();
}

Tavo::ErrorStatus KtDbDxfInController::doBlocksSectionDxfin()
{
    if (m_flags & kPreR13)
        return Tavo::eNotImplementedYet;
    return doBlockGroupDxfin();
}

// With the header read, entitiesDb is ignored and the entities go into m_pDb. Without it, three
// cases arise: no entitiesDb reads into m_pDb, entitiesDb with replace swaps the databases, and
// entitiesDb without replace is refused.
Tavo::ErrorStatus KtDbDxfInController::doEntitiesSectionDxfin(KtDbDatabase *entitiesDb,
                                                              bool replace, bool &replaced)
{
    replaced = false;
    if (m_flags & kPreR13)
        return Tavo::eNotImplementedYet;
    if (!(m_flags & kHeaderRead)) {
        m_flags |= kEntitiesBeforeHeader;
        if (replace && entitiesDb) {
            // The entities go into the given database, which the caller then owns instead.
            delete m_pDb;
            m_pDb = entitiesDb;
            // The old filer was made with the deleted database's pointer, so a new one is needed
            // on the same stream.
            delete m_pFiler;
            m_pFiler = newFiler();
            // The cached layer and linetype ids point into the deleted database and must be looked
            // up afresh.
            m_flags &= ~(kLayer0Cached | kByLayerCached);
            replaced = true;
            // The entities are read inside a transaction of that database; its owner ends it.
            if (KtDbTransactionManager *manager = entitiesDb->transactionManager())
                (void)manager->startTransaction();
        } else if (entitiesDb) {
            return Tavo::eNotImplementedYet;
        }
    }
    return doEntityGroupDxfin();
}

Tavo::ErrorStatus KtDbDxfInController::doObjectsSectionDxfin()
{
    if (m_flags & kPreR13)
        return Tavo::eNotImplementedYet;
    return doObjectGroupDxfin();
}

Tavo::ErrorStatus KtDbDxfInController::doDsDataSectionDxfin()
{
    if (m_flags & kPreR13)
        return Tavo::eNotImplementedYet;
    return doDsDataGroupDxfin();
}

// ---- HEADER ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInController::get2dPoint(KtGePoint2d &point, int tableIndex)
{
    const int code = PvHdrFuncMap::hdrInfoTab[tableIndex].groupCode;
    point.x = dxfInGroupReal(*m_pStream);
    if (!m_pStream->resolvingGroup() || m_pStream->groupCode() != code + 10)
        return Tavo::eInvalidDxfCode;
    point.y = m_pStream->y();
    return Tavo::eOk;
}

// Here the table row holds the Z code, not the X code. For a row of 30, X arrives as 10 and is
// already current, Y must be 20 (30 - 10), and Z is 30 itself.
Tavo::ErrorStatus KtDbDxfInController::get3dPoint(KtGePoint3d &point, int tableIndex)
{
    const HeaderVarDxfInfo &row = PvHdrFuncMap::hdrInfoTab[tableIndex];
    const int code = row.groupCode;
    point.x = dxfInGroupReal(*m_pStream);
    if (!m_pStream->resolvingGroup() || m_pStream->groupCode() != code - 10)
        return Tavo::eInvalidDxfCode;
    point.y = m_pStream->y();
    // Z may be missing, and the group read in its place then belongs to the next variable. The
    // mark lets the stream step back, so that group is not lost.
    const KtDbDxfInputStreamImp::Mark mark = m_pStream->mark();
    if (m_pStream->resolvingGroup() && m_pStream->groupCode() == code) {
        point.z = m_pStream->z();
        return Tavo::eOk;
    }
    m_pStream->restore(mark);
    // These three variables may be written as plain 2D points and get a Z of 0. Any other 3D
    // variable without Z is an error.
    if (dxfInIs(row.name, L"$INSBASE") || dxfInIs(row.name, L"$EXTMIN")
        || dxfInIs(row.name, L"$EXTMAX")) {
        point.z = 0.0;
        return Tavo::eOk;
    }
    return Tavo::eInvalidDxfCode;
}

// Takes variables that have no header setter and keeps them in m_view. A name not listed here
// returns eOk and its value is ignored.
Tavo::ErrorStatus KtDbDxfInController::readViewSetting(const KtString &name, int tableCode)
{
    KtDbDxfInputStreamImp &s = *m_pStream;
    // Reads a 2D value whose X group is current; tableCode is the X code, so Y must come as
    // tableCode + 10.
    auto yOf = [&](KtGePoint2d &p) {
        p.x = dxfInGroupReal(s);
        if (!s.resolvingGroup() || s.groupCode() != tableCode + 10)
            return Tavo::eInvalidDxfCode;
        p.y = s.y();
        return Tavo::eOk;
    };
    const wchar_t *n = name.kwszPtr();
    if (dxfInIs(n, L"$VIEWCTR")) {
        KtGePoint2d p;
        const Tavo::ErrorStatus es = yOf(p);
        m_view.viewCtr = KtGePoint3d(p.x, p.y, 0.0);
        return es;
    }
    if (dxfInIs(n, L"$SNAPUNIT"))
        return yOf(m_view.snapUnit);
    if (dxfInIs(n, L"$SNAPBASE"))
        return yOf(m_view.snapBase);
    if (dxfInIs(n, L"$GRIDUNIT"))
        return yOf(m_view.gridUnit);
    if (dxfInIs(n, L"$VIEWDIR")) {
        // X, Y and Z, in that order.
        m_view.viewDir.x = dxfInGroupReal(s);
        // For $VIEWDIR tableCode is the Z code, as in get3dPoint: a row of 30 means Y in 20 and Z
        // in 30. Z is required here.
        if (!s.resolvingGroup() || s.groupCode() != tableCode - 10)
            return Tavo::eInvalidDxfCode;
        m_view.viewDir.y = s.y();
        if (!s.resolvingGroup() || s.groupCode() != tableCode)
            return Tavo::eInvalidDxfCode;
        m_view.viewDir.z = s.z();
        return Tavo::eOk;
    }
    if (dxfInIs(n, L"$VIEWSIZE"))
        m_view.viewSize = dxfInGroupReal(s);
    else if (dxfInIs(n, L"$SNAPANG"))
        m_view.snapAng = dxfInNormalizedAngle(dxfInGroupReal(s));
    else if (dxfInIs(n, L"$SNAPMODE"))
        m_view.snapMode = static_cast<int>(dxfInGroupInt(s));
    else if (dxfInIs(n, L"$SNAPSTYLE"))
        m_view.snapStyle = static_cast<int>(dxfInGroupInt(s));
    else if (dxfInIs(n, L"$SNAPISOPAIR"))
        m_view.snapIsoPair = static_cast<int>(dxfInGroupInt(s));
    else if (dxfInIs(n, L"$GRIDMODE"))
        m_view.gridMode = static_cast<int>(dxfInGroupInt(s));
    return Tavo::eOk;
}

// Converts the current group, and for points the groups after it, into a PvHdrValue and hands that
// to the variable's setter. The branch follows the table's code rather than the file's, since
// doHeaderGroupDxfin accepts some older substitutes.
Tavo::ErrorStatus KtDbDxfInController::storeHeaderValue(int tableIndex, int /*kind*/,
                                                        const void *funcInfo)
{
    const HeaderVarDxfInfo &row = PvHdrFuncMap::hdrInfoTab[tableIndex];
    const auto *info = static_cast<const HeaderVarFuncInfo *>(funcInfo);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_pDb);
    KtDbHeaderVar &header = imp->headerVar();
    KtDbDxfInputStreamImp &s = *m_pStream;
    const int code = row.groupCode;
    // The value kind comes from info, so funcInfo must not be null.
    const int kind = info->flag;
    const wchar_t *name = row.name;
    PvHdrValue value;
    bool store = true;

    if (code >= 1 && code <= 9) {
        if (kind == kHdrVarText) {
            // Texts are upper-cased except for these three, where case carries meaning: a menu
            // file name and the text put around dimension values.
            if (!dxfInIs(name, L"$MENU") && !dxfInIs(name, L"$DIMPOST")
                && !dxfInIs(name, L"$DIMAPOST"))
                value.text = dxfInUpper(s.textValue());
            else
                value.text = s.textValue();
        } else {
            // Object names are not resolved to ids here. They are kept as text in m_headerNames,
            // so the setter is not called.
            store = false;
            if (kind == kHdrVarObjectId) {
                if (const DxfInHeaderNameRow *slot = dxfInHeaderNameRow(name)) {
                    const bool upper =
                            slot->upper == 1 || (slot->upper == 2 && m_version <= KtDb::kDwgAC1014);
                    m_headerNames[slot->slot] =
                            upper ? dxfInUpper(s.textValue()) : KtString(s.textValue());
                }
            }
        }
    } else if (code >= 10 && code <= 19) {
        const Tavo::ErrorStatus es = get2dPoint(value.point2d, tableIndex);
        if (es != Tavo::eOk)
            return es;
    } else if (code >= 30 && code <= 39) {
        KtGePoint3d p;
        const Tavo::ErrorStatus es = get3dPoint(p, tableIndex);
        if (es != Tavo::eOk)
            return es;
        // The setter may want a point or a vector, so both are filled from the same three numbers.
        value.point3d = p;
        value.vector3d = KtGeVector3d(p.x, p.y, p.z);
    } else if (code >= 40 && code <= 49) {
        value.realValue = dxfInGroupReal(s);
        // A linetype scale of 0 is replaced by 1.
        if (dxfInIs(name, L"$LTSCALE") && value.realValue == 0.0)
            value.realValue = 1.0;
    } else if (code >= 50 && code <= 59) {
        value.realValue = dxfInNormalizedAngle(dxfInGroupReal(s));
    } else if (code >= 60 && code <= 89) {
        const long long v = dxfInGroupInt(s);
        // The setter's kind fixes the width. As an Int8, 200 becomes -56; a Bool reduces any
        // nonzero number to 1 and fills both members. Kinds not listed are dropped without an
        // error.
        switch (kind) {
        case kHdrVarBool:
            value.boolValue = v != 0;
            value.intValue = v != 0;
            break;
        case kHdrVarInt32:
        case kHdrVarDimInt:
        case kHdrVarUnits:
        case kHdrVarMeasurement:
            value.intValue = v;
            break;
        case kHdrVarInt8:
            value.intValue = static_cast<signed char>(v);
            break;
        case kHdrVarInt16:
            value.intValue = static_cast<short>(v);
            break;
        case kHdrVarColor:
            (void)value.color.setColorIndex(static_cast<unsigned short>(v));
            break;
        default:
            store = false;
            break;
        }
    } else if (code >= 160 && code <= 169) {
        value.intValue = s.int64();
    } else if (code >= 250 && code <= 259) {
        (void)value.date.setJulianFraction(dxfInGroupReal(s) + kDxfInHalfMillisecondDays);
    } else if (code >= 280 && code <= 289) {
        const long long v = dxfInGroupInt(s);
        // End caps and join styles keep 16 bits; the others are cut to a signed byte, so 255
        // becomes -1.
        value.intValue = (kind == kHdrVarEndCaps || kind == kHdrVarJoinStyle)
                                 ? static_cast<short>(v)
                                 : static_cast<signed char>(v);
        value.boolValue = value.intValue != 0;
    } else if (code >= 290 && code <= 299) {
        const long long v = dxfInGroupInt(s);
        value.boolValue = v != 0;
        // From AC1024 on $XCLIPFRAME keeps its number, so 2 stays 2. For other variables, and in
        // older files, a nonzero value becomes 1.
        value.intValue =
                (dxfInIs(name, L"$XCLIPFRAME") && m_version >= KtDb::kDwgAC1024) ? v : (v != 0);
    } else if (code >= 340 && code <= 349) {
        // A handle for a variable that does not hold an id is read and ignored.
        if (kind != kHdrVarObjectId)
            return Tavo::eOk;
        value.id = dxfInIdOfHandleText(imp, s.textValue());
    } else if (code >= 370 && code <= 389) {
        value.intValue = static_cast<short>(dxfInGroupInt(s));
    } else if (code >= 390 && code <= 399) {
        // The plot style id stays in the controller and does not reach the header variables.
        m_curPlotStyleId = dxfInIdOfHandleText(imp, s.textValue());
        store = false;
    } else {
        return Tavo::eUndefinedDxfGroupCode;
    }
    // A row without a setter has its value read and dropped. The setter's status is ignored, so a
    // value it rejects does not stop the import.
    if (store && info->setValue)
        (void)info->setValue(header, value);
    return Tavo::eOk;
}

// Reads the header straight from the stream, one variable per pass: a group 9 with the name, then
// its value groups. ENDSEC is consumed and ends the section with eOk.
Tavo::ErrorStatus KtDbDxfInController::doHeaderGroupDxfin()
{
    KtDbDxfInputStreamImp &s = *m_pStream;
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_pDb);
    const PvHdrFuncMap &map = PvHdrFuncMap::getSingleton();
    const int rows = PvHdrFuncMap::hdrInfoTbSize;
    // True when the current group was read already but not yet examined, so the next pass must not
    // advance the stream.
    bool haveGroup = false;
    bool summaryTaken = false;
    for (;;) {
        if (userBreak())
            return Tavo::eUserBreak;
        // The summary waits while a group is pending, since its filer would read on from behind
        // that group and it would be lost.
        if (m_summaryDue && !haveGroup) {
            // The document properties follow the code page: a filer of their own reads them,
            // and the group where it stopped is the next one looked at.
            m_summaryDue = false;
            summaryTaken = true;
            Tavo::ErrorStatus es = Tavo::eOk;
            {
                // The inner block destroys this filer before the loop reads from the shared stream
                // again.
                KtDbDxfInFiler summaryFiler(m_pStream, this, m_pDb);
                if (KtDbFilerController *own = summaryFiler.controller())
                    own->setAuditInfo(m_pAuditInfo);
                es = imp->readSummaryInfo(&summaryFiler);
            }
            if (es != Tavo::eOk)
                return es;
            haveGroup = true;
        }
        if (!haveGroup && !s.resolvingGroup())
            return Tavo::eInvalidDxfCode;
        haveGroup = false;
        const int code = s.groupCode();
        KtString text = (code == 0 || code == 9) ? dxfInUpper(s.textValue()) : KtString();
        if (code == 0 && text.compare(L"ENDSEC") == 0) {
            KtDbHeaderVar &header = imp->headerVar();
            const KtGePoint3d lo = header.extmin();
            const KtGePoint3d hi = header.extmax();
            // If X and Y are in order but Z is reversed, as in (0, 0, 1e20) to (10, 5, -1e20),
            // both Z values become 0. If X or Y is reversed too, the extents are left as they are.
            if (!(lo.x > hi.x) && !(lo.y > hi.y) && lo.z > hi.z) {
                (void)header.setExtmin(KtGePoint3d(lo.x, lo.y, 0.0));
                (void)header.setExtmax(KtGePoint3d(hi.x, hi.y, 0.0));
            }
            meterProgress();
            return Tavo::eOk;
        }
        if (code != 9 || text.kwszPtr()[0] != L'$')
            return Tavo::eNotDxfHeaderGroupCode;
        bool proxyGraphics = false;
        // In AC1012 files $SAVEIMAGES is treated as $PROXYGRAPHICS. Its value 2 is replaced below
        // by a default PvHdrValue.
        if (m_version == KtDb::kDwgAC1012 && text.compare(L"$SAVEIMAGES") == 0) {
            text = L"$PROXYGRAPHICS";
            proxyGraphics = true;
        }
        // Marks the summary as due once the code page's own value is read; summaryTaken keeps a
        // repeated $DWGCODEPAGE from reading it twice.
        if (m_version != KtDb::kDwgAC1012 && m_version != KtDb::kDwgAC1014
            && m_version != KtDb::kDwgAC1015 && !summaryTaken && text.compare(L"$DWGCODEPAGE") == 0)
            m_summaryDue = true;

        int index = -1;
        // The search starts at the row found last and wraps round to the beginning. A file that
        // follows the table's order finds each name within a few steps.
        for (int i = m_lastHeaderIndex; i < rows && index < 0; ++i)
            if (text.compare(PvHdrFuncMap::hdrInfoTab[i].name) == 0)
                index = i;
        for (int i = 0; i < m_lastHeaderIndex && index < 0; ++i)
            if (text.compare(PvHdrFuncMap::hdrInfoTab[i].name) == 0)
                index = i;
        if (index < 0 || dxfInIsRemovedVariable(text.kwszPtr())) {
            // The value groups are skipped up to the next variable or the section's end.
            do {
                if (!s.resolvingGroup())
                    return Tavo::eInvalidDxfCode;
            } while (s.groupCode() != 0 && s.groupCode() != 9);
            haveGroup = true;
            continue;
        }
        m_lastHeaderIndex = index;
        const HeaderVarDxfInfo &row = PvHdrFuncMap::hdrInfoTab[index];
        if (!s.resolvingGroup())
            return Tavo::eInvalidDxfCode;
        const int want = row.groupCode;
        const int got = s.groupCode();
        // Besides the table's own code, substitutes are accepted: 40 for a date row of 250, the X
        // code for a row holding a Z code (10 for 30), and 70 for 80. Anything else ends the
        // import.
        const bool accepted = got == want || (want == 250 && got == 40)
                              || (want >= 30 && want <= 39 && got == want - 20)
                              || (want == 80 && got == 70)
                              || (text.compare(L"$CLAYER") == 0 && got == 7)
                              || (text.compare(L"$TEXTSTYLE") == 0 && got == 8)
                              || (text.compare(L"$XCLIPFRAME") == 0 && got == 280
                                  && m_version >= KtDb::kDwgAC1024);
        if (!accepted)
            return Tavo::eInvalidDxfCode;
        const HeaderVarFuncInfo *info = map.getHdrFuncInfo(text.kwszPtr());
        Tavo::ErrorStatus es = Tavo::eOk;
        if (info) {
            if (proxyGraphics && dxfInGroupInt(s) == 2) {
                PvHdrValue zero;
                if (info->setValue)
                    (void)info->setValue(imp->headerVar(), zero);
            } else {
                es = storeHeaderValue(index, info->flag, info);
            }
        } else if (text.compare(L"$ACADVER") == 0 || text.compare(L"$ACADMAINTVER") == 0
                   || text.compare(L"$HANDLING") == 0 || text.compare(L"$DWGCODEPAGE") == 0) {
            // Taken by the stream's pre-parse.
        } else {
            es = readViewSetting(text, want);
        }
        if (es != Tavo::eOk)
            return es;
    }
}

// ---- CLASSES --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInController::doClassGroupDxfin()
{
    meterProgress();
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_pDb);
    KtDbClassDictionaryEx *classes = imp ? imp->classDictionary() : nullptr;
    // With no class dictionary to fill, the section is still read to its end so that the next one
    // is found.
    if (!classes)
        return skipSection() == Tavo::eOk ? Tavo::eOk : m_pFiler->filerStatus();
    // A failure that left the filer's status at eOk would go unnoticed at the final return. An
    // error already recorded is more precise and is kept.
    if (classes->dxfin(m_pFiler) != Tavo::eOk && m_pFiler->filerStatus() == Tavo::eOk)
        (void)m_pFiler->setError(Tavo::eBadDxfSequence, nullptr);
    resbuf rb{};
    // The dictionary must have consumed exactly its classes; anything but ENDSEC next is a
    // sequence error.
    if (m_pFiler->readResBuf(&rb) == Tavo::eOk
        && !(rb.restype == 0 && dxfInIs(rb.resval.rstring, L"ENDSEC")))
        (void)m_pFiler->setError(Tavo::eBadDxfSequence, nullptr);
    return m_pFiler->filerStatus();
}

// ---- what the reader only keeps -------------------------------------------------------------

Tavo::ErrorStatus KtDbDxfInController::getMlStyObjIdByName(const wchar_t *name, KtDbObjectId &id)
{
    // The id is cleared first, so a failed call never leaves an old value with the caller.
    id = KtDbObjectId();
    KtDbImpDatabase *imp = m_pDb ? KtDbSystemInternals::getImpDatabase(m_pDb) : nullptr;
    if (!imp || !name)
        return Tavo::eInvalidInput;
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es =
            ktdbOpenKtDbObject(object, imp->headerVar().mlStyleDictionary(), KtDb::kForRead, false);
    if (es != Tavo::eOk)
        return es;
    // The cast gives null for an object of another class. The object was opened all the same, so
    // it is closed after either outcome.
    KtDbDictionary *dict = KtDbDictionary::cast(object);
    es = dict ? dict->getAt(name, id) : Tavo::eNotThatKindOfClass;
    (void)object->close();
    return es;
}

// The flag is set only once the layer table could be opened; until then each call tries again.
KtDbObjectId KtDbDxfInController::findLayer0Id()
{
    if (m_flags & kLayer0Cached)
        return m_layer0Id;
    KtDbSymbolTable *layers = nullptr;
    if (m_pDb && m_pDb->getLayerTable(layers, KtDb::kForRead) == Tavo::eOk) {
        (void)layers->getAt(L"0", m_layer0Id);
        (void)layers->close();
        m_flags |= kLayer0Cached;
    }
    return m_layer0Id;
}

KtDbObjectId KtDbDxfInController::findByLayerLinetypeId()
{
    if (m_flags & kByLayerCached)
        return m_byLayerId;
    if (m_pDb) {
        m_byLayerId = m_pDb->byLayerLinetype();
        // A null id is not cached, so a database whose ByLayer linetype is not there yet is asked
        // again next time.
        if (!m_byLayerId.isNull())
            m_flags |= kByLayerCached;
    }
    return m_byLayerId;
}

// The methods for files older than R13 refuse outright, with the same status the section methods
// return when kPreR13 is set.
Tavo::ErrorStatus KtDbDxfInController::doPreR13HeaderGroupDxfin()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doPreR13ClassGroupDxfin()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doPreR13TableGroupDxfin()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doPreR13ObjectGroupDxfin()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doPreR13EntityGroupDxfin()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doPreR13BlockGroupDxfin()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doPreR13DsDataGroupDxfin()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::createPlotSty()
{
    return Tavo::eNotImplementedYet;
}

// Does nothing and reports success, as setUpDefaultTables does, so eOk from either does not mean
// any table was made or changed.
Tavo::ErrorStatus KtDbDxfInController::cleanAfterHeader()
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDxfInController::setUpDefaultTables()
{
    return Tavo::eOk;
}

void KtDbDxfInController::putDbToCurrent() {}

void KtDbDxfInController::outErrToLogFile() {}

// Refuses without touching either database.
Tavo::ErrorStatus copySymbolTables(KtDbDatabase *, KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}
