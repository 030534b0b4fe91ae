// Field filing: the DWG and DXF records of a field with its cached value and named data, and
// the file variables a loaded drawing shows from its own file.

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbFilerController.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDwgFileHandle.h"
#include "KtFdFieldEngine.h"
#include "KtStringImp.h"
#include "KtTextIterator.h"
#include "KtValue.h"
#include "PvFileSystem.h"
#include "PvStreamBuf.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <cwchar>

namespace {

constexpr const wchar_t *kFieldFilingMarker = L"AcDbField";
constexpr const wchar_t *kFieldFilingValueKey = L"ACFD_FIELD_VALUE";
constexpr const wchar_t *kFieldFilingVariableKey = L"Variable";
// A code longer than this goes to DXF in pieces.
constexpr int kFieldFilingLongestSingle = 249;
constexpr int kFieldFilingPiece = 250;
// Lists of a damaged count get room in steps, never all at once.
constexpr int kFieldFilingReadStep = 256;

// The generation of the filer; the newest when it cannot tell.
int fieldFilingVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

int fieldFilingVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// Whether count more ids can follow in what is left of the record.
bool fieldFilingIdsFit(KtDbDwgFiler *filer, int count)
{
    return count >= 0 && KtDbDwgFilerUtil::idsMayFollow(filer, count);
}

// Whether count data pairs can follow: each takes at least three values (a key and a value's
// type and payload, or its flags, type and unit type).
bool fieldFilingPairsFit(KtDbDwgFiler *filer, int count)
{
    if (count < 0)
        return false;
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    return left < 0 || 3LL * count <= left;
}

// Room for the next id of a list whose count came from a file.
void fieldFilingMakeRoom(KtDbFieldImp::IdArray &ids, int expected)
{
    if (ids.length() == ids.physicalLength())
        ids.setPhysicalLength(
                ids.length()
                + std::max(1, std::min(expected - ids.length(), kFieldFilingReadStep)));
}

KtDbObjectId fieldFilingIdOf(const resbuf &rb)
{
    KtDbObjectId id;
    if (rb.resval.rlname[0] != 0)
        (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}

code_page_id fieldFilingCodePage(const KtDbDatabase *db)
{
    if (const KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr) {
        if (imp->drawingCodePage() != CPID_UNDEFINED)
            return imp->drawingCodePage();
    }
    return KtStringImp::systemCodePage();
}

// Whether text is the ASCII name written in any case. The names are plain ASCII, so folding the
// letters A-Z is the whole case mapping they need; any other character must match exactly.
bool fieldFilingSameName(const wchar_t *text, const wchar_t *name)
{
    if (!text)
        return false;
    auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; };
    for (; *text && *name; ++text, ++name) {
        if (fold(*text) != fold(*name))
            return false;
    }
    return *text == 0 && *name == 0;
}

// The date picture of a field's format ("M/d/yyyy", "dddd, MMMM d, yyyy h:mm tt" and the
// like) applied to a time in UTC: d, M, y, h, H, m, s and t runs are replaced, text in single
// quotes and every other character is kept as written.
KtString fieldFilingDatePicture(std::time_t when, const wchar_t *picture)
{
    static const wchar_t *const kDays[] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                           L"Thursday", L"Friday", L"Saturday"};
    static const wchar_t *const kMonths[] = {L"January",   L"February", L"March",    L"April",
                                             L"May",       L"June",     L"July",     L"August",
                                             L"September", L"October",  L"November", L"December"};
    std::tm parts{};
    if (!gmtime_r(&when, &parts))
        return KtString();
    KtString out;
    auto number = [&out](int value, int digits) {
        KtString text;
        text.format(digits == 2 ? L"%02d" : L"%d", value);
        out.append(text);
    };
    // count 0: the whole name.
    auto firstLetters = [&out](const wchar_t *name, int count) {
        for (int i = 0; name[i] && (count == 0 || i < count); ++i)
            out.append(name[i]);
    };
    for (const wchar_t *at = picture; at && *at;) {
        const wchar_t c = *at;
        if (c == L'\'') {
            for (++at; *at && *at != L'\''; ++at)
                out.append(*at);
            if (*at)
                ++at;
            continue;
        }
        int run = 1;
        while (at[run] == c)
            ++run;
        const int hour12 = parts.tm_hour % 12 == 0 ? 12 : parts.tm_hour % 12;
        switch (c) {
        case L'd':
            if (run <= 2)
                number(parts.tm_mday, run);
            else
                firstLetters(kDays[parts.tm_wday], run == 3 ? 3 : 0);
            break;
        case L'M':
            if (run <= 2)
                number(parts.tm_mon + 1, run);
            else
                firstLetters(kMonths[parts.tm_mon], run == 3 ? 3 : 0);
            break;
        case L'y':
            if (run <= 2)
                number((parts.tm_year + 1900) % 100, 2);
            else
                number(parts.tm_year + 1900, 1);
            break;
        case L'h':
            number(hour12, std::min(run, 2));
            break;
        case L'H':
            number(parts.tm_hour, std::min(run, 2));
            break;
        case L'm':
            number(parts.tm_min, std::min(run, 2));
            break;
        case L's':
            number(parts.tm_sec, std::min(run, 2));
            break;
        case L't':
            firstLetters(parts.tm_hour < 12 ? L"AM" : L"PM", run == 1 ? 1 : 2);
            break;
        default:
            for (int i = 0; i < run; ++i)
                out.append(c);
            break;
        }
        at += run;
    }
    return out;
}

// The value text of a field that shows a variable of the drawing file itself, from the file it
// was read from. A time or size the file system cannot tell keeps the text stored with the field.
void fieldFilingFileVariable(KtDbFieldImp &field, KtDbDwgFiler *filer)
{
    const KtDbFieldImp::FieldValuePair *variable = field.findData(kFieldFilingVariableKey);
    if (!variable || variable->m_value.dataType() != KtValue::kString)
        return;
    const wchar_t *name = nullptr;
    if (!variable->m_value.get(name) || !name)
        return;
    KtDbDatabase *db = field.database();
    if (!db && filer->controller())
        db = filer->controller()->database();
    if (!db)
        return;
    if (fieldFilingSameName(name, L"Filesize")) {
        const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
        const KtDwgFileHandle *file = imp ? imp->getFileHandl() : nullptr;
        PvStreamBuf *stream = file ? file->fileStream() : nullptr;
        if (!stream)
            return;
        field.m_valueText.format(L"%.2f", static_cast<double>(stream->length()) / 1024.0);
        return;
    }
    if (!fieldFilingSameName(name, L"CreateDate") && !fieldFilingSameName(name, L"SaveDate"))
        return;
    const wchar_t *fileName = nullptr;
    if (db->getFilename(fileName) != Tavo::eOk || !fileName || !*fileName)
        return;
    const std::time_t when = PvFileSystem::getModificationTime(fileName);
    if (when == 0)
        return;
    KtFdFieldValue date;
    (void)date.set(static_cast<long>(when));
    if (field.m_format.isEmpty())
        field.initFormatString();
    const wchar_t *format = field.m_format.kwszPtr();
    KtString text = date.format(format);
    // The value formats no date of its own: a date picture is applied here, and a format of
    // another kind keeps the stored text rather than show nothing.
    if (text.isEmpty() && !std::wcschr(format ? format : L"", L'%'))
        text = fieldFilingDatePicture(when, format && *format ? format : L"M/d/yyyy");
    if (!text.isEmpty())
        field.m_valueText = text;
}

} // namespace

// ---- DWG -------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbFieldImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = fieldFilingVersion(filer);
    (void)filer->writeString(m_evaluatorId);
    (void)filer->writeString(m_fieldCode);
    (void)filer->writeInt32(m_childFields.length());
    for (int i = 0; i < m_childFields.length(); ++i)
        (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(m_childFields[i]));
    (void)filer->writeInt32(m_codeObjects.length());
    for (int i = 0; i < m_codeObjects.length(); ++i)
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_codeObjects[i]));
    if (version <= KtDb::kDwgAC1018)
        (void)filer->writeString(m_format);
    (void)filer->writeInt32(m_evaluationOption);
    (void)filer->writeInt32(m_filingOption);
    (void)filer->writeInt32(m_state);
    (void)filer->writeInt32(m_evaluationStatus);
    (void)filer->writeInt32(m_errorCode);
    (void)filer->writeString(m_errorMessage);
    (void)m_value.dwgOutFields(filer);
    (void)filer->writeString(m_valueText);
    (void)filer->writeInt32(m_valueText.length());
    (void)filer->writeInt32(m_data.length());
    for (int i = 0; i < m_data.length(); ++i) {
        (void)filer->writeString(m_data[i].m_key);
        (void)m_data[i].m_value.dwgOutFields(filer);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFieldImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = fieldFilingVersion(filer);
    (void)filer->readString(m_evaluatorId);
    (void)filer->readString(m_fieldCode);

    // Counts come from the record: each must fit in what is left of it, none below zero.
    int count = 0;
    (void)filer->readInt32(&count);
    m_childFields.removeAll();
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (!fieldFilingIdsFit(filer, count))
        return Tavo::eDwgObjectImproperlyRead;
    // A copy leaves out the children that had no id; a file keeps every place.
    const bool copying = filer->filerType() == KtDb::kCopyFiler;
    for (int i = 0; i < count; ++i) {
        KtDbHardOwnershipId id;
        if (filer->readHardOwnershipId(&id) != Tavo::eOk)
            return filer->filerStatus();
        if (copying && id.isNull())
            continue;
        fieldFilingMakeRoom(m_childFields, count);
        m_childFields.append(id);
    }

    (void)filer->readInt32(&count);
    m_codeObjects.removeAll();
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (!fieldFilingIdsFit(filer, count))
        return Tavo::eDwgObjectImproperlyRead;
    for (int i = 0; i < count; ++i) {
        KtDbSoftPointerId id;
        if (filer->readSoftPointerId(&id) != Tavo::eOk)
            return filer->filerStatus();
        fieldFilingMakeRoom(m_codeObjects, count);
        m_codeObjects.append(id);
    }

    KtString format;
    if (version <= KtDb::kDwgAC1018)
        (void)filer->readString(format);
    (void)filer->readInt32(&m_evaluationOption);
    (void)filer->readInt32(&m_filingOption);
    (void)filer->readInt32(&m_state);
    (void)filer->readInt32(&m_evaluationStatus);
    (void)filer->readInt32(&m_errorCode);
    (void)filer->readString(m_errorMessage);
    (void)m_value.dwgInFields(filer);
    (void)filer->readString(m_valueText);
    int textLength = 0;
    (void)filer->readInt32(&textLength);
    if (version <= KtDb::kDwgAC1018) {
        m_format = format;
        if (!format.isEmpty())
            m_value.setFormat(format.kwszPtr());
    }

    m_data.removeAll();
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (!fieldFilingPairsFit(filer, count))
        return Tavo::eDwgObjectImproperlyRead;
    for (int i = 0; i < count; ++i) {
        FieldValuePair pair;
        (void)filer->readString(pair.m_key);
        (void)pair.m_value.dwgInFields(filer);
        if (filer->filerStatus() != Tavo::eOk)
            return filer->filerStatus();
        if (m_data.length() == m_data.physicalLength())
            m_data.setPhysicalLength(m_data.length()
                                     + std::max(1, std::min(count - i, kFieldFilingReadStep)));
        m_data.append(pair);
    }

    if (filer->filerStatus() == Tavo::eOk)
        fieldFilingFileVariable(*this, filer);
    return filer->filerStatus();
}

// ---- DXF -------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbFieldImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return filer->filerStatus();
    const int version = fieldFilingVersion(filer);
    (void)filer->writeString(100, kFieldFilingMarker);
    (void)filer->writeString(1, m_evaluatorId);
    if (m_fieldCode.length() <= kFieldFilingLongestSingle) {
        (void)filer->writeString(2, m_fieldCode);
    } else {
        // Each piece ends at the first character boundary at or after its length, so that no
        // escape of the text is cut; every piece but the last is group 3, the last group 2.
        KtTextIterator pieces(m_fieldCode.kwszPtr(), m_fieldCode.length(), false,
                              fieldFilingCodePage(filer->database()), nullptr, nullptr);
        KtString piece;
        KtString last;
        bool first = true;
        while (pieces.breakSafely(kFieldFilingPiece, piece) != 0 && !piece.isEmpty()) {
            if (!first)
                (void)filer->writeString(3, last);
            last = piece;
            first = false;
        }
        (void)filer->writeString(2, last);
    }
    if (version <= KtDb::kDwgAC1018 && !m_format.isEmpty())
        (void)filer->writeString(4, m_format);
    (void)filer->writeInt32(90, m_childFields.length());
    for (int i = 0; i < m_childFields.length(); ++i)
        (void)filer->writeObjectId(360, m_childFields[i]);
    (void)filer->writeInt32(97, m_codeObjects.length());
    for (int i = 0; i < m_codeObjects.length(); ++i)
        (void)filer->writeObjectId(331, m_codeObjects[i]);
    (void)filer->writeInt32(91, m_evaluationOption);
    (void)filer->writeInt32(92, m_filingOption);
    (void)filer->writeInt32(94, m_state);
    (void)filer->writeInt32(95, m_evaluationStatus);
    (void)filer->writeInt32(96, m_errorCode);
    (void)filer->writeString(300, m_errorMessage);
    (void)filer->writeInt32(93, m_data.length());
    for (int i = 0; i < m_data.length(); ++i) {
        (void)filer->writeString(6, m_data[i].m_key);
        (void)m_data[i].m_value.dxfOutFields(filer);
    }
    (void)filer->writeString(7, kFieldFilingValueKey);
    (void)m_value.dxfOutFields(filer);
    (void)filer->writeString(301, m_valueText);
    (void)filer->writeInt32(98, m_valueText.length());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFieldImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kFieldFilingMarker))
        return Tavo::eOk;
    m_childFields.removeAll();
    m_codeObjects.removeAll();
    m_data.removeAll();
    KtString code;
    bool codeRead = false;
    // Children beyond the count of group 90, or before it, are not the field's.
    int childrenExpected = 0;
    bool childCountRead = false;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // Only the text groups hold a text; the others are never read as one.
        auto textOf = [&rb]() { return rb.resval.rstring ? rb.resval.rstring : L""; };
        switch (rb.restype) {
        case 1:
            m_evaluatorId = textOf();
            break;
        case 2:
        case 3:
            code.append(textOf());
            codeRead = true;
            break;
        case 4:
            m_format = textOf();
            break;
        case 6: {
            // The key is kept with its value, so the named data reach the next DWG save.
            FieldValuePair pair;
            pair.m_key = textOf();
            (void)pair.m_value.dxfInFields(filer);
            int at = -1;
            for (int i = 0; i < m_data.length() && at < 0; ++i) {
                if (std::wcscmp(m_data[i].m_key.kwszPtr(), pair.m_key.kwszPtr()) == 0)
                    at = i;
            }
            if (at >= 0)
                (void)m_data[at].m_value.set(pair.m_value);
            else
                m_data.append(pair);
            break;
        }
        case 7:
            (void)m_value.dxfInFields(filer);
            break;
        case 90:
            childrenExpected = std::max(0, rb.resval.rlong);
            childCountRead = true;
            m_childFields.setPhysicalLength(m_childFields.length()
                                            + std::min(childrenExpected, kFieldFilingReadStep));
            break;
        case 360:
            if (childCountRead && m_childFields.length() < childrenExpected)
                m_childFields.append(fieldFilingIdOf(rb));
            break;
        case 97:
            m_codeObjects.setPhysicalLength(
                    m_codeObjects.length()
                    + std::min(std::max(0, rb.resval.rlong), kFieldFilingReadStep));
            break;
        case 331:
            m_codeObjects.append(fieldFilingIdOf(rb));
            break;
        case 91:
            m_evaluationOption = rb.resval.rlong;
            break;
        case 92:
            m_filingOption = rb.resval.rlong;
            break;
        case 94:
            m_state = rb.resval.rlong;
            break;
        case 95:
            m_evaluationStatus = rb.resval.rlong;
            break;
        case 96:
            m_errorCode = rb.resval.rlong;
            break;
        case 300:
            m_errorMessage = textOf();
            break;
        case 301:
            m_valueText = textOf();
            break;
        default:
            break;
        }
    }
    if (codeRead)
        m_fieldCode = code;
    return Tavo::eOk;
}
