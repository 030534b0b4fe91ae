// Text styles from and to the text style table.

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtRxModuleGlobal.h"
#include "TavoMemory.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <random>

namespace {
// Copies text styles between KtGiTextStyle objects and the text style table of the working
// database. The overloads that take a name resolve it to a record id through the table, then hand
// over to the overloads that take an id, which open the record and move the properties. On the way
// to the database, a style without a name gets a generated one, and a missing record is added
// first. Tables and records are closed again by the function that opened them, on failure as well.
KtDbDatabase *giStyleConvertWorkingDatabase()
{
    KtDbHostApplicationServices *host = s_pServices;
    return host ? host->workingDatabase() : nullptr;
}

// Ignores case, so names that differ only in capitals count as the same style.
bool giStyleConvertSameName(const wchar_t *a, const wchar_t *b)
{
    return KtString(a).compareNoCase(b) == 0;
}

/// The first generated name the table does not hold: the prefix and, for seeds from 1024 on,
/// the first draw of a generator seeded with the seed in upper-case hexadecimal.
Tavo::ErrorStatus giStyleConvertGenerateName(KtDbDatabase *db, KtString &name)
{
    KtDbTextStyleTable *table = nullptr;
    const Tavo::ErrorStatus es = db->getTextStyleTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    Tavo::ErrorStatus result = Tavo::eInvalidInput;
    // The search is the same on every run. Seed 1024 draws 48271 * 1024, which gives
    // +KtDbTSFromGi2F23C00, and if that is taken seed 1025 gives +KtDbTSFromGi2F2F88F. The seed
    // wraps to zero after its largest value, which ends the loop with eInvalidInput.
    for (std::uint32_t seed = 1024; seed != 0; ++seed) {
        std::minstd_rand generator(seed);
        // The prefix has 13 characters and a draw has at most 8 hexadecimal digits, so the name
        // fits with room to spare.
        wchar_t buffer[64];
        std::swprintf(buffer, 64, L"+KtDbTSFromGi%X", static_cast<unsigned>(generator()));
        if (!table->has(buffer)) {
            name = KtString(buffer);
            result = Tavo::eOk;
            break;
        }
    }
    (void)table->close();
    // The name is only found free, not reserved; the record is added later by toKtDbTextStyle.
    return result;
}
} // namespace

Tavo::ErrorStatus fromKtDbTextStyle(KtGiTextStyle &style, const KtDbObjectId &textStyleId)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, textStyleId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbTextStyleTableRecord *record = KtDbTextStyleTableRecord::cast(object);
    // The id belongs to some other kind of object. It has to be closed through the base pointer,
    // since the cast gave none.
    if (record == nullptr) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    Tavo::ErrorStatus result = Tavo::eOk;
    if (auto *imp = static_cast<KtDbTextStyleTableRecordImp *>(
                KtDbSystemInternals::getImpObject(record)))
        result = imp->getGiTextStyle(style);
    (void)record->close();
    return result;
}

Tavo::ErrorStatus fromKtDbTextStyle(KtGiTextStyle &style, const wchar_t *name)
{
    KtDbDatabase *db = giStyleConvertWorkingDatabase();
    if (db == nullptr)
        return Tavo::eNoDatabase;
    KtDbTextStyleTable *table = nullptr;
    Tavo::ErrorStatus es = db->getTextStyleTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbObjectId id;
    // The status is checked only after the table is closed, so that both outcomes release it.
    es = table->getAt(name, id, true);
    (void)table->close();
    if (es != Tavo::eOk)
        return es;
    return fromKtDbTextStyle(style, id);
}

Tavo::ErrorStatus toKtDbTextStyle(KtGiTextStyle &style)
{
    KtDbObjectId id;
    return toKtDbTextStyle(style, id);
}

// Uses the style's own name if it has one and a generated name otherwise. The overload called last
// also stores the name in the style, so a nameless style comes back named.
Tavo::ErrorStatus toKtDbTextStyle(KtGiTextStyle &style, KtDbObjectId &id)
{
    const wchar_t *name = style.styleName();
    if (name != nullptr && name[0] != L'\0')
        return toKtDbTextStyle(style, name, id);
    KtDbDatabase *db = giStyleConvertWorkingDatabase();
    if (db == nullptr)
        return Tavo::eNoDatabase;
    KtString generated;
    const Tavo::ErrorStatus es = giStyleConvertGenerateName(db, generated);
    if (es != Tavo::eOk)
        return es;
    return toKtDbTextStyle(style, generated.kwszPtr(), id);
}

Tavo::ErrorStatus toKtDbTextStyle(KtGiTextStyle &style, const wchar_t *name)
{
    KtDbObjectId id;
    return toKtDbTextStyle(style, name, id);
}

Tavo::ErrorStatus toKtDbTextStyle(KtGiTextStyle &style, const wchar_t *name, KtDbObjectId &id)
{
    if (name == nullptr || name[0] == L'\0')
        return Tavo::eInvalidInput;
    KtDbDatabase *db = giStyleConvertWorkingDatabase();
    if (db == nullptr)
        return Tavo::eNoDatabase;
    // Keep our own copy: the name may be the style's own buffer.
    const KtString wanted(name);
    const wchar_t *own = style.styleName();
    // A name that differs only in case leaves the style's own spelling alone, and that spelling is
    // what is later written to the record.
    if (own[0] == L'\0' || !giStyleConvertSameName(own, wanted.kwszPtr()))
        (void)style.setStyleName(wanted.kwszPtr());

    KtDbTextStyleTable *table = nullptr;
    Tavo::ErrorStatus es = db->getTextStyleTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbObjectId recordId;
    es = table->getAt(wanted.kwszPtr(), recordId, true);
    // Only a missing key leads to a new record; other errors are passed on.
    if (es == Tavo::eKeyNotFound) {
        auto *record = new KtDbTextStyleTableRecord;
        if (record == nullptr) {
            (void)table->close();
            return Tavo::eOutOfMemory;
        }
        (void)record->setName(wanted.kwszPtr());
        // The table was opened for reading, and write access is requested only when a record must
        // be added.
        es = table->upgradeOpen();
        if (es == Tavo::eOk)
            es = table->add(recordId, record);
        if (es != Tavo::eOk) {
            // The table did not take the record, so it is still ours to delete. After a successful
            // add it is closed instead, which lets the overload below open it for writing.
            delete record;
            (void)table->close();
            return es;
        }
        (void)table->downgradeOpen();
        (void)record->close();
    } else if (es != Tavo::eOk) {
        (void)table->close();
        return es;
    }
    (void)table->close();
    // Set before the properties are copied, so the caller has the id even if that copy fails.
    id = recordId;
    return toKtDbTextStyle(recordId, style);
}

Tavo::ErrorStatus toKtDbTextStyle(const KtDbObjectId &id, KtGiTextStyle &style)
{
    if (id.isNull())
        return Tavo::eNullObjectId;
    wchar_t *typeface = nullptr;
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitchAndFamily = 0;
    // Read before the record is opened, so a style without usable font data never touches the
    // database.
    if (style.font(typeface, bold, italic, charset, pitchAndFamily) != Tavo::eOk)
        return Tavo::eInvalidInput;

    // Releases the typeface buffer on every return below, including the early ones.
    struct FaceBuffer
    {
        wchar_t *text;

        ~FaceBuffer()
        {
            void *buffer = text;
            ktutDelBuffer(buffer);
        }
    } face{typeface};

    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbTextStyleTableRecord *record = KtDbTextStyleTableRecord::cast(object);
    if (record == nullptr) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    // Records that stand for shape files are refused and left unchanged.
    if (record->isShapeFile()) {
        (void)record->close();
        return Tavo::eInvalidTextStyle;
    }
    // Keeps the first error and returns false from then on, so the && chain stops there. If
    // setFont fails, the text size and later values are not attempted and es holds setFont's
    // status.
    auto step = [&](Tavo::ErrorStatus status) {
        if (status != Tavo::eOk && es == Tavo::eOk)
            es = status;
        return es == Tavo::eOk;
    };
    (void)(step(record->setName(style.styleName())) && step(record->setFileName(style.fileName()))
           && step(record->setBigFontFileName(style.bigFontFileName()))
           && step(record->setFont(face.text ? face.text : L"", bold, italic, charset,
                                   pitchAndFamily))
           && step(record->setTextSize(style.textSize()))
           && step(record->setObliquingAngle(style.obliquingAngle()))
           && step(record->setXScale(style.xScale())));
    // Cancelling drops the values already set, so the record is not left half updated.
    if (es != Tavo::eOk) {
        (void)record->cancel();
        return es;
    }
    // Backward contributes 2 and upside down 4, so a style with both stores 6.
    record->setFlagBits(static_cast<std::uint8_t>((style.isBackward() ? 2 : 0)
                                                  | (style.isUpsideDown() ? 4 : 0)));
    record->setIsVertical(style.isVertical());
    (void)record->close();
    return Tavo::eOk;
}

// Accepts a null style and returns null for it.
KtFont *ktgiGetFont(const KtGiTextStyle *style)
{
    return style ? style->imp()->getFont() : nullptr;
}
