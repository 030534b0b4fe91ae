#pragma once

// The elements, caps and fill of a multiline.

#include "KtCmColor.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "PvCodePage.h"

class KtDbDatabase;

/// How a multiline draws itself: its parallel elements (offset from the centre line, colour,
/// linetype), the caps at either end and their angle, the fill and the joints. Kept in the
/// dictionary "ACAD_MLINESTYLE" under its name.
class PVDATABASE_EXPORT KtDbMlineStyle : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbMlineStyle)
public:
    KtDbMlineStyle();
    ~KtDbMlineStyle() override;

    /// Empty name and description, ByLayer fill, both cap angles pi/2, no elements; the flags
    /// stay.
    void initMlineStyle();
    /// Copies all of source's data; eOk.
    Tavo::ErrorStatus set(const KtDbMlineStyle &source, bool checkIfReferenced = true);

    /// A name of 32 characters or more, or with a space, throws eInvalidInput (a
    /// Tavo::ErrorStatus) and is not stored.
    Tavo::ErrorStatus setName(const wchar_t *name);
    const wchar_t *name() const;
    Tavo::ErrorStatus setDescription(const wchar_t *description);
    const wchar_t *description() const;

    Tavo::ErrorStatus setFilled(bool on);
    bool filled() const;
    Tavo::ErrorStatus setShowMiters(bool on);
    bool showMiters() const;
    Tavo::ErrorStatus setStartSquareCap(bool on);
    bool startSquareCap() const;
    Tavo::ErrorStatus setStartInnerArcs(bool on);
    bool startInnerArcs() const;
    Tavo::ErrorStatus setStartRoundCap(bool on);
    bool startRoundCap() const;
    Tavo::ErrorStatus setEndSquareCap(bool on);
    bool endSquareCap() const;
    Tavo::ErrorStatus setEndInnerArcs(bool on);
    bool endInnerArcs() const;
    Tavo::ErrorStatus setEndRoundCap(bool on);
    bool endRoundCap() const;

    Tavo::ErrorStatus setFillColor(const KtCmColor &color);
    KtCmColor fillColor() const;
    /// Radians within 10 to 170 degrees; eInvalidInput otherwise, the old angle kept.
    Tavo::ErrorStatus setStartAngle(double angle);
    double startAngle() const;
    Tavo::ErrorStatus setEndAngle(double angle);
    double endAngle() const;

    /// Inserts before the first element whose offset is not greater, so the elements stand by
    /// decreasing offset; index receives the position. With checkIfReferenced a style in use by
    /// a multiline answers eObjectIsReferenced.
    Tavo::ErrorStatus addElement(int &index, double offset, const KtCmColor &color,
                                 KtDbObjectId linetypeId, bool checkIfReferenced = true);
    /// The caller passes an index below numElements.
    Tavo::ErrorStatus removeElementAt(int index);
    int numElements() const;
    /// In place, without re-ordering; eInvalidInput for an index out of range.
    Tavo::ErrorStatus setElement(int &index, double offset, const KtCmColor &color,
                                 KtDbObjectId linetypeId);
    /// eInvalidInput for an index out of range.
    Tavo::ErrorStatus getElementAt(int index, double &offset, KtCmColor &color,
                                   KtDbObjectId &linetypeId) const;

    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus subErase(bool erasing) override;
};

/// A new, unfiled multiline style "Standard": elements at 0.5 and -0.5 with ByLayer colour and
/// the ByLayer linetype of db. The caller files or deletes it.
PVDATABASE_EXPORT KtDbMlineStyle *ktdbNewStandardMlineStyle(KtDbDatabase *db);
/// The multiline style "Standard" of a new database: elements at 0.5 and -0.5, ByLayer colour
/// and linetype, filed in "ACAD_MLINESTYLE" and made the current style (CMLSTYLE). The style's
/// id, or the error that stopped it.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbCreateStandardMlineStyle(KtDbDatabase *db,
                                                                 KtDbObjectId &styleId);
/// The name made valid: its first 31 characters (counted in codePage), each space replaced by
/// "_". A new text the caller frees with delete[].
PVDATABASE_EXPORT wchar_t *getFixedStyleName(const wchar_t *name, code_page_id codePage);
/// Radians to degrees.
PVDATABASE_EXPORT double angleToDegree(double radians);
/// Whether a multiline of db uses the multiline style named name; false when db has no such
/// style.
PVDATABASE_EXPORT bool ktdbIsMlStyleReferenced(KtDbDatabase *db, const wchar_t *name);
