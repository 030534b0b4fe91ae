// Linetypes from a linetype definition file: the loader and the parser of one definition.

#include "KtDbDatabase.h"
#include "KtDbFilesUtil.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbLinetypeTableRecordImp.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeVector2d.h"
#include "KtRxModuleGlobal.h"
#include "KtStringBuf.h"
#include "KtWildcardExpr.h"
#include "PvFileSystem.h"
#include "PvRealText.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLinetypeDescriptionMax = 47;
constexpr int kLinetypeStartDashes = 12;
constexpr double kLinetypeDegree = 3.14159265358979323846 / 180.0;

/// A cursor over the comma-separated fields of one definition.
class LinetypeFieldCutter
{
public:
    explicit LinetypeFieldCutter(std::wstring text) : m_text(std::move(text)) {}

    /// The next field; true when it was the last one.
    bool next(std::wstring &field)
    {
        const std::size_t comma = m_text.find(L',', m_at);
        if (comma != std::wstring::npos) {
            field = m_text.substr(m_at, comma - m_at);
            m_at = comma + 1;
            return false;
        }
        field = m_at < m_text.size() ? m_text.substr(m_at) : std::wstring();
        m_at = m_text.size();
        return true;
    }

private:
    std::wstring m_text;
    std::size_t m_at = 0;
};

/// One dash element with what a complex element attached to it.
struct LinetypeElement
{
    double length = 0.0;
    bool complex = false;
    bool shape = false;
    int shapeNumber = 0;
    std::wstring text;
    KtDbObjectId style;
    KtGeVector2d offset;
    bool absoluteRotation = false;
    bool upright = false;
    double rotation = 0.0;
    double scale = 1.0;
};

bool linetypeEndsElement(std::wstring &field)
{
    if (field.empty() || field.back() != L']')
        return false;
    field.pop_back();
    return true;
}

/// The first text style (table order, erased ones skipped) whose font file is file, any case.
KtDbObjectId linetypeShapeStyle(KtDbSymbolTable *styles, const std::wstring &file)
{
    KtDbSymbolTableIterator *it = nullptr;
    KtDbObjectId found;
    if (styles->newIterator(it, true, true) != Tavo::eOk || !it)
        return found;
    for (; !it->done() && found.isNull(); it->step()) {
        KtDbSymbolTableRecord *record = nullptr;
        if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
            continue;
        if (auto *style = KtDbTextStyleTableRecord::cast(record)) {
            const wchar_t *name = nullptr;
            if (style->fileName(name) == Tavo::eOk && name && wcscasecmp(name, file.c_str()) == 0)
                found = record->objectId();
        }
        (void)record->close();
    }
    delete it;
    return found;
}

/// Reads the keys of a complex element up to the one closing it; false when the element is
/// malformed.
bool linetypeReadKeys(LinetypeFieldCutter &cutter, LinetypeElement &element, bool &last)
{
    for (;;) {
        if (last)
            return false;
        std::wstring field;
        last = cutter.next(field);
        const bool closes = linetypeEndsElement(field);
        if (!closes && last)
            return false;
        if (field.size() < 3 || field[1] != L'=')
            return false;
        const double value = pvStrToD(field.c_str() + 2, nullptr);
        switch (std::towupper(field[0])) {
        case L'A':
            element.rotation = value * kLinetypeDegree;
            element.absoluteRotation = true;
            break;
        case L'R':
            element.rotation = value * kLinetypeDegree;
            element.absoluteRotation = false;
            break;
        case L'U':
            element.rotation = value * kLinetypeDegree;
            element.upright = true;
            break;
        case L'S':
            element.scale = value;
            break;
        case L'X':
            element.offset.x = value;
            break;
        case L'Y':
            element.offset.y = value;
            break;
        default:
            return false;
        }
        if (closes)
            return true;
    }
}

KtDbLinetypeTableRecordImp *linetypeImp(const KtDbLinetypeTableRecord &record)
{
    return static_cast<KtDbLinetypeTableRecordImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbLinetypeTableRecord *>(&record)));
}

/// The definition of from (description, alignment, elements, pattern length) given to to.
void linetypeCopyDefinition(const KtDbLinetypeTableRecord &from, KtDbLinetypeTableRecord &to)
{
    const wchar_t *description = nullptr;
    (void)from.comments(description);
    (void)to.setComments(description);
    to.setIsScaledToFit(from.isScaledToFit());
    const int count = from.numDashes();
    to.setNumDashes(count);
    for (int i = 0; i < count; ++i) {
        to.setDashLengthAt(i, from.dashLengthAt(i));
        const wchar_t *text = nullptr;
        if (from.shapeNumberAt(i) != 0)
            to.setShapeNumberAt(i, from.shapeNumberAt(i));
        else if (from.textAt(i, text) == Tavo::eOk && text && *text)
            (void)to.setTextAt(i, text);
        to.setShapeStyleAt(i, from.shapeStyleAt(i));
        to.setShapeOffsetAt(i, from.shapeOffsetAt(i));
        to.setShapeIsUcsOrientedAt(i, from.shapeIsUcsOrientedAt(i));
        to.setShapeRotationAt(i, from.shapeRotationAt(i));
        to.setShapeScaleAt(i, from.shapeScaleAt(i));
        linetypeImp(to)->setShapeIsUpRightOrientedAt(
                i, linetypeImp(from)->shapeIsUpRightOrientedAt(i));
    }
    to.setPatternLength(from.patternLength());
}

/// Parses a definition line for the linetype name and description and adds it to the linetype
/// table by mode (1 without the duplicate check, 2 replacing a record of that name, else
/// keeping it). False when the definition is rejected; nothing is added then.
bool linetypeAddDefinition(const std::wstring &definition, const KtString &name,
                           const KtString &description, KtDbSymbolTable *linetypes,
                           KtDbSymbolTable *styles, int mode)
{
    LinetypeFieldCutter cutter(definition);
    std::wstring field;
    bool last = cutter.next(field);
    if (last || field.size() != 1)
        return false;
    const wchar_t alignment = static_cast<wchar_t>(std::towupper(field[0]));
    if (alignment != L'A' && alignment != L'S')
        return false;
    std::vector<LinetypeElement> elements;
    while (!last) {
        last = cutter.next(field);
        if (field.empty() || field[0] != L'[') {
            LinetypeElement element;
            element.length = pvStrToD(field.c_str(), nullptr);
            elements.push_back(element);
            continue;
        }
        if (elements.empty())
            return false;
        LinetypeElement &element = elements.back();
        element.complex = true;
        std::wstring body = field.substr(1);
        if (last)
            return false;
        std::wstring styleField;
        last = cutter.next(styleField);
        bool closed = linetypeEndsElement(styleField);
        if (!body.empty() && body[0] == L'"') {
            element.text = body.size() >= 2 ? body.substr(1, body.size() - 2) : std::wstring();
            KtDbObjectId style;
            if (styles->getAt(styleField.c_str(), style, false) == Tavo::eOk)
                element.style = style;
        } else {
            element.shape = true;
            element.text = body;
            element.style = linetypeShapeStyle(styles, styleField);
        }
        if (!closed && !linetypeReadKeys(cutter, element, last))
            return false;
        if (element.style.isNull()) {
            if (!element.shape)
                return false;
            auto *style = new KtDbTextStyleTableRecord;
            (void)style->setFileName(styleField.c_str());
            style->setIsShapeFile(true);
            (void)style->setTextSize(0.0);
            KtDbObjectId id;
            if (styles->add(id, style) != Tavo::eOk || id.isNull()) {
                delete style;
                return false;
            }
            (void)style->close();
            element.style = id;
        }
        if (element.shape) {
            element.shapeNumber = KtDbTextStyleTableRecordImp::shapeIndexByName(
                    element.style, element.text.c_str());
            if (element.shapeNumber == 0)
                return false;
        }
    }
    if (elements.size() > static_cast<std::size_t>(KtDbLinetypeTableRecord::kMaxDashes))
        return false;

    auto *record = new KtDbLinetypeTableRecord;
    (void)record->setName(name.kwszPtr());
    (void)record->setComments(description.kwszPtr());
    record->setIsScaledToFit(alignment == L'S');
    record->setNumDashes(static_cast<int>(elements.size()));
    double pattern = 0.0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const LinetypeElement &element = elements[i];
        const int at = static_cast<int>(i);
        record->setDashLengthAt(at, element.length);
        pattern += std::fabs(element.length);
        if (!element.complex)
            continue;
        if (element.shape)
            record->setShapeNumberAt(at, element.shapeNumber);
        else
            (void)record->setTextAt(at, element.text.c_str());
        record->setShapeStyleAt(at, element.style);
        record->setShapeOffsetAt(at, element.offset);
        record->setShapeIsUcsOrientedAt(at, element.absoluteRotation);
        record->setShapeRotationAt(at, element.rotation);
        record->setShapeScaleAt(at, element.scale);
        linetypeImp(*record)->setShapeIsUpRightOrientedAt(at, element.upright);
    }
    record->setPatternLength(pattern);

    KtDbObjectId id;
    Tavo::ErrorStatus es = Tavo::eOk;
    if (mode == 1) {
        auto *tableImp =
                static_cast<KtDbSymbolTableImp *>(KtDbSystemInternals::getImpObject(linetypes));
        es = tableImp->_add(id, record, false, true);
    } else {
        es = linetypes->add(id, record);
    }
    if (es == Tavo::eOk) {
        (void)record->close();
        return true;
    }
    if (es == Tavo::eDuplicateRecordName && mode == 2) {
        KtDbSymbolTableRecord *existing = nullptr;
        if (linetypes->getAt(name.kwszPtr(), existing, KtDb::kForWrite, false) == Tavo::eOk
            && existing) {
            if (auto *target = KtDbLinetypeTableRecord::cast(existing)) {
                if (target->copyFrom(record) != Tavo::eOk)
                    linetypeCopyDefinition(*record, *target);
            }
            (void)existing->close();
        }
    }
    delete record;
    return true;
}

/// Removes leading blanks and a ";;" comment; true when nothing is left.
bool linetypePrepareLine(std::wstring &line)
{
    const std::size_t first = line.find_first_not_of(L' ');
    line.erase(0, first == std::wstring::npos ? line.size() : first);
    const std::size_t comment = line.find(L";;");
    if (comment != std::wstring::npos)
        line.erase(comment);
    return line.empty();
}

/// Reads a header line "*name,description"; false when the line is no header.
bool linetypeReadHeader(const std::wstring &line, KtString &name, KtString &description)
{
    if (line.empty() || line[0] != L'*')
        return false;
    const std::size_t comma = line.find(L',');
    if (comma == std::wstring::npos) {
        name = KtString(line.substr(1).c_str());
        description = KtString();
        return true;
    }
    name = KtString(line.substr(1, comma - 1).c_str());
    description = KtString(line.substr(comma + 1, kLinetypeDescriptionMax).c_str());
    return true;
}

/// The next line of the file read by reader from stream; false at its end. A blank line is an
/// empty line, not the end.
bool linetypeNextLine(KtStringBuf &reader, PvStreamBuf &stream, std::wstring &line)
{
    const auto before = stream.tell();
    const KtString text = reader.getString();
    if (text.isEmpty() && (stream.isEOS() || stream.tell() == before))
        return false;
    line = text.kwszPtr() ? text.kwszPtr() : L"";
    // Line ends of other systems leave their carriage return behind.
    if (!line.empty() && line.back() == L'\r')
        line.pop_back();
    return true;
}

} // namespace

Tavo::ErrorStatus ktdbLoadLinetypeFromFile(const wchar_t *fileName, const wchar_t *namePattern,
                                           KtDbObjectId &, KtDbDatabase *db, int mode)
{
    if (!db)
        db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!db)
        return Tavo::eNoDatabase;
    KtDbSymbolTable *linetypes = nullptr;
    Tavo::ErrorStatus es = db->getLinetypeTable(linetypes, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbSymbolTable *styles = nullptr;
    es = db->getTextStyleTable(styles, KtDb::kForWrite);
    if (es != Tavo::eOk) {
        (void)linetypes->close();
        return es;
    }
    bool loaded = false;
    PvStreamBuf *stream = nullptr;
    if (fileName && *fileName && PvFileSystem::isFileExisting(fileName))
        stream = PvFileSystem::createFileBuf(fileName, PvIO::eRead, PvIO::eShareRead,
                                             PvIO::eOpenExisting);
    if (stream) {
        KtStringBuf reader;
        (void)reader.init(stream);
        const KtString pattern(namePattern ? namePattern : L"*");
        std::wstring line;
        KtString name, description;
        bool more = true;
        while (more) {
            // Look for a header whose name matches.
            bool header = false;
            while (!header && (more = linetypeNextLine(reader, *stream, line))) {
                if (linetypePrepareLine(line))
                    continue;
                header = linetypeReadHeader(line, name, description)
                         && watchMatchNoCase(name, pattern);
            }
            if (!header)
                break;
            std::wstring definition;
            while ((more = linetypeNextLine(reader, *stream, line))) {
                if (!linetypePrepareLine(line)) {
                    definition = line;
                    break;
                }
            }
            if (definition.empty())
                break;
            while (!definition.empty() && definition.back() == L','
                   && (more = linetypeNextLine(reader, *stream, line))) {
                (void)linetypePrepareLine(line);
                definition += line;
            }
            (void)linetypeAddDefinition(definition, name, description, linetypes, styles, mode);
            loaded = true;
        }
    }
    (void)styles->close();
    (void)linetypes->close();
    return loaded ? Tavo::eOk : Tavo::eUndefinedLineType;
}

Tavo::ErrorStatus ktdbLoadLineTypeFile(const wchar_t *fileName, const wchar_t *namePattern,
                                       KtDbDatabase *db)
{
    if (!db)
        db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    KtDbObjectId id;
    return ktdbLoadLinetypeFromFile(fileName, namePattern, id, db, 1);
}
