// The sweep options, their filing and the matrix helpers of the surfaces.

#include "KtDbSweepOptions.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpSweepOptions.h"
#include "TavoResBuf.h"

// Keeps the settings of a sweep behind a thin facade: every KtDbSweepOptions owns one
// KtDbImpSweepOptions, and its getters and setters work straight on the fields of that object,
// without range checks. Filing belongs to the implementation object and goes past the facade. DWG
// data is a fixed run of untagged values, so reader and writer depend on the same order, while DXF
// data is told apart by group codes. The matrix helpers take their matrix as a parameter and touch
// no option fields, which lets the swept surface use them for its own matrices too.
KtDbSweepOptions::KtDbSweepOptions() : m_pImp(new KtDbImpSweepOptions) {}

KtDbSweepOptions::~KtDbSweepOptions()
{
    delete m_pImp;
}

// Gives the copy an implementation object of its own. With a shared pointer, both destructors
// would delete the same object.
KtDbSweepOptions::KtDbSweepOptions(const KtDbSweepOptions &other)
    : m_pImp(new KtDbImpSweepOptions(*other.m_pImp))
{}

// Copies the values into the implementation object already owned. The pointer itself stays the
// same, so one obtained earlier still leads to the current values after an assignment.
KtDbSweepOptions &KtDbSweepOptions::operator=(const KtDbSweepOptions &other)
{
    if (this != &other)
        *m_pImp = *other.m_pImp;
    return *this;
}

double KtDbSweepOptions::draftAngle() const
{
    return m_pImp->m_draftAngle;
}

void KtDbSweepOptions::setDraftAngle(double angle)
{
    m_pImp->m_draftAngle = angle;
}

double KtDbSweepOptions::startDraftDist() const
{
    return m_pImp->m_startDraftDist;
}

void KtDbSweepOptions::setStartDraftDist(double distance)
{
    m_pImp->m_startDraftDist = distance;
}

double KtDbSweepOptions::endDraftDist() const
{
    return m_pImp->m_endDraftDist;
}

void KtDbSweepOptions::setEndDraftDist(double distance)
{
    m_pImp->m_endDraftDist = distance;
}

double KtDbSweepOptions::twistAngle() const
{
    return m_pImp->m_twistAngle;
}

void KtDbSweepOptions::setTwistAngle(double angle)
{
    m_pImp->m_twistAngle = angle;
}

double KtDbSweepOptions::scaleFactor() const
{
    return m_pImp->m_scaleFactor;
}

void KtDbSweepOptions::setScaleFactor(double scale)
{
    m_pImp->m_scaleFactor = scale;
}

double KtDbSweepOptions::alignAngle() const
{
    return m_pImp->m_alignAngle;
}

void KtDbSweepOptions::setAlignAngle(double angle)
{
    m_pImp->m_alignAngle = angle;
}

// The option is kept as a plain number and cast back unchecked, so a number from a file that
// matches no enumerator comes out of here as it was read. The miter option works the same way.
KtDbSweepOptions::AlignOption KtDbSweepOptions::align() const
{
    return static_cast<AlignOption>(m_pImp->m_align);
}

void KtDbSweepOptions::setAlign(AlignOption option)
{
    m_pImp->m_align = option;
}

KtDbSweepOptions::MiterOption KtDbSweepOptions::miterOption() const
{
    return static_cast<MiterOption>(m_pImp->m_miterOption);
}

void KtDbSweepOptions::setMiterOption(MiterOption option)
{
    m_pImp->m_miterOption = option;
}

// Reads the working flag. The filing functions use m_storedAlignStart instead, and m_storedBank in
// place of the bank flag, so reading a file changes the stored pair and not what this getter
// returns.
bool KtDbSweepOptions::alignStart() const
{
    return m_pImp->m_alignStart;
}

void KtDbSweepOptions::setAlignStart(bool on)
{
    m_pImp->m_alignStart = on;
}

KtGePoint3d KtDbSweepOptions::basePoint() const
{
    return m_pImp->m_basePoint;
}

void KtDbSweepOptions::setBasePoint(const KtGePoint3d &point)
{
    m_pImp->m_basePoint = point;
    // Any point passed in counts as set, even the origin, because the flag and not the coordinates
    // records it. The flag is filed as a bool in DWG and as group 294 in DXF.
    m_pImp->m_basePointSet = true;
}

bool KtDbSweepOptions::bank() const
{
    return m_pImp->m_bank;
}

void KtDbSweepOptions::setBank(bool on)
{
    m_pImp->m_bank = on;
}

bool KtDbSweepOptions::checkIntersections() const
{
    return m_pImp->m_checkIntersections;
}

void KtDbSweepOptions::setCheckIntersections(bool on)
{
    m_pImp->m_checkIntersections = on;
}

KtGeVector3d KtDbSweepOptions::twistRefVec() const
{
    return m_pImp->m_twistRefVec;
}

void KtDbSweepOptions::setTwistRefVec(const KtGeVector3d &vector)
{
    m_pImp->m_twistRefVec = vector;
}

// Overwrites the caller's matrix in either case. The return value tells whether that matrix was
// ever set, so it has to be checked before the matrix is used.
bool KtDbSweepOptions::getSweepEntityTransform(KtGeMatrix3d &matrix) const
{
    matrix = m_pImp->m_sweepEntityTransform;
    return m_pImp->m_sweepEntityTransformSet;
}

// Marks the transform as set whatever the matrix holds, the identity included. No setter lowers
// the flag again; that takes filing or an assignment from other options.
void KtDbSweepOptions::setSweepEntityTransform(const KtGeMatrix3d &matrix)
{
    m_pImp->m_sweepEntityTransformSet = true;
    m_pImp->m_sweepEntityTransform = matrix;
}

Tavo::ErrorStatus KtDbSweepOptions::setSweepEntityTransform(const KtArray<KtDbEntity *> &, bool)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbSweepOptions::getPathEntityTransform(KtGeMatrix3d &matrix) const
{
    matrix = m_pImp->m_pathEntityTransform;
    return m_pImp->m_pathEntityTransformSet;
}

void KtDbSweepOptions::setPathEntityTransform(const KtGeMatrix3d &matrix)
{
    m_pImp->m_pathEntityTransformSet = true;
    m_pImp->m_pathEntityTransform = matrix;
}

Tavo::ErrorStatus KtDbSweepOptions::setPathEntityTransform(KtDbEntity *, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSweepOptions::checkSweepCurve(KtDbEntity *, int &, KtGePoint3d &,
                                                    KtGeVector3d &, bool &, double &, bool)
{
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbSweepOptions::checkPathCurve(KtDbEntity *, bool)
{
    return Tavo::eInvalidInput;
}

// ---- Filing ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpSweepOptions::dwgInFields(KtDbDwgFiler *filer)
{
    (void)filer->readDouble(&m_draftAngle);
    (void)filer->readDouble(&m_startDraftDist);
    (void)filer->readDouble(&m_endDraftDist);
    (void)filer->readDouble(&m_twistAngle);
    (void)filer->readDouble(&m_scaleFactor);
    (void)filer->readDouble(&m_alignAngle);
    (void)filer->readBool(&m_solid);
    // Both enumerations are filed as 16-bit integers, so they pass through this short on their way
    // to the fields.
    short value = 0;
    (void)filer->readInt16(&value);
    m_align = value;
    // Restarts from 1 so that the align value cannot slip into the miter option. If align was 2
    // and the next read left its argument untouched, the miter option would otherwise become 2 as
    // well.
    value = 1;
    (void)filer->readInt16(&value);
    m_miterOption = value;
    (void)filer->readBool(&m_storedAlignStart);
    (void)filer->readBool(&m_storedBank);
    (void)filer->readBool(&m_basePointSet);
    (void)filer->readVector3d(&m_twistRefVec);
    (void)filer->readBool(&m_sweepEntityTransformSet);
    (void)filer->readBool(&m_pathEntityTransformSet);
    (void)readMatrix(filer, m_sweepEntityTransform);
    (void)readMatrix(filer, m_pathEntityTransform);
    // The results of the single reads are dropped and the filer's own status speaks for the whole
    // run. Fields are filled as the reading goes, so on failure the object may hold a mix of new
    // and old values.
    return filer->filerStatus();
}

// Must keep step with dwgInFields: six doubles, the solid flag, two 16-bit integers, three flags,
// the twist vector, two flags, then two matrices of 16 doubles. Nothing in the stream names a
// value, so one that is added, dropped or moved on one side shifts everything behind it.
Tavo::ErrorStatus KtDbImpSweepOptions::dwgOutFields(KtDbDwgFiler *filer) const
{
    (void)filer->writeDouble(m_draftAngle);
    (void)filer->writeDouble(m_startDraftDist);
    (void)filer->writeDouble(m_endDraftDist);
    (void)filer->writeDouble(m_twistAngle);
    (void)filer->writeDouble(m_scaleFactor);
    (void)filer->writeDouble(m_alignAngle);
    (void)filer->writeBool(m_solid);
    (void)filer->writeInt16(static_cast<short>(m_align));
    (void)filer->writeInt16(static_cast<short>(m_miterOption));
    (void)filer->writeBool(m_storedAlignStart);
    (void)filer->writeBool(m_storedBank);
    (void)filer->writeBool(m_basePointSet);
    (void)filer->writeVector3d(m_twistRefVec);
    (void)filer->writeBool(m_sweepEntityTransformSet);
    (void)filer->writeBool(m_pathEntityTransformSet);
    (void)writeMatrix(filer, m_sweepEntityTransform);
    (void)writeMatrix(filer, m_pathEntityTransform);
    return filer->filerStatus();
}

// Takes groups in whatever order they come and reads until the filer yields no more, so a caller
// gets control back only at the end of the data. Unknown codes are skipped, and a field whose
// group is absent keeps its earlier value.
Tavo::ErrorStatus KtDbImpSweepOptions::dxfInFields(KtDbDxfFiler *filer)
{
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 11:
            m_twistRefVec.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 42:
            m_draftAngle = rb.resval.rreal;
            break;
        case 43:
            m_startDraftDist = rb.resval.rreal;
            break;
        case 44:
            m_endDraftDist = rb.resval.rreal;
            break;
        case 45:
            m_twistAngle = rb.resval.rreal;
            break;
        case 48:
            m_scaleFactor = rb.resval.rreal;
            break;
        case 49:
            m_alignAngle = rb.resval.rreal;
            break;
        // The group just read is already the first matrix element. It is pushed back because
        // rdMatrix counts 16 groups of its own and would otherwise start at the second one.
        case 46:
            (void)filer->pushBackItem();
            (void)rdMatrix(filer, 46, m_sweepEntityTransform);
            break;
        case 47:
            (void)filer->pushBackItem();
            (void)rdMatrix(filer, 47, m_pathEntityTransform);
            break;
        case 70:
            m_align = rb.resval.rint;
            break;
        case 71:
            m_miterOption = rb.resval.rint;
            break;
        case 290:
            m_solid = rb.resval.rint != 0;
            break;
        case 292:
            m_storedAlignStart = rb.resval.rint != 0;
            break;
        case 293:
            m_storedBank = rb.resval.rint != 0;
            break;
        case 294:
            m_basePointSet = rb.resval.rint != 0;
            break;
        case 295:
            m_sweepEntityTransformSet = rb.resval.rint != 0;
            break;
        case 296:
            m_pathEntityTransformSet = rb.resval.rint != 0;
            break;
        default:
            break;
        }
    }
    return filer->filerStatus();
}

// The draft angle has to go first. The swept surface's reader hands over to dxfInFields when it
// meets group 42, and would skip a group such as 43 or 70 that came before it.
Tavo::ErrorStatus KtDbImpSweepOptions::dxfOutFields(KtDbDxfFiler *filer) const
{
    (void)filer->writeDouble(42, m_draftAngle);
    (void)filer->writeDouble(43, m_startDraftDist);
    (void)filer->writeDouble(44, m_endDraftDist);
    (void)filer->writeDouble(45, m_twistAngle);
    (void)filer->writeDouble(48, m_scaleFactor);
    (void)filer->writeDouble(49, m_alignAngle);
    (void)wrMatrix(filer, 46, m_sweepEntityTransform);
    (void)wrMatrix(filer, 47, m_pathEntityTransform);
    (void)filer->writeBool(290, m_solid);
    (void)filer->writeInt16(70, static_cast<short>(m_align));
    (void)filer->writeInt16(71, static_cast<short>(m_miterOption));
    (void)filer->writeBool(292, m_storedAlignStart);
    (void)filer->writeBool(293, m_storedBank);
    (void)filer->writeBool(294, m_basePointSet);
    (void)filer->writeBool(295, m_sweepEntityTransformSet);
    (void)filer->writeBool(296, m_pathEntityTransformSet);
    (void)filer->writeVector3d(11, m_twistRefVec);
    return filer->filerStatus();
}

// ---- Matrices -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpSweepOptions::readMatrix(KtDbDwgFiler *filer, KtGeMatrix3d &matrix)
{
    // Row by row, with the column running fastest: element (1, 2) is the seventh double.
    // writeMatrix uses the same order.
    for (unsigned int row = 0; row < 4; ++row)
        for (unsigned int col = 0; col < 4; ++col)
            (void)filer->readDouble(&matrix(row, col));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpSweepOptions::writeMatrix(KtDbDwgFiler *filer, const KtGeMatrix3d &matrix)
{
    for (unsigned int row = 0; row < 4; ++row)
        for (unsigned int col = 0; col < 4; ++col)
            (void)filer->writeDouble(matrix(row, col));
    return filer->filerStatus();
}

// Expects 16 groups in a row that all carry the given code, the first one still unread. If the
// data ends or another code turns up, the result is eBadDxfSequence, and the elements read so far
// stay in the matrix while the rest keep their old values.
Tavo::ErrorStatus KtDbImpSweepOptions::rdMatrix(KtDbDxfFiler *filer, int code, KtGeMatrix3d &matrix)
{
    resbuf rb{};
    for (unsigned int at = 0; at < 16; ++at) {
        if (filer->readResBuf(&rb) != Tavo::eOk)
            return Tavo::eBadDxfSequence;
        if (rb.restype != code) {
            // The group belongs to whoever reads next: the matrix was cut short.
            (void)filer->pushBackItem();
            return Tavo::eBadDxfSequence;
        }
        // Turns the running count into row and column: 6 gives (1, 2) and 13 gives (3, 1).
        matrix(at / 4, at % 4) = rb.resval.rreal;
    }
    return Tavo::eOk;
}

// Writes the same code 16 times, so the position in the run is all that tells the elements apart.
// The row order has to match the index arithmetic in rdMatrix.
Tavo::ErrorStatus KtDbImpSweepOptions::wrMatrix(KtDbDxfFiler *filer, int code,
                                                const KtGeMatrix3d &matrix)
{
    for (unsigned int row = 0; row < 4; ++row)
        for (unsigned int col = 0; col < 4; ++col)
            (void)filer->writeDouble(static_cast<short>(code), matrix(row, col));
    return filer->filerStatus();
}
