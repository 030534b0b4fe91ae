// The DXF modeler-data groups: group 70 (1 coded, 0 plain), then the SAT text one group per
// line, lines longer than 255 characters cut into groups 3 before a last group 1.

#include "KtDbDxfFiler.h"
#include "PvFlatMemBuf.h"
#include "PvSpaModelerData.h"
#include "PvSpaModelerFiles.h"
#include "TavoResBuf.h"
#include "TavoSpaModeler.h"

#include <string>

namespace {

constexpr std::size_t kSpaDxfPiece = 255;
// Text appended to the temporary file after a conversion goes in pieces of this size.
constexpr std::size_t kSpaDxfAppendPiece = 4096;

// SAT text is 8-bit; the groups carry it as wide text of the same characters.
std::wstring spaDxfWiden(const std::string &text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (unsigned char c : text)
        wide += static_cast<wchar_t>(c);
    return wide;
}

std::string spaDxfNarrow(const wchar_t *text)
{
    std::string narrow;
    for (const wchar_t *p = text; p && *p; ++p)
        narrow += *p >= 0 && *p < 256 ? static_cast<char>(*p) : '?';
    return narrow;
}

Tavo::ErrorStatus spaDxfFail(KtDbDxfFiler *filer, Tavo::ErrorStatus status)
{
    return filer->setError(status, L"");
}

} // namespace

Tavo::ErrorStatus pvSpaWriteEntToDxfFiler(TavoSpaEntity *entity, KtDbDxfFiler *filer)
{
    if (!filer)
        return Tavo::eInvalidInput;
    (void)filer->writeInt16(70, 1);
    // No body, and a body that has no text form here, go as group 70 alone: the empty body.
    // The entity itself stays as it is.
    if (!entity)
        return filer->filerStatus() == Tavo::eOk ? Tavo::eOk : filer->filerStatus();
    TavoSpaModeler *modeler = pvSpaModeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    TavoSpaEntityList entities;
    entities.append(entity);
    const std::wstring file = pvSpaTempFileForModeler();
    if (file.empty())
        return Tavo::eGeneralModelingFailure;
    const Tavo::ErrorStatus es = modeler->saveEntitiesToFile(entities, file.c_str(), true);
    if (es == Tavo::eNotApplicable)
        return filer->filerStatus() == Tavo::eOk ? Tavo::eOk : filer->filerStatus();
    if (es != Tavo::eOk)
        return es;
    std::string text;
    if (!pvSpaReadTempFile(text))
        return Tavo::eGeneralModelingFailure;
    // Line by line, at most 255 characters at a time: a piece that ends its line goes as
    // group 1 (without the line feed), the pieces before it as groups 3.
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t lineEnd = text.find('\n', at);
        const std::size_t end = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
        std::size_t take = end - at;
        if (take > kSpaDxfPiece)
            take = kSpaDxfPiece;
        std::string piece = text.substr(at, take);
        at += take;
        const bool endsLine = !piece.empty() && piece.back() == '\n';
        if (endsLine)
            piece.pop_back();
        pvSpaCodeSatText(&piece[0], piece.size(), true);
        if (endsLine) {
            (void)filer->writeString(1, spaDxfWiden(piece).c_str());
        } else if (!piece.empty()) {
            (void)filer->writeString(3, spaDxfWiden(piece).c_str());
        }
    }
    return filer->filerStatus() == Tavo::eOk ? Tavo::eOk : filer->filerStatus();
}

Tavo::ErrorStatus pvSpaReadEntFromDxfFiler(TavoSpaEntity *&entity, KtDbDxfFiler *filer)
{
    entity = nullptr;
    if (!filer)
        return Tavo::eInvalidInput;
    resbuf rb{};
    if (filer->readResBuf(&rb) != Tavo::eOk)
        return Tavo::eGeneralModelingFailure;
    if (rb.restype != 70) {
        (void)filer->pushBackItem();
        return Tavo::eGeneralModelingFailure;
    }
    if (rb.resval.rint != 0 && rb.resval.rint != 1)
        return Tavo::eGeneralModelingFailure;
    const bool decode = rb.resval.rint == 1;
    const std::wstring file = pvSpaTempFileForModeler();
    if (file.empty())
        return spaDxfFail(filer, Tavo::eGeneralModelingFailure);

    std::string text;  // what goes to the file as it is (version 700 or below)
    std::string newer; // data of a newer version, converted before it goes there
    bool first = true;
    int version = 0;
    bool readFailed = false;
    for (;;) {
        // The end of the object or of its subclass reads as eEndOfFile; anything else is an
        // error of the data.
        const Tavo::ErrorStatus read = filer->readResBuf(&rb);
        if (read != Tavo::eOk) {
            readFailed = read != Tavo::eEndOfFile;
            break;
        }
        if (rb.restype != 1 && rb.restype != 3) {
            (void)filer->pushBackItem();
            break;
        }
        std::string line = spaDxfNarrow(rb.resval.rstring);
        if (decode)
            pvSpaCodeSatText(&line[0], line.size());
        if (first)
            version = pvSpaSatVersionOf(line.data(), line.size());
        first = false;
        if (rb.restype == 1)
            line += '\n';
        if (version <= 700) {
            if (version == 106 && line.find(',') != std::string::npos)
                pvSpaFixDecimalCommas(&line[0], line.size());
            text += line;
        } else {
            newer += line;
        }
    }
    if (readFailed)
        return Tavo::eGeneralModelingFailure;
    // Group 70 without lines is the empty body (as SpaOnlyWriteAcisData writes it).
    if (first)
        return Tavo::eOk;
    if (version > 700 && !newer.empty()) {
        PvFlatMemBuf in;
        PvFlatMemBuf out;
        bool converted = false;
        try {
            in.writeBytes(newer.data(), static_cast<std::uint32_t>(newer.size()));
            in.rewind();
            converted = pvSpaConvertModelerDataTo700(&in, &out, false);
            std::string piece(kSpaDxfAppendPiece, '\0');
            while (converted && !out.isEOS()) {
                const std::uint64_t left = out.length() - out.tell();
                const std::uint32_t take = static_cast<std::uint32_t>(
                        left < kSpaDxfAppendPiece ? left : kSpaDxfAppendPiece);
                out.readBytes(&piece[0], take);
                text.append(piece.data(), take);
            }
        } catch (...) {
            converted = false;
        }
        if (!converted)
            return Tavo::eGeneralModelingFailure;
    }
    if (!pvSpaWriteTempFile(text))
        return spaDxfFail(filer, Tavo::eGeneralModelingFailure);

    TavoSpaModeler *modeler = pvSpaModeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    TavoSpaEntityList entities;
    const Tavo::ErrorStatus es = modeler->restoreEntitiesFromFile(entities, file.c_str(), true);
    if (es == Tavo::eMakeMeProxy)
        return Tavo::eMakeMeProxy;
    if (es != Tavo::eOk || entities.isEmpty()) {
        for (TavoSpaEntity *made : entities)
            modeler->deleteEntity(made);
        return Tavo::eCannotRestoreFromAcisFile;
    }
    if (entities.length() == 1 && modeler->isBody(entities[0])) {
        entity = entities[0];
        return Tavo::eOk;
    }
    for (TavoSpaEntity *made : entities)
        modeler->deleteEntity(made);
    return spaDxfFail(filer, Tavo::eGeneralModelingFailure);
}

Tavo::ErrorStatus SpaOnlyReadAcisData(KtDbDxfFiler *filer)
{
    if (!filer)
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype != 1 && rb.restype != 3 && rb.restype != 70) {
            (void)filer->pushBackItem();
            break;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus SpaOnlyWriteAcisData(KtDbDxfFiler *filer, TavoSpaEntity *)
{
    if (!filer)
        return Tavo::eInvalidInput;
    (void)filer->writeInt16(70, 1);
    return filer->filerStatus() == Tavo::eOk ? Tavo::eOk : filer->filerStatus();
}
