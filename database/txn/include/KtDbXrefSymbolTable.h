#pragma once

// Merging the symbol tables of a loaded xref drawing into its host: one merger per table kind,
// each a protocol extension of its table class, the styles the merged records use, and the
// plot style names.

#include "KtArray.h"
#include "KtDbObject.h"
#include "KtString.h"

class KtDbBlockTableRecord;
class KtDbDictionary;
class KtDbIdMapping;
class KtDbLinetypeTableRecord;
class KtDbNestedList;
class KtDbSymbolTable;
class KtDbSymbolTableRecord;
class KtDbXrefManager;
class KtDbXrefPathInfo;

/// What the merged records use, collected over one merge run (owned by the manager): the
/// linetypes of merged layers, the text styles the shapes of merged linetypes use, and text
/// styles. Each list holds an id once.
class PVDATABASE_EXPORT KtDbXrefSymbolStyleInfo
{
public:
    KtDbXrefSymbolStyleInfo();
    ~KtDbXrefSymbolStyleInfo();

    /// Empties the three lists and clears the flag.
    void initialize();

    /// Adds a linetype used by a merged layer (list 1). A null id or one already held is not
    /// added again; eOk.
    Tavo::ErrorStatus appendLinetype(KtDbObjectId linetypeId);
    /// Adds the shape style of each dash of the linetype (list 2); eNullObjectPointer without a
    /// record.
    Tavo::ErrorStatus appendShapeFromLinetype(const KtDbLinetypeTableRecord *linetype);
    /// Adds a text style (list 3).
    Tavo::ErrorStatus appendTextStyle(KtDbObjectId textStyleId);

    bool hasLinetype(KtDbObjectId id) const;
    bool hasShapeStyle(KtDbObjectId id) const;
    bool hasTextStyle(KtDbObjectId id) const;

    const KtArray<KtDbObjectId> &linetypes() const { return m_linetypes; }

    const KtArray<KtDbObjectId> &shapeStyles() const { return m_shapeStyles; }

    const KtArray<KtDbObjectId> &textStyles() const { return m_textStyles; }

    unsigned char flag() const { return m_flag; }

    void setFlag(unsigned char flag) { m_flag = flag; }

private:
    KtArray<KtDbObjectId> m_linetypes;
    KtArray<KtDbObjectId> m_shapeStyles;
    KtArray<KtDbObjectId> m_textStyles;
    unsigned char m_flag = 0;
};

/// The merger of one kind of symbol table. A record of the xref drawing either joins the host
/// under the xref form of its name ("PLAN|WALL"), marked dependent and resolved, or is mapped
/// to a record the host has; either way the xref record's stub is redirected to the host's.
class PVDATABASE_EXPORT KtDbXrefSymbolTable : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbXrefSymbolTable)
public:
    ~KtDbXrefSymbolTable() override;

    /// Takes the run's xref database, manager and keep flag, takes the manager's path info and
    /// the host (the database of the manager's current xref block) and opens the host's table
    /// of this kind for read. False without xref database, manager or host, or when the table
    /// does not open.
    virtual bool initialize(KtDbDatabase *xrefDb, KtDbXrefManager *manager,
                            KtDbNestedList *nestedList, bool keep);
    /// Closes the open records; with all also the host table.
    virtual void closeAllData(bool all);
    /// The xref database's table of this kind.
    virtual KtDbObjectId getSymbolTableId() const = 0;
    /// Whether the record is one the merge takes: owned by the xref drawing, not dependent and
    /// not redirected yet. Opens it for read and takes its name.
    virtual bool checkNeedCloneRecord(KtDbObjectId id);
    /// 0: clone into the host; 1: map onto the host record found; -1: stop.
    virtual int checkGenerateIdenticalRecord() = 0;
    /// eDuplicateRecordName in the base.
    virtual Tavo::ErrorStatus redirectorToIdenticalRecord();
    virtual Tavo::ErrorStatus cloneXrefRecordToHost(KtDbIdMapping &mapping) = 0;
    /// Redirects the xref record's stub to the host record (closing the xref record first when
    /// keep is clear); eNullObjectId without either id.
    virtual Tavo::ErrorStatus redirectedRecord();
    /// After a clone: closes the records when the host record is another object.
    virtual void fireRedirectedNotify();
    /// True in the base.
    virtual bool canProcessXrefRecord() const;
    /// Opens the host's table of this kind for read.
    virtual bool initialize(KtDbDatabase *hostDb) = 0;
    /// Looks the current name up in the host table: 1 found (host record open for read), 0
    /// not there, -1 failure.
    virtual int getHostRecordDataByXrefName(bool openErased) = 0;
    /// The address of the open xref record pointer.
    virtual KtDbSymbolTableRecord **getXrefRecord() = 0;
    /// The address of the open host record pointer.
    virtual KtDbSymbolTableRecord **getHostRecord() = 0;

    /// The xref drawing was attached before: its record is already redirected or already
    /// belongs to the host. False without a record id.
    bool isRepetitionAttach();
    /// Closes the records and forgets both ids.
    void clearPreProcessData();
    /// name := xref name + "|" + name for an independent xref record; eStringTooLong when
    /// that is longer than the longest symbol name the host takes.
    Tavo::ErrorStatus buildingXrefName();
    /// Erases and closes the host record found; the erase status.
    Tavo::ErrorStatus purgeIdenticalHostRecord();
    /// Marks the xref record dependent and resolved with the current xref block (or clears
    /// that on a record that is dependent already) and gives it the built name.
    Tavo::ErrorStatus updateXrefRecordState();
    /// Takes name as the record's name in the host (name built).
    void setNewXrefName(const wchar_t *name);
    /// Adds the host record to the host table, giving the host record id.
    Tavo::ErrorStatus addRecordToHostTable();
    /// The host's VISRETAIN; false without a host.
    bool isVisretain() const;
    /// Walks the xref table and merges each record the merge takes. eInvalidInput without a
    /// table; a failing record ends the walk but not the merge (eOk).
    Tavo::ErrorStatus cloneXrefSymbolTable(const KtArray<KtDbObjectId> &skipList,
                                           KtDbIdMapping &mapping);
    /// Merges one record; false when its action failed.
    bool cloneXrefSymbolTableRecord(KtDbObjectId id, KtDbIdMapping &mapping);

    /// Creates the six mergers and registers them on the table classes; removes them again.
    static void rxInitMergers();
    static void addExtensions();
    static void removeExtensions();
    /// The merger registered on the class of a table; null when there is none.
    static KtDbXrefSymbolTable *mergerOf(const KtRxClass *tableClass);

    // Run state, read by the manager and the tests.
    KtDbDatabase *xrefDatabase() const { return m_pXrefDb; }

    KtDbDatabase *hostDatabase() const { return m_pHostDb; }

    KtDbObjectId xrefRecordId() const { return m_xrefRecordId; }

    KtDbObjectId hostRecordId() const { return m_hostRecordId; }

    const KtString &name() const { return m_name; }

    bool keep() const { return m_keep; }

protected:
    KtDbXrefSymbolTable();

    /// The common look-up of getHostRecordDataByXrefName.
    int lookUpHostRecord(bool openErased);
    /// Opens the host table of the given id for read.
    bool openHostTable(KtDbObjectId tableId);
    /// The xref block name the records are prefixed with.
    const wchar_t *xrefName() const;
    /// The manager's current xref block.
    KtDbObjectId currentXrefBlockId() const;
    /// Closes one record pointer when set.
    static void closeRecord(KtDbSymbolTableRecord *&record);

    KtDbXrefManager *m_pManager = nullptr;
    KtArray<KtDbObjectId> m_skipList;
    KtDbDatabase *m_pXrefDb = nullptr;
    KtDbDatabase *m_pHostDb = nullptr;
    KtDbSymbolTable *m_pHostTable = nullptr;
    KtDbObjectId m_xrefRecordId;
    KtDbObjectId m_hostRecordId;
    KtString m_name;
    unsigned char m_recordGiven = 0;
    unsigned char m_nameBuilt = 0;
    bool m_keep = false;
    KtDbXrefPathInfo *m_pPathInfo = nullptr;
};

/// Blocks: ordinary blocks join the host as "PLAN|DOOR" (anonymous ones as "*U|REF"); nested
/// xref blocks get a host block that shares their entities and are queued for loading; one
/// that points back to the host shows the goodbye block.
class PVDATABASE_EXPORT KtDbXrefBlockTable : public KtDbXrefSymbolTable
{
public:
    KtDbXrefBlockTable();
    ~KtDbXrefBlockTable() override;

    bool initialize(KtDbDatabase *xrefDb, KtDbXrefManager *manager, KtDbNestedList *nestedList,
                    bool keep) override;
    void closeAllData(bool all) override;
    KtDbObjectId getSymbolTableId() const override;
    bool checkNeedCloneRecord(KtDbObjectId id) override;
    int checkGenerateIdenticalRecord() override;
    Tavo::ErrorStatus redirectorToIdenticalRecord() override;
    Tavo::ErrorStatus cloneXrefRecordToHost(KtDbIdMapping &mapping) override;
    void fireRedirectedNotify() override;
    bool canProcessXrefRecord() const override;
    bool initialize(KtDbDatabase *hostDb) override;
    int getHostRecordDataByXrefName(bool openErased) override;

    KtDbSymbolTableRecord **getXrefRecord() override { return &m_pXrefRecord; }

    KtDbSymbolTableRecord **getHostRecord() override { return &m_pHostRecord; }

    /// The block rules of checkNeedCloneRecord, after the base check said yes.
    bool postCheckNotCloneRecord();
    /// Copies the nested block's path to the host block of the same name that is not yet
    /// processed in this run.
    Tavo::ErrorStatus setXrefPathName();
    /// A nested xref named like the xref itself: a free name when its path names another
    /// drawing, else eDuplicateRecordName.
    Tavo::ErrorStatus generateXrefName(const wchar_t *baseName);
    /// The first "<baseName><n>" (n from 0) the host's block table does not hold; empty when
    /// the name would be too long or no counter is left.
    void generateIdenticalXrefName(const wchar_t *baseName, KtString &name);
    /// Marks an ordinary block dependent and resolved and names it for the host.
    Tavo::ErrorStatus updateXrefRecordDataForClone();
    /// A new host block for a nested xref that shares its entities.
    Tavo::ErrorStatus generateHostRecordForClone();

    bool isNestedXref() const { return m_nestedXref; }

private:
    KtDbSymbolTableRecord *m_pXrefRecord = nullptr;
    KtDbSymbolTableRecord *m_pHostRecord = nullptr;
    KtDbNestedList *m_pNestedList = nullptr;
    bool m_nestedXref = false;
    /// The nested block's entity list was lent to it by a deeper drawing's model space, which
    /// keeps it.
    bool m_nestedListLent = false;
};

/// Layers: "0" maps to the host's 0, DEFPOINTS keeps its name, others become "PLAN|WALL".
class PVDATABASE_EXPORT KtDbXrefLayerTable : public KtDbXrefSymbolTable
{
public:
    KtDbXrefLayerTable();
    ~KtDbXrefLayerTable() override;

    bool initialize(KtDbDatabase *xrefDb, KtDbXrefManager *manager, KtDbNestedList *nestedList,
                    bool keep) override;
    void closeAllData(bool all) override;
    KtDbObjectId getSymbolTableId() const override;
    bool checkNeedCloneRecord(KtDbObjectId id) override;
    int checkGenerateIdenticalRecord() override;
    Tavo::ErrorStatus redirectorToIdenticalRecord() override;
    Tavo::ErrorStatus cloneXrefRecordToHost(KtDbIdMapping &mapping) override;
    Tavo::ErrorStatus redirectedRecord() override;
    bool canProcessXrefRecord() const override;
    bool initialize(KtDbDatabase *hostDb) override;
    int getHostRecordDataByXrefName(bool openErased) override;

    KtDbSymbolTableRecord **getXrefRecord() override { return &m_pXrefRecord; }

    KtDbSymbolTableRecord **getHostRecord() override { return &m_pHostRecord; }

    /// Removes the layer from the frozen-layer list of every viewport of the host.
    Tavo::ErrorStatus removeViewportFreezeTable(KtDbObjectId layerId);

    bool isDefpoints() const { return m_defpoints; }

private:
    KtDbSymbolTableRecord *m_pXrefRecord = nullptr;
    KtDbSymbolTableRecord *m_pHostRecord = nullptr;
    KtDbXrefSymbolStyleInfo *m_pStyleInfo = nullptr;
    bool m_defpoints = false;
};

/// Linetypes: BYBLOCK, BYLAYER and CONTINUOUS map to the host's own; the rest are merged and
/// report the text styles of their shapes.
class PVDATABASE_EXPORT KtDbXrefLinetypeTable : public KtDbXrefSymbolTable
{
public:
    KtDbXrefLinetypeTable();
    ~KtDbXrefLinetypeTable() override;

    bool initialize(KtDbDatabase *xrefDb, KtDbXrefManager *manager, KtDbNestedList *nestedList,
                    bool keep) override;
    void closeAllData(bool all) override;
    KtDbObjectId getSymbolTableId() const override;
    bool checkNeedCloneRecord(KtDbObjectId id) override;
    int checkGenerateIdenticalRecord() override;
    Tavo::ErrorStatus redirectorToIdenticalRecord() override;
    Tavo::ErrorStatus cloneXrefRecordToHost(KtDbIdMapping &mapping) override;
    bool canProcessXrefRecord() const override;
    bool initialize(KtDbDatabase *hostDb) override;
    int getHostRecordDataByXrefName(bool openErased) override;

    KtDbSymbolTableRecord **getXrefRecord() override { return &m_pXrefRecord; }

    KtDbSymbolTableRecord **getHostRecord() override { return &m_pHostRecord; }

private:
    KtDbSymbolTableRecord *m_pXrefRecord = nullptr;
    KtDbSymbolTableRecord *m_pHostRecord = nullptr;
    KtDbXrefSymbolStyleInfo *m_pStyleInfo = nullptr;
};

/// Text styles: shape-file styles map to a host style of the same file or become
/// "SHAPE|REF"; the rest become "PLAN|STYLE".
class PVDATABASE_EXPORT KtDbXrefTextStyleTable : public KtDbXrefSymbolTable
{
public:
    KtDbXrefTextStyleTable();
    ~KtDbXrefTextStyleTable() override;

    bool initialize(KtDbDatabase *xrefDb, KtDbXrefManager *manager, KtDbNestedList *nestedList,
                    bool keep) override;
    void closeAllData(bool all) override;
    KtDbObjectId getSymbolTableId() const override;
    bool checkNeedCloneRecord(KtDbObjectId id) override;
    int checkGenerateIdenticalRecord() override;
    Tavo::ErrorStatus redirectorToIdenticalRecord() override;
    Tavo::ErrorStatus cloneXrefRecordToHost(KtDbIdMapping &mapping) override;
    bool canProcessXrefRecord() const override;
    bool initialize(KtDbDatabase *hostDb) override;
    int getHostRecordDataByXrefName(bool openErased) override;

    KtDbSymbolTableRecord **getXrefRecord() override { return &m_pXrefRecord; }

    KtDbSymbolTableRecord **getHostRecord() override { return &m_pHostRecord; }

    /// A host style (not a shape file itself) of the shape's file name: 1; none: the name
    /// becomes "SHAPE|REF" and 0; a style that does not open: -1.
    int getHostRecordDataByXrefShape();

    bool isShape() const { return m_shape; }

private:
    KtDbSymbolTableRecord *m_pXrefRecord = nullptr;
    KtDbSymbolTableRecord *m_pHostRecord = nullptr;
    KtDbXrefSymbolStyleInfo *m_pStyleInfo = nullptr;
    bool m_shape = false;
};

/// Dimension styles: STANDARD of xref PLAN becomes PLAN|STANDARD; the record itself moves.
class PVDATABASE_EXPORT KtDbXrefDimStyleTable : public KtDbXrefSymbolTable
{
public:
    KtDbXrefDimStyleTable();
    ~KtDbXrefDimStyleTable() override;

    void closeAllData(bool all) override;
    KtDbObjectId getSymbolTableId() const override;
    int checkGenerateIdenticalRecord() override;
    Tavo::ErrorStatus cloneXrefRecordToHost(KtDbIdMapping &mapping) override;
    bool initialize(KtDbDatabase *hostDb) override;
    int getHostRecordDataByXrefName(bool openErased) override;

    KtDbSymbolTableRecord **getXrefRecord() override { return &m_pXrefRecord; }

    KtDbSymbolTableRecord **getHostRecord() override { return &m_pHostRecord; }

    using KtDbXrefSymbolTable::initialize;

private:
    KtDbSymbolTableRecord *m_pXrefRecord = nullptr;
    KtDbSymbolTableRecord *m_pHostRecord = nullptr;
};

/// Registered applications keep their names; one the host knows is mapped to it.
class PVDATABASE_EXPORT KtDbXrefRegAppTable : public KtDbXrefSymbolTable
{
public:
    KtDbXrefRegAppTable();
    ~KtDbXrefRegAppTable() override;

    void closeAllData(bool all) override;
    KtDbObjectId getSymbolTableId() const override;
    int checkGenerateIdenticalRecord() override;
    Tavo::ErrorStatus redirectorToIdenticalRecord() override;
    Tavo::ErrorStatus cloneXrefRecordToHost(KtDbIdMapping &mapping) override;
    bool initialize(KtDbDatabase *hostDb) override;
    int getHostRecordDataByXrefName(bool openErased) override;

    KtDbSymbolTableRecord **getXrefRecord() override { return &m_pXrefRecord; }

    KtDbSymbolTableRecord **getHostRecord() override { return &m_pHostRecord; }

    using KtDbXrefSymbolTable::initialize;

private:
    KtDbSymbolTableRecord *m_pXrefRecord = nullptr;
    KtDbSymbolTableRecord *m_pHostRecord = nullptr;
};

/// Merges the xref drawing's plot style names into the host's plot style name dictionary.
class PVDATABASE_EXPORT KtDbXrefDictionary
{
public:
    /// Opens both plot style name dictionaries for read.
    KtDbXrefDictionary(KtDbDatabase *hostDb, KtDbDatabase *xrefDb);
    /// Closes whatever it holds open.
    virtual ~KtDbXrefDictionary();

    KtDbXrefDictionary(const KtDbXrefDictionary &) = delete;
    KtDbXrefDictionary &operator=(const KtDbXrefDictionary &) = delete;

    /// Takes up one entry of the xref dictionary: false for an entry already redirected or
    /// not owned by the xref drawing (a repeated attach).
    virtual bool processXrefDictionary(KtDbObjectId entryId);
    /// Whether the host dictionary has an entry of the name; opens it.
    virtual bool checkIdenticalDictionary();
    /// Redirects the xref entry to the host's entry of the same name.
    virtual Tavo::ErrorStatus redirectorToIdenticalDictionary();
    /// Adds a placeholder of the name to the host and redirects the xref entry to it.
    virtual Tavo::ErrorStatus addXrefDictionaryToHost();

    /// Every entry of the xref dictionary in order; eInvalidInput without it; the first
    /// failure.
    Tavo::ErrorStatus resolveDictionary();

private:
    void closeEntries();

    KtDbDatabase *m_pHostDb = nullptr;
    KtDbDatabase *m_pXrefDb = nullptr;
    KtDbDictionary *m_pHostDict = nullptr;
    KtDbDictionary *m_pXrefDict = nullptr;
    KtDbObject *m_pHostEntry = nullptr;
    KtDbObject *m_pXrefEntry = nullptr;
    KtDbObjectId m_hostEntryId;
    KtDbObjectId m_xrefEntryId;
    KtString m_entryName;
    unsigned char m_flag = 0;
};
