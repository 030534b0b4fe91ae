#pragma once

// Not public: the builder of the predefined arrowhead blocks, which the arrowhead lookup of the
// dimension utilities calls when a drawing lacks one.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <mutex>
#include <string>

class KtDbBlockTableRecord;
class KtDbDatabase;
class KtDbEntity;

/// Builds the nineteen predefined arrowhead blocks ("_None" to "_Small") in the database it is
/// pointed at, and translates between their block names and their display names. The display
/// names come from the database string module on the first name(), so that loading the library
/// reads no strings.
class PVDATABASE_EXPORT KtDbArrowHeadCreator
{
public:
    /// The number of entries of both name tables; entry 0 is the unnamed default arrowhead.
    static constexpr int kNameCount = 20;

    KtDbArrowHeadCreator();
    virtual ~KtDbArrowHeadCreator();
    KtDbArrowHeadCreator(const KtDbArrowHeadCreator &) = delete;
    KtDbArrowHeadCreator &operator=(const KtDbArrowHeadCreator &) = delete;

    /// The database the next createArrowHead builds in.
    void setDataBase(KtDbDatabase *db) { m_database = db; }

    KtDbDatabase *database() const { return m_database; }

    /// The status of the last build; a name of no predefined arrowhead leaves it as it was.
    Tavo::ErrorStatus status() const { return m_status; }

    /// s looked up, with case, among the block names ("_Closed") and then among the display
    /// names ("Closed"); the block name (blockName true) or the display name of the entry
    /// found. "" for null, for "" and for a name in neither table. The text stays owned by the
    /// creator.
    const wchar_t *name(const wchar_t *s, bool blockName) const;

    /// Adds the block of the predefined arrowhead s (any case, with or without its "_") to the
    /// database, always under the "_" name, and answers its id, closed. Null for a name of no
    /// predefined arrowhead (status unchanged) and on failure: status() then holds the block
    /// table's open status, the add's (eDuplicateRecordName when the block exists) or the
    /// first failed append's; a block that was added but not completed is erased.
    KtDbObjectId createArrowHead(const wchar_t *s);

    /// The block name of entry index (0 to 19), or null.
    static const wchar_t *blockNameAt(int index);

protected:
    /// Appends one entity to the block being filled; the status becomes the append's. A
    /// failed append leaves the entity to the caller, which deletes it.
    virtual Tavo::ErrorStatus appendEntity(KtDbEntity *entity);

private:
    /// Opens the block table for write and adds a new record called blockName, kept open for
    /// write as the block being filled.
    void createBlock(const wchar_t *blockName);
    /// The builder of table entry index (1 to 19).
    void buildShape(int index);
    /// One entity with the properties every arrowhead entity gets, appended, then closed; a
    /// lines-circles-arcs entity also gets lineweight ByBlock.
    void addEntity(KtDbEntity *entity, bool byBlockLineweight);
    void addLine(double x0, double y0, double x1, double y1);
    void addCircle(double radius);
    /// A closed lightweight polyline of two half-circle segments (a filled dot of width).
    void addDot(double halfLength, double width);

    void create_None();
    void create_Closed();
    void create_Dot();
    void create_ClosedBlank();
    void create_Oblique();
    void create_ArchTick();
    void create_Open();
    void create_Origin();
    void create_Origin2();
    void create_Open90();
    void create_Open30();
    void create_DotBlank();
    void create_DotSmall();
    void create_BoxFilled();
    void create_BoxBlank();
    void create_DatumFilled();
    void create_DatumBlank();
    void create_Integral();
    void create_Small();

    void loadDisplayNames() const;

    KtDbDatabase *m_database = nullptr;
    KtDbBlockTableRecord *m_blockRecord = nullptr;
    Tavo::ErrorStatus m_status = Tavo::eOk;
    /// Whether the block being filled was added to its table (erased, not deleted, on failure).
    bool m_blockAdded = false;
    mutable std::once_flag m_namesLoaded;
    mutable std::wstring m_displayNames[kNameCount];
};
