// The RText entity: its runtime class, properties, file lookup, layout, drawing and filing.

#include "KtDbRText.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbListOutput.h"
#include "KtDbMText.h"
#include "KtDbObjectBlock.h"
#include "KtDbObjectPointer.h"
#include "KtDbRTextImp.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtStringImp.h"
#include "KtTextIterator.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
KtRxObject *makeRText()
{
    return ktdbMakeInOneBlock<RText, RTextImp>();
}

// The cast is unchecked, so whatever implementation object an RText holds must be an RTextImp. The
// constructor that takes ready-made internals relies on its caller for that.
const RTextImp *rtextImpOf(const RText *text)
{
    return static_cast<const RTextImp *>(KtDbSystemInternals::getImpObject(text));
}

RTextImp *rtextImpOf(RText *text)
{
    return static_cast<RTextImp *>(KtDbSystemInternals::getImpObject(text));
}

/// DXF contents longer than this go out in pieces of this many characters.
constexpr int kRTextDxfPiece = 250;
/// The regeneration kind that asks for the extents box.
constexpr int kRTextExtentsRegen = 7;
/// What the host's search may answer: a path of at most this many characters.
constexpr int kRTextFindBuffer = 1024;

code_page_id rtextCodePage(const KtDbDatabase *db)
{
    // A null database, or one whose code page is undefined, falls through to the system's code
    // page, so there is an answer in either case.
    if (const KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr) {
        if (imp->drawingCodePage() != CPID_UNDEFINED)
            return imp->drawingCodePage();
    }
    return KtStringImp::systemCodePage();
}

QString rtextQString(const KtString &text)
{
    const wchar_t *chars = text.kwszPtr();
    return chars ? QString::fromWCharArray(chars, text.length()) : QString();
}

KtString rtextKtString(const QString &text)
{
    // The copy goes through a terminated wide string, so text after an embedded NUL character
    // would not come across.
    const std::wstring wide = text.toStdWString();
    return KtString(wide.c_str());
}

/// The folder names and the file name of a drawing's file name; "\" and "/" both separate.
QStringList rtextPathPieces(const QString &name)
{
    // Empty pieces are skipped, so "a\\b//c.txt" gives a, b, c.txt, and a name made of separators
    // alone gives an empty list. A leading separator is lost as well, which is why resolveFile
    // tests the unsplit name to tell whether it is absolute.
    QString unified = name;
    unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return unified.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool rtextExists(const QString &path)
{
    struct stat info
    {};

    // Folders count as existing too, which rtextWalk needs for the pieces in the middle of a path.
    // stat follows symbolic links, so a link whose target is gone counts as missing.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

/// Walks pieces down from folder; each piece is taken exactly when it exists, else (with
/// anyCase) the one entry that matches it without regard to case. Empty when a piece is
/// missing.
QString rtextWalk(const QString &folder, const QStringList &pieces, bool anyCase)
{
    QString path = folder;
    for (const QString &piece : pieces) {
        const QString exact = path.isEmpty() ? piece : path + QLatin1Char('/') + piece;
        if (rtextExists(exact)) {
            path = exact;
            continue;
        }
        // Without anyCase the first missing piece ends the walk, and the part of the path already
        // matched is thrown away.
        if (!anyCase)
            return QString();
        const QDir dir(path.isEmpty() ? QStringLiteral(".") : path);
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                  | QDir::NoDotAndDotDot);
        // Both sides are lowered before the comparison, so "Notes.TXT" matches "notes.txt". If a
        // folder holds "NOTES.txt" and "Notes.txt" and neither is the exact name, "NOTES.txt" wins
        // because "O" sorts before "o".
        const QString folded = piece.toLower();
        // Of several entries that differ only in case the first in code-point order is taken,
        // whatever order the folder lists them in.
        QString match;
        for (const QString &entry : entries) {
            if (entry.toLower() == folded && (match.isEmpty() || entry < match))
                match = entry;
        }
        if (match.isEmpty())
            return QString();
        // The choice is final for this level. If a later piece is missing below the folder taken
        // here, the walk fails without going back to try a sibling that differs only in case.
        path = path.isEmpty() ? match : path + QLatin1Char('/') + match;
    }
    return path;
}

/// The folder of the drawing's file, or empty.
QString rtextDrawingFolder(KtDbDatabase *db)
{
    if (!db)
        return QString();
    const wchar_t *drawing = db->originalFileName();
    // The original file name is preferred. The current file name is asked for only when the
    // original is null or empty, and it is used only if the call succeeds.
    if (!drawing || !*drawing) {
        const wchar_t *current = nullptr;
        if (db->getFilename(current) == Tavo::eOk)
            drawing = current;
    }
    if (!drawing || !*drawing)
        return QString();
    QString path = QString::fromWCharArray(drawing);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // "C:\jobs\plan.dwg" has its last slash at 7 and gives "C:/jobs"; "/plan.dwg" has it at 0 and
    // gives "/", which left(0) would turn into an empty string; a bare "plan.dwg" has none and
    // gives the empty result.
    return slash > 0 ? path.left(slash) : (slash == 0 ? QStringLiteral("/") : QString());
}

/// The host's answer for name, or empty.
QString rtextHostFind(const QString &name, KtDbDatabase *db)
{
    if (!s_pServices || name.isEmpty())
        return QString();
    std::vector<wchar_t> buffer(kRTextFindBuffer, L'\0');
    const std::wstring wide = name.toStdWString();
    if (s_pServices->findFile(buffer.data(), kRTextFindBuffer, wide.c_str(), db,
                              PvRxHostServices::kDefault)
        != Tavo::eOk)
        return QString();
    // fromWCharArray reads up to a NUL, so the last element is forced to one to keep the read
    // inside the buffer whatever the host wrote. That leaves at most 1023 characters for the path.
    buffer.back() = L'\0';
    return QString::fromWCharArray(buffer.data());
}

/// The whole regular file at path, at most kRTextMaxFileBytes; false for anything else.
bool rtextReadFile(const QString &path, std::string &bytes)
{
    // Not blocking: a FIFO must not hold the drawing up before it is turned away.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;

    struct stat info
    {};

    // The checks use the open descriptor instead of the path, so they concern the very file that
    // is then read, even if the name is given to another file in between. Folders, devices and
    // FIFOs are turned away here.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
              && info.st_size <= static_cast<off_t>(kRTextMaxFileBytes);
    // Clearing first keeps earlier content of the caller's string out of the result. After a false
    // return the string may hold part of the file, so callers must look at the result before using
    // it.
    bytes.clear();
    if (ok) {
        // The file may grow after fstat: one byte more than allowed tells it.
        std::vector<char> chunk(64 * 1024);
        for (;;) {
            // One read may return less than was asked for, so only a return of 0 means the end of
            // the file. A read interrupted by a signal is repeated, and any other error gives up
            // the whole file.
            const ssize_t got = ::read(fd, chunk.data(), chunk.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                ok = false;
                break;
            }
            if (got == 0)
                break;
            bytes.append(chunk.data(), static_cast<std::size_t>(got));
            // Testing after each chunk also bounds the memory used: the string never grows past
            // the limit by more than one chunk of 64 KiB.
            if (bytes.size() > static_cast<std::size_t>(kRTextMaxFileBytes)) {
                ok = false;
                break;
            }
        }
    }
    (void)::close(fd);
    return ok;
}
} // namespace

// The application name only reaches the CLASSES data of files; no reader depends on it.
KTDB_DEFINE_CLASS_WITH_CALLBACK(RText, KtDbEntity, L"RText", L"AcDbEntity", 23, 0, 0, makeRText,
                                L"RText", L"RText|MORVA|support@morva.invalid")

RText::RText() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base starts with a null implementation because the implementation is built from this
    // facade's address. No method that goes through rtextImpOf may run before this line.
    KtDbSystemInternals::setImpObject(this, ktdbNewImp<RTextImp>(this));
}

RText::RText(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

RText::~RText() = default;

KtGeVector3d RText::normal() const
{
    // The facade methods only forward. The checks for read and write access and the dropping of
    // stale layout are done in RTextImp, so a rule added here would not hold for code that works
    // on the implementation directly.
    return rtextImpOf(this)->normal();
}

void RText::setNormal(const KtGeVector3d &normal)
{
    rtextImpOf(this)->setNormal(normal);
}

KtGePoint3d RText::getPoint() const
{
    return rtextImpOf(this)->getPoint();
}

void RText::setPoint(const KtGePoint3d &point)
{
    rtextImpOf(this)->setPoint(point);
}

double RText::getRotAngle() const
{
    return rtextImpOf(this)->getRotAngle();
}

void RText::setRotAngle(double angle)
{
    rtextImpOf(this)->setRotAngle(angle);
}

double RText::getHeight() const
{
    return rtextImpOf(this)->getHeight();
}

void RText::setHeight(double height)
{
    rtextImpOf(this)->setHeight(height);
}

bool RText::isStringExpression() const
{
    return rtextImpOf(this)->isStringExpression();
}

void RText::setToExpression(bool expression)
{
    rtextImpOf(this)->setToExpression(expression);
}

bool RText::enabledMTextSequences() const
{
    return rtextImpOf(this)->enabledMTextSequences();
}

void RText::enableMTextSequences(bool enable)
{
    rtextImpOf(this)->enableMTextSequences(enable);
}

KtString RText::getStringContents() const
{
    return rtextImpOf(this)->getStringContents();
}

void RText::setStringContents(const KtString &contents)
{
    rtextImpOf(this)->setStringContents(contents);
}

KtDbObjectId RText::textStyleId() const
{
    return rtextImpOf(this)->textStyleId();
}

KtString RText::textStyleName() const
{
    return rtextImpOf(this)->textStyleName();
}

void RText::setTextStyle(const KtDbObjectId &id)
{
    rtextImpOf(this)->setTextStyle(id);
}

Tavo::ErrorStatus RText::setTextStyle(const KtString &name)
{
    return rtextImpOf(this)->setTextStyle(name);
}

bool RText::worldDraw(KtGiWorldDraw *worldDraw)
{
    return rtextImpOf(this)->worldDraw(worldDraw);
}

Tavo::ErrorStatus RText::dwgInFields(KtDbDwgFiler *filer)
{
    return rtextImpOf(this)->dwgInFields(filer);
}

Tavo::ErrorStatus RText::dwgOutFields(KtDbDwgFiler *filer) const
{
    return rtextImpOf(this)->dwgOutFields(filer);
}

Tavo::ErrorStatus RText::dxfInFields(KtDbDxfFiler *filer)
{
    return rtextImpOf(this)->dxfInFields(filer);
}

Tavo::ErrorStatus RText::dxfOutFields(KtDbDxfFiler *filer) const
{
    return rtextImpOf(this)->dxfOutFields(filer);
}

Tavo::ErrorStatus RText::transformBy(const KtGeMatrix3d &xform)
{
    return rtextImpOf(this)->transformBy(xform);
}

Tavo::ErrorStatus RText::getTransformedCopy(const KtGeMatrix3d &xform, KtDbEntity *&copy) const
{
    return rtextImpOf(this)->getTransformedCopy(xform, copy);
}

// ---- The implementation ---------------------------------------------------------------------

KtDbTextObjBaseImp::KtDbTextObjBaseImp(RText *facade) : KtDbEntityImp(facade) {}

RTextImp::RTextImp(RText *facade) : KtDbTextObjBaseImp(facade) {}

RTextImp::~RTextImp() = default;

// Forgets the laid out text. An empty m_fragments is the signal for makeFragments to load the file
// and lay it out again, so a method that changes anything the layout depends on must call this.
// While fragments remain, the file is not read again, and a change to it on disk does not show
// until something drops them.
void RTextImp::dropFragments() const
{
    m_fragments = PvVector<KtMTextFragmentData>();
}

KtGeVector3d RTextImp::normal() const
{
    assertReadEnabled();
    return m_normal;
}

void RTextImp::setNormal(const KtGeVector3d &normal)
{
    (void)assertWriteEnabled(true, true);
    // The vector is stored as given, without being brought to unit length. rendererData does that
    // when it prepares the text for drawing.
    m_normal = normal;
    dropFragments();
}

KtGePoint3d RTextImp::getPoint() const
{
    assertReadEnabled();
    return m_point;
}

void RTextImp::setPoint(const KtGePoint3d &point)
{
    (void)assertWriteEnabled(true, true);
    m_point = point;
    dropFragments();
}

double RTextImp::getRotAngle() const
{
    assertReadEnabled();
    return m_rotation;
}

void RTextImp::setRotAngle(double angle)
{
    (void)assertWriteEnabled(true, true);
    m_rotation = angle;
    dropFragments();
}

double RTextImp::getHeight() const
{
    assertReadEnabled();
    return m_height;
}

void RTextImp::setHeight(double height)
{
    (void)assertWriteEnabled(true, true);
    m_height = height;
    dropFragments();
}

bool RTextImp::isStringExpression() const
{
    assertReadEnabled();
    return (m_flags & kRTextExpression) != 0;
}

void RTextImp::setToExpression(bool expression)
{
    (void)assertWriteEnabled(true, true);
    // Only the one bit changes; other bits of the word are kept and filed again unchanged. The
    // cast is needed because the bit operators work on int, where the complement of the flag has
    // its high bits set.
    m_flags = static_cast<std::uint16_t>(expression ? (m_flags | kRTextExpression)
                                                    : (m_flags & ~kRTextExpression));
    dropFragments();
}

bool RTextImp::enabledMTextSequences() const
{
    assertReadEnabled();
    return (m_flags & kRTextMTextSequences) != 0;
}

void RTextImp::enableMTextSequences(bool enable)
{
    (void)assertWriteEnabled(true, true);
    // This bit decides how the contents are laid out and not only how they are drawn, so fragments
    // made under the other setting cannot be reused.
    m_flags = static_cast<std::uint16_t>(enable ? (m_flags | kRTextMTextSequences)
                                                : (m_flags & ~kRTextMTextSequences));
    dropFragments();
}

KtString RTextImp::getStringContents() const
{
    assertReadEnabled();
    return m_contents;
}

void RTextImp::setStringContents(const KtString &contents)
{
    (void)assertWriteEnabled(true, true);
    m_contents = contents;
    dropFragments();
}

KtString RTextImp::textStyleName() const
{
    assertReadEnabled();
    wchar_t *name = nullptr;
    KtString result;
    if (KtDbTextObjBaseImp::textStyleName(name) == Tavo::eOk && name)
        result = name;
    // The name comes back in a buffer that this method has to release. It is copied into result
    // first, and the release does not depend on the status, so a buffer handed out along with an
    // error is freed too.
    if (name) {
        void *buffer = name;
        ktutDelBuffer(buffer);
    }
    return result;
}

void RTextImp::setTextStyle(const KtDbObjectId &id)
{
    (void)assertWriteEnabled(true, true);
    (void)KtDbTextObjBaseImp::setTextStyle(id);
    dropFragments();
}

Tavo::ErrorStatus RTextImp::setTextStyle(const KtString &name)
{
    (void)assertWriteEnabled(true, true);
    // The layout is dropped before the name is tried, so a name that cannot be set costs at most
    // one new layout and leaves no stale fragments.
    dropFragments();
    return KtDbTextObjBaseImp::setTextStyle(name.kwszPtr());
}

// ---- The text to show -----------------------------------------------------------------------

KtString RTextImp::resolveFile(const KtString &name, KtDbDatabase *db)
{
    // A relative name is tried in four steps: exactly in the drawing's folder, through the host's
    // search, in the drawing's folder without regard to case, and last with the host finding only
    // the first folder. An absolute name skips the host. The first hit wins, and an empty result
    // means that nothing was found.
    const QString text = rtextQString(name);
    const QStringList pieces = rtextPathPieces(text);
    if (pieces.isEmpty())
        return KtString();
    // Only a leading separator makes a name absolute. "C:\notes\a.txt" therefore counts as
    // relative, with "C:" as its first piece, and the host is asked for it as "C:/notes/a.txt".
    const bool absolute = text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('\\'));
    const QString joined = pieces.join(QLatin1Char('/'));
    const QString folder = absolute ? QStringLiteral("") : rtextDrawingFolder(db);
    const QString root = absolute ? QStringLiteral("/") : folder;

    // Exact names first, wherever they are looked for; case is ignored only after that.
    if (absolute || !folder.isEmpty()) {
        const QString found =
                rtextWalk(root == QLatin1String("/") ? QString() : root, pieces, false);
        if (!found.isEmpty())
            return rtextKtString(absolute && !found.startsWith(QLatin1Char('/'))
                                         ? QLatin1Char('/') + found
                                         : found);
    }
    if (!absolute) {
        // The host gets the name joined with "/", so "notes\a.txt" is searched for as
        // "notes/a.txt" whichever separator the drawing used.
        const QString hosted = rtextHostFind(joined, db);
        if (!hosted.isEmpty())
            return rtextKtString(hosted);
    }
    if (absolute || !folder.isEmpty()) {
        QString found;
        if (absolute) {
            found = rtextWalk(QStringLiteral("/"), pieces, true);
        } else {
            found = rtextWalk(folder, pieces, true);
        }
        if (!found.isEmpty())
            return rtextKtString(found);
    }
    // With a single piece the host has already been asked for exactly this name, so a second
    // question could add nothing. For "Notes\a.txt" the host is asked for "Notes", and "a.txt" is
    // then looked for below the folder it returns.
    if (!absolute && pieces.size() > 1) {
        // The host's search path may hold the folder under another case: find the first
        // folder there and walk the rest.
        const QString hostedFolder = rtextHostFind(pieces.first(), db);
        if (!hostedFolder.isEmpty()) {
            const QString found = rtextWalk(hostedFolder, pieces.mid(1), true);
            if (!found.isEmpty())
                return rtextKtString(found);
        }
    }
    return KtString();
}

KtString RTextImp::loadString() const
{
    if (m_flags & kRTextExpression)
        return KtString();
    const KtString path = resolveFile(m_contents, database());
    std::string bytes;
    // A name that resolves to nothing, a file that cannot be read and one over the size limit all
    // end in the same message, which is laid out and drawn in place of the contents. An empty file
    // is no error and gives empty text.
    if (path.isEmpty() || !rtextReadFile(rtextQString(path), bytes))
        return KtString(kRTextFileOpenError);
    // Narrow text reaches the code-page layer; it ends at a NUL byte of the file.
    KtString text;
    text.assign(bytes.c_str());
    return text;
}

// ---- Layout and drawing ---------------------------------------------------------------------

void RTextImp::rendererData(KtMTextRendererData &data, const KtString &contents) const
{
    data.m_attachment = 1;
    data.m_lineSpacingStyle = 1;
    data.m_lineSpacingFactor = 1.0;
    // The reading direction starts from a vector perpendicular to the normal and is turned about
    // the normal, so the rotation is measured within the text's own plane.
    data.m_direction = m_normal.perpVector().rotateBy(m_rotation, m_normal);
    data.m_location = m_point;
    // A vector too short to have a direction is not normalized; data then keeps the normal it was
    // constructed with.
    if (m_normal.length() > KtGeContext::gTol.vectorTol())
        data.m_normal = m_normal.normal();
    if (std::fabs(m_height) > 1e-10) {
        data.m_textHeight = m_height;
    } else {
        // A height of practically zero means that the text takes its size from the style. If the
        // style record cannot be opened, the height becomes 0.0.
        KtDbObjectPointer<KtDbTextStyleTableRecord> style(textStyleId(), KtDb::kForRead);
        data.m_textHeight = style.openStatus() == Tavo::eOk ? style->priorSize() : 0.0;
    }
    data.m_contents = contents;
}

void RTextImp::makeFragments(KtGiWorldDraw *worldDraw) const
{
    // Layout is done once and kept. A text that yields no fragments has nothing to keep, so it is
    // loaded and laid out again on each call.
    if (!m_fragments.isEmpty() || !worldDraw)
        return;
    KtMTextRendererData data;
    rendererData(data, loadString());
    // The layout engine lives with multiline text: a text of no database lends it.
    KtDbMText engine;
    const auto *imp = static_cast<const KtDbMTextImp *>(KtDbSystemInternals::getImpObject(&engine));
    // The fourth argument is the reverse of the flag: it is true when MText sequences are off. The
    // final false asks for a layout that fills m_fragments, while worldDraw passes true to draw
    // the fragments already there.
    imp->drawMText(worldDraw, data, textStyleId(), (m_flags & kRTextMTextSequences) == 0,
                   &m_fragments, false);
    // The size is copied out because data ends with this call, and worldDraw needs it for the
    // extents even when the layout itself was done in an earlier draw.
    m_laidOutHeight = data.m_extentsHeight;
    m_laidOutWidth = data.m_extentsWidth;
}

bool RTextImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    if (!worldDraw)
        return true;
    const int regen = static_cast<int>(worldDraw->regenType());
    makeFragments(worldDraw);
    KtMTextRendererData data;
    // The contents stay empty on purpose: the drawing pass works from m_fragments, so the file
    // need not be read a second time.
    rendererData(data, KtString());
    if (regen == kRTextExtentsRegen) {
        const KtGeVector3d d = data.m_direction;
        // This vector points down the text, because the insertion point is its upper left corner.
        // With direction (1,0,0) and normal (0,0,1) it is (0,-1,0), so a text at (10,10,0) that is
        // 6 wide and 2 high covers (10,8,0) to (16,10,0).
        const KtGeVector3d e = d.crossProduct(data.m_normal);
        const KtGePoint3d corners[4] = {m_point, m_point + m_laidOutWidth * d,
                                        m_point + m_laidOutHeight * e,
                                        m_point + m_laidOutWidth * d + m_laidOutHeight * e};
        KtGePoint3d box[2] = {corners[0], corners[0]};
        // For rotated or tilted text no fixed corner is the smallest or largest, so the box grows
        // over all four, axis by axis.
        for (const KtGePoint3d &c : corners) {
            box[0].set(std::min(box[0].x, c.x), std::min(box[0].y, c.y), std::min(box[0].z, c.z));
            box[1].set(std::max(box[1].x, c.x), std::max(box[1].y, c.y), std::max(box[1].z, c.z));
        }
        worldDraw->geometry().setExtents(box);
        return true;
    }
    if (m_fragments.isEmpty())
        return true;
    KtDbMText engine;
    const auto *imp = static_cast<const KtDbMTextImp *>(KtDbSystemInternals::getImpObject(&engine));
    imp->drawMText(worldDraw, data, textStyleId(), (m_flags & kRTextMTextSequences) == 0,
                   &m_fragments, true);
    return true;
}

// ---- Editing and listing --------------------------------------------------------------------

Tavo::ErrorStatus RTextImp::transformBy(const KtGeMatrix3d &xform)
{
    const Tavo::ErrorStatus status = assertWriteEnabled(true, true);
    if (status != Tavo::eOk)
        return status;
    dropFragments();
    const KtGeVector3d normal = xform * m_normal;
    // A matrix that flattens the normal to nothing leaves the old one in place, so m_normal never
    // becomes a zero vector here.
    if (normal.length() > KtGeContext::gTol.vectorTol())
        m_normal = normal.normal();
    m_point = xform * m_point;
    m_height *= xform.scale();
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

Tavo::ErrorStatus RTextImp::getTransformedCopy(const KtGeMatrix3d &xform, KtDbEntity *&copy) const
{
    // The entity has one height for both directions, so it cannot show different scales along
    // different axes. Such a matrix is refused before a copy is made.
    if (!xform.isUniScaledOrtho(KtGeContext::gTol))
        return Tavo::eCannotScaleNonUniformly;
    return KtDbEntityImp::getTransformedCopy(xform, copy);
}

void RTextImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    list_printfStr(textStyleName().kwszPtr(), 11321);
    list_printfPoint3d(m_point, 11323);
    list_printfReal(m_height, 11324);
    list_printfAngle(m_rotation, 11326);
    list_printfStr(m_contents.kwszPtr(), 11325);
}

Tavo::ErrorStatus RTextImp::decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                             KtDbObjectId &replaceId, bool &exchangeXData)
{
    const Tavo::ErrorStatus es =
            KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;
    // Versions above AC1014 store the entity as it is. For AC1014 and older it is replaced by a
    // block of its pieces, which is done only after the base class has succeeded.
    if (static_cast<int>(version) > static_cast<int>(KtDb::kDwgAC1014))
        return Tavo::eOk;
    RText *text = RText::cast(facade());
    if (!text)
        return es;
    // Handed over, the entity is the database's until the file is written: it then takes its
    // id back from the block reference of its pieces.
    (void)KtDbEntityImp::BreakToBlock(text, version, true);
    return es;
}

// ---- Filing ---------------------------------------------------------------------------------

Tavo::ErrorStatus RTextImp::dwgInFields(KtDbDwgFiler *filer)
{
    // A new object skips the write check; one that already exists passes it before its fields are
    // overwritten.
    if (!isNewObject())
        (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    dropFragments();
    (void)filer->readPoint3d(&m_point);
    (void)filer->readVector3d(&m_normal);
    (void)filer->readDouble(&m_rotation);
    (void)filer->readDouble(&m_height);
    // The flags are filed as a signed 16-bit number and cast back to unsigned, so the top bit
    // survives: 0x8000 is written as -32768 and becomes 0x8000 again.
    short flags = 0;
    (void)filer->readInt16(&flags);
    m_flags = static_cast<std::uint16_t>(flags);
    (void)filer->readString(m_contents);
    // The style is set through the base class because this class's own setTextStyle would make the
    // write check that a new object skips above.
    KtDbHardPointerId style;
    (void)filer->readHardPointerId(&style);
    (void)KtDbTextObjBaseImp::setTextStyle(KtDbObjectId(style));
    return Tavo::eOk;
}

Tavo::ErrorStatus RTextImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // The base class data comes first, then point, normal, rotation, height, flags, contents and
    // style. The fields carry no tags, so dwgInFields must read them in just this order with the
    // same types.
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(m_point);
    (void)filer->writeVector3d(m_normal);
    (void)filer->writeDouble(m_rotation);
    (void)filer->writeDouble(m_height);
    (void)filer->writeInt16(static_cast<short>(m_flags));
    (void)filer->writeString(m_contents);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_textStyleId));
    return Tavo::eOk;
}

Tavo::ErrorStatus RTextImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, RText::desc()->name());
    (void)filer->writePoint3d(10, m_point);
    // A normal along the Z axis is left out as the default, and dxfInFields then leaves m_normal
    // as it was. Bag filers and filers that ask for default values get it regardless.
    if (filer->filerType() == KtDb::kBagFiler
        || !m_normal.isEqualTo(KtGeVector3d::kZAxis, KtGeContext::gTol)
        || filer->includesDefaultValues())
        (void)filer->writeVector3d(210, m_normal);
    (void)filer->writeDouble(50, m_rotation);
    (void)filer->writeDouble(40, m_height);
    (void)filer->writeString(7, textStyleName());
    (void)filer->writeInt16(70, static_cast<short>(m_flags));
    // 249 characters still go out as a single group 1, while 250 or more take the loop below.
    if (m_contents.length() < kRTextDxfPiece) {
        (void)filer->writeString(1, m_contents);
    } else {
        // The filer's database comes before the entity's own, since the text is broken up for the
        // file being written. If there is neither, the system's code page is used.
        const code_page_id codePage =
                rtextCodePage(filer->database() ? filer->database() : database());
        KtTextIterator pieces(m_contents.kwszPtr(), m_contents.length(), false, codePage, nullptr,
                              nullptr);
        KtString piece;
        // breakSafely returns the group code under which the piece is to be written, and 0 once
        // the text is used up. The reader expects group 3 for the earlier pieces and group 1 for
        // the last, so 600 characters broken at the full length go out as 250, 250 and 100 under
        // 3, 3 and 1.
        for (int code = pieces.breakSafely(kRTextDxfPiece, piece); code != 0;
             code = pieces.breakSafely(kRTextDxfPiece, piece))
            (void)filer->writeString(static_cast<short>(code), piece);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus RTextImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Data without this class's subclass marker is accepted, and the fields keep their present
    // values.
    if (!filer->atSubclassData(RText::desc()->name()))
        return Tavo::eOk;
    KtDbFilerController *controller = filer->controller();
    KtDbAuditInfo *audit = controller ? controller->getAuditInfo() : nullptr;
    KtDbDatabase *db = filer->database() ? filer->database() : database();
    // Long contents come as group 3 pieces before the closing group 1.
    KtString pieces;
    // Tells whether pieces are still waiting for their group 1. Without it, data holding neither
    // group would replace m_contents with an empty string after the loop.
    bool piecesRead = false;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 1:
            // Groups 3 "abc", 3 "def" and 1 "gh" give "abcdefgh"; with no group 3 before it, group
            // 1 is the whole text. The pieces are cleared afterwards so that a further group 1
            // replaces the contents instead of adding to them.
            m_contents = pieces;
            m_contents.append(rb.resval.rstring ? rb.resval.rstring : L"");
            pieces = KtString();
            piecesRead = false;
            break;
        case 3:
            pieces.append(rb.resval.rstring ? rb.resval.rstring : L"");
            piecesRead = true;
            break;
        case 7:
            (void)setTextStyleWithCheck(KtString(rb.resval.rstring ? rb.resval.rstring : L""), db,
                                        audit);
            break;
        case 10:
            m_point.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 40:
            m_height = rb.resval.rreal;
            break;
        case 50:
            m_rotation = rb.resval.rreal;
            break;
        case 70:
            m_flags = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 210:
            // A normal from a file goes through checkNormal before it is stored, a step that
            // setNormal does not have. The audit pointer may be null, when the filer has no
            // controller.
            m_normal = checkNormal(
                    KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]),
                    audit, objectId());
            break;
        default:
            break;
        }
    }
    // Pieces without their closing group 1 are kept rather than lost.
    if (piecesRead)
        m_contents = pieces;
    // What was drawn before shows the old data.
    dropFragments();
    return Tavo::eOk;
}
