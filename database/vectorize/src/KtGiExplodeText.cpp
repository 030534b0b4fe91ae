// Text drawn during an explode becomes text entities on matching text style records.

#include "KtDbDatabase.h"
#include "KtDbMText.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDrawImplForExplode.h"
#include "KtMTextLayout.h"
#include "TavoMemory.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {
const wchar_t kExplodedPrefix[] = L"EXPLODED";

/// The plane of a text line drawn with basis u and v: its unit normal, and the rotation of u
/// from the plane's arbitrary-axis X direction. False for an empty text.
bool explodeTextFrame(const KtGeVector3d &u, const KtGeVector3d &v, const wchar_t *text,
                      KtGeVector3d &normal, double &rotation)
{
    // Null and empty text are refused before the outputs are touched, so the caller must not read
    // normal or rotation after false.
    if (text == nullptr || *text == L'\0')
        return false;
    normal = u.crossProduct(v);
    KtGeTol tol;
    // The cross product of short axes is very short: with u and v both 1e-6 long it measures
    // 1e-12. The tiny tolerance keeps such a vector from counting as zero, so small text still
    // gets a unit normal.
    tol.setVectorTol(1e-100);
    normal.normalize(tol);
    const KtGeVector3d xAxis = KtGeMatrix3d::planeToWorld(normal) * KtGeVector3d::kXAxis;
    // Measured about the normal. With u = (0, 2, 0) and v = (-1, 0, 0) the normal is Z, the
    // plane's X axis is (1, 0, 0) and the rotation is a quarter turn.
    rotation = xAxis.angleTo(u, normal);
    return true;
}

/// The slant of v towards u and the height across u: the inverse of the text basis, which
/// leans v along u by the tangent of the obliquing angle.
void explodeTextSlant(const KtGeVector3d &u, const KtGeVector3d &v, double &height, double &oblique)
{
    const double uLength = u.length();
    // The part of v that runs along u. A zero u gives 0 here in place of a division by zero, and
    // the height then becomes the full length of v.
    const double along = uLength > 0.0 ? v.dotProduct(u) / uLength : 0.0;
    // Pythagoras gives the remaining part. fabs() guards the root against a difference that
    // rounding has pushed slightly below zero.
    const double across = std::sqrt(std::fabs(v.lengthSqrd() - along * along));
    height = across;
    // For u = (2, 0, 0) and v = (0.67, 2.5, 0), along is 0.67 and across 2.5, so the angle is
    // about 0.262, or 15 degrees. When v has no part across u the slant is set to 0.
    oblique = across > 0.0 ? std::atan2(along, across) : 0.0;
}

// Writes six decimals and the semicolon that ends an MText format code: 0.8 becomes "0.800000;".
std::wstring formatValue(double value)
{
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%8f;", value);
    return buffer;
}
} // namespace

// Turns one drawn text line into a KtDbText by reading the drawing axes back into height, width
// factor, slant and rotation. The length argument is not used, so the text must end with a null
// character.
void KtGiWorldDrawImplForExplode::textProc(const KtGePoint3d &position, const KtGeVector3d &u,
                                           const KtGeVector3d &v, const wchar_t *text, int length,
                                           bool raw, const KtGiTextStyle *style,
                                           const KtGeVector3d *extrusion)
{
    (void)length;
    (void)raw;
    (void)extrusion;
    KtGeVector3d normal;
    double rotation = 0.0;
    if (style == nullptr || !explodeTextFrame(u, v, text, normal, rotation))
        return;
    const std::wstring contents(text);
    // Copies the traits set last into m_current before the thickness is read and the entity is
    // appended.
    refreshCurrentAttributes();
    auto *entity = new KtDbText;
    (void)entity->setTextStyle(acceptableStyleRecordForDbText(*style));
    (void)entity->setNormal(normal);
    (void)entity->setPosition(position);
    (void)entity->setRotation(rotation);
    (void)entity->setThickness(thickness());
    double height = 0.0;
    double oblique = 0.0;
    // The width factor set below is the length of u divided by this height: 2 / 2.5 = 0.8 in the
    // example above, which undoes the scaling in the text basis. A zero height gives 1.0 in place
    // of a division by zero.
    explodeTextSlant(u, v, height, oblique);
    (void)entity->setHeight(height);
    (void)entity->setWidthFactor(height > 0.0 ? u.length() / height : 1.0);
    (void)entity->setOblique(oblique);
    (void)entity->mirrorInX(style->isBackward());
    (void)entity->mirrorInY(style->isUpsideDown());
    // The style's lines become control codes in the string. Each code is put in front of the
    // earlier ones, so "AB" with underline and strikethrough becomes "%%K%%UAB".
    std::wstring decorated = contents;
    if (style->isUnderlined())
        decorated = L"%%U" + decorated;
    if (style->isOverlined())
        decorated = L"%%O" + decorated;
    if (style->isStrikethrough())
        decorated = L"%%K" + decorated;
    (void)entity->setTextString(decorated.c_str());
    appendWithTraits(entity);
}

// Makes an MText in the same frame as textProc() does, but writes font, width and line settings as
// format codes ahead of the text. As there, the text must be null-terminated.
void KtGiWorldDrawImplForExplode::mtextProc(const KtGePoint3d &position, const KtGeVector3d &u,
                                            const KtGeVector3d &v, const wchar_t *text, int length,
                                            bool raw, const KtGiTextStyle *style,
                                            const KtGeVector3d *extrusion)
{
    (void)length;
    (void)raw;
    (void)extrusion;
    KtGeVector3d normal;
    double rotation = 0.0;
    if (style == nullptr || !explodeTextFrame(u, v, text, normal, rotation))
        return;
    KtDbDatabase *db = getDatabase();
    KtDbObjectId styleId = acceptableStyleRecordForDbText(*style);
    if (db != nullptr) {
        const KtDbSymbolUtilities::Services *services = KtDbSymbolUtilities::servicesPtr106();
        // When the search ends at the standard style, the database's current text style takes its
        // place if it is valid. Without the services, the style found is kept.
        if (services != nullptr && styleId == services->textStyleStandardId(db)
            && db->textstyle().isValid())
            styleId = db->textstyle();
    }
    auto *entity = new KtDbMText;
    (void)entity->setTextStyle(styleId);
    (void)entity->setNormal(normal);
    (void)entity->setLocation(position);
    (void)entity->setRotation(rotation);
    (void)entity->setTextHeight(v.length());
    (void)entity->setWidth(0.0);

    // If the style record cannot be opened or is of another class, no codes are written and the
    // MText contains the plain text.
    std::wstring contents;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, styleId, KtDb::kForRead) == Tavo::eOk) {
        if (KtDbTextStyleTableRecord *record = KtDbTextStyleTableRecord::cast(object)) {
            const wchar_t *fileName = nullptr;
            const wchar_t *bigFontName = nullptr;
            (void)record->fileName(fileName);
            (void)record->bigFontFileName(bigFontName);
            // A string cannot be built from a null pointer, so a missing name becomes an empty
            // one.
            const std::wstring file = fileName ? fileName : L"";
            const std::wstring bigFont = bigFontName ? bigFontName : L"";
            // \F introduces an SHX font, with the big font after a comma, and \f a TrueType one.
            // For SHX file "txt", no big font, x scale 0.8 and no lines, the prefix becomes
            // "\Ftxt;\W0.800000;\T1.000000;\o\l\k".
            if (style->imp()->isShxFont()) {
                contents = L"\\F" + file;
                if (!bigFont.empty())
                    contents += L"," + bigFont;
                contents += L";";
            } else {
                contents = L"\\f" + file + L";";
            }
            contents += L"\\W" + formatValue(record->xScale());
            contents += L"\\T" + formatValue(1.0);
            // A capital letter switches the line on and a small one switches it off, so both
            // states are written out.
            contents += style->isOverlined() ? L"\\O" : L"\\o";
            contents += style->isUnderlined() ? L"\\L" : L"\\l";
            contents += style->isStrikethrough() ? L"\\K" : L"\\k";
        }
        (void)object->close();
    }
    contents += text;
    (void)entity->setContents(contents.c_str());
    appendWithTraits(entity);
}

// Looks for a style record in three steps: by the style's own name, then by equal vertical,
// backward and upside-down flags, and last by adding a new record. The result is null without a
// database or when the table cannot be read or extended, so callers must expect a null id.
KtDbObjectId KtGiWorldDrawImplForExplode::acceptableStyleRecordForDbText(const KtGiTextStyle &style)
{
    KtDbDatabase *db = getDatabase();
    if (db == nullptr)
        return KtDbObjectId::kNull;
    KtDbTextStyleTable *table = nullptr;
    if (db->getTextStyleTable(table, KtDb::kForRead) != Tavo::eOk || table == nullptr)
        return KtDbObjectId::kNull;
    const wchar_t *name = style.styleName();
    if (name != nullptr && *name != L'\0') {
        KtDbObjectId found;
        if (table->getAt(name, found) == Tavo::eOk && found.isValid()) {
            (void)table->close();
            return found;
        }
    }
    KtDbSymbolTableIterator *iterator = nullptr;
    if (table->newIterator(iterator) != Tavo::eOk || iterator == nullptr) {
        (void)table->close();
        return KtDbObjectId::kNull;
    }
    for (iterator->start(); !iterator->done(); iterator->step()) {
        KtDbObjectId recordId;
        // A record whose id or style cannot be read is passed over, and the search goes on.
        if (iterator->getRecordId(recordId) != Tavo::eOk)
            continue;
        KtGiTextStyle converted;
        if (giFromDbTextStyle(recordId, converted) != Tavo::eOk)
            continue;
        // The first record with these three flags equal is taken. Fonts are not compared, so the
        // text may end up on a style with another font.
        if (converted.isVertical() == style.isVertical()
            && converted.isBackward() == style.isBackward()
            && converted.isUpsideDown() == style.isUpsideDown()) {
            delete iterator;
            (void)table->close();
            return recordId;
        }
    }
    // The iterator has to go before the table is opened for write and changed below.
    delete iterator;

    // A new record under the first number no record of the table has taken.
    std::wstring recordName;
    for (int number = 0;; ++number) {
        // With EXPLODED0 and EXPLODED1 in the table the name becomes EXPLODED2.
        recordName = kExplodedPrefix + std::to_wstring(number);
        if (!table->has(recordName.c_str()))
            break;
    }
    auto *record = new KtDbTextStyleTableRecord;
    (void)record->setName(recordName.c_str());
    wchar_t *typeface = nullptr;
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitchAndFamily = 0;
    (void)style.font(typeface, bold, italic, charset, pitchAndFamily);
    const wchar_t *fileName = style.fileName();
    // An SHX style without a file name falls back on the typeface. fileName then points into the
    // typeface buffer, which must therefore outlive the setFileName() call.
    if (style.imp()->isShxFont() && (fileName == nullptr || *fileName == L'\0'))
        fileName = typeface;
    (void)record->setFileName(fileName ? fileName : L"");
    (void)record->setFont(typeface ? typeface : L"", bold, italic, charset, pitchAndFamily);
    (void)record->setBigFontFileName(style.bigFontFileName());
    record->setIsVertical(style.isVertical());
    // style.font() hands over a buffer that must be released here, after the record's setters have
    // read it.
    if (typeface != nullptr) {
        void *buffer = typeface;
        ktutDelBuffer(buffer);
    }

    KtDbObjectId id;
    // The table was opened for read and is upgraded only now that a record has to be added. Should
    // either step fail, the record does not belong to the table and is deleted here; once added it
    // is closed and not deleted.
    if (table->upgradeOpen() != Tavo::eOk || table->add(id, record) != Tavo::eOk) {
        delete record;
        (void)table->close();
        return KtDbObjectId::kNull;
    }
    (void)record->close();
    (void)table->close();
    return id;
}
