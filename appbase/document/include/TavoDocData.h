// The data the application keeps for each open document beside its drawing.
#pragma once

#include "KtArray.h"
#include "KtDbGlobals.h"
#include "KtDbObjectId.h"
#include "KtDbUCSInfo.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvAppBaseExport.h"
#include "PvVector.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

class KtDbLayerColorTable;
class KtDwgFileHandle;
class KtGsView;
class KtRxObject;
class TavoAppMsgUtil;
class TavoDocDataContext;
class TavoHatchUpdateManager;
class TavoSelectSet;
struct resbuf;

/// The last input of one space of a document. Points are world points. The record owns its
/// block name (C heap) and its attached object.
struct PVAPPBASE_EXPORT TavoLastInput
{
    TavoLastInput() = default;
    ~TavoLastInput();
    TavoLastInput(const TavoLastInput &) = delete;
    TavoLastInput &operator=(const TavoLastInput &) = delete;

    unsigned char isLastCmdPt = 0; ///< ISLASTCMDPT
    KtGePoint3d lastCmdPt;         ///< LASTCMDPT
    KtGePoint3d lastPoint;         ///< LASTPOINT
    double lastAngle = 0.0;        ///< LASTANGLE
    /// Updated by the point input after each picked point.
    double pointInputValue = 0.0;
    wchar_t *insName = nullptr; ///< INSNAME
    KtRxObject *attached = nullptr;
};

/// The UCS list of a view or of a document: up to ten entries, the oldest first; callers may
/// change it in place.
struct TavoUcsSaveList
{
    static constexpr int kCapacity = 10;
    int count = 0;
    KtDbUCSInfo items[kCapacity];
};

/// The per-document store of editor state that outlives single commands: the last input of
/// each space, the values behind the document's own system variables, the state of the commands
/// that run in it, the database-modified stack, named arbitrary data, refedit work sets and
/// the data of the last drag and drop. Texts on the C heap are owned here and freed with the
/// data.
class PVAPPBASE_EXPORT TavoDocData : public KtDbGlobals
{
public:
    /// The most command names the running-command stack holds.
    static constexpr int kMaxActiveCommands = 5;

    /// Keys of the arbitrary data compare as KtString values.
    struct KeyLess
    {
        bool operator()(const KtString &a, const KtString &b) const { return a.compare(b) < 0; }
    };

    using ArbitraryDataMap = std::map<KtString, resbuf *, KeyLess>;
    using RefeditWorkSets = PvVector<PvVector<KtDbObjectId>>;

    /// Data of the document of context (null: a data without a context, whose message utility
    /// has no document).
    explicit TavoDocData(TavoDocDataContext *context = nullptr);
    /// Releases every arbitrary-data chain.
    ~TavoDocData() override;
    TavoDocData(const TavoDocData &) = delete;
    TavoDocData &operator=(const TavoDocData &) = delete;

    TavoDocDataContext *dataContext() const { return _dataContext; }

    /// The paper-space record while the active view of the context's graphics shows paper
    /// space, otherwise the model-space record.
    TavoLastInput &_currentLastX();
    const TavoLastInput &_currentLastX() const;

    TavoLastInput &modelSpaceLastX() { return _lastXModel; }

    TavoLastInput &paperSpaceLastX() { return _lastXPaper; }

    /// The previous autosave time becomes the current tick count.
    void ResetPrevAutSaveTime();

    void setVpMaximizedState(bool maximized) { _vpMaximized = maximized ? 1 : 0; }

    bool vpMaximizedState() const { return _vpMaximized != 0; }

    /// The view's own list when view is given and shows paper space; otherwise the document's.
    TavoUcsSaveList *ucsSaveList(KtGsView *view);

    /// Null: layers take their colours from their records.
    const KtDbLayerColorTable *getLayerColorTable() const override { return _layerColorTable; }

    TavoHatchUpdateManager *hatchUpdManager() const { return _hatchUpdManager; }

    /// The tick count of the last run of the application's message pump.
    std::uint32_t lastMsgPumpTime() const { return _lastMsgPumpTime; }

    void setLastMsgPumpTime(std::uint32_t ticks) { _lastMsgPumpTime = ticks; }

    /// Pushes the current DBMOD value.
    void pushDbMod();
    /// eOk with the newest pushed value back in DBMOD; eIllegalReplacement, DBMOD unchanged, when
    /// nothing was pushed.
    Tavo::ErrorStatus popDbMod();

    int dbModDepth() const { return int(_dbModStack.size()); }

    /// Non-zero flags are stored. Zero clears them, unless force is false and a plug-in command
    /// drives the document through its fiber data exchange; then nothing changes.
    void setCmdInProgFlags(std::uint16_t flags, bool force);

    std::uint16_t cmdInProgFlags() const { return _cmdInProgFlags; }

    /// Stores chain under key and takes it over; a chain stored under the key before is
    /// released first. Storing the chain the key already holds changes nothing.
    void setArbitraryData(const KtString &key, resbuf *chain);
    /// The stored chain itself, or null; it stays owned here.
    resbuf *arbitraryData(const KtString &key) const;
    /// Releases the key's chain and forgets the key; nothing for an unknown key.
    void removeArbitraryData(const KtString &key);

    int arbitraryDataCount() const { return int(_arbitraryData.size()); }

    /// Appends a work set holding ids (sharing their storage until either side changes).
    void addRefeditWorkSet(const PvVector<KtDbObjectId> &ids);
    /// Removes the first work set that holds id; nothing when none does.
    void removeRefeditWorkSet(const KtDbObjectId &id);
    /// Empties every work set, then removes them all.
    void clearRefeditWorkSet();

    RefeditWorkSets &refeditWorkSet() { return _refeditWorkSets; }

    bool isRefeditWorkSetEmpty() const { return _refeditWorkSets.isEmpty(); }

    /// The document's current long transaction; null when none is checked out.
    KtDbObjectId curLongTransaction() const { return _curLongTransaction; }

    void setCurLongTransaction(KtDbObjectId id) { _curLongTransaction = id; }

    /// The data object of the last drop (not owned), with its insertion point copied to point.
    void *GetOleObjectData(KtGePoint3d &point) const;
    void SetOleObjectData(void *dataObject, const KtGePoint3d &point);

    /// The selection set being dragged (not owned), or null.
    TavoSelectSet *GetDragEntitySSet() const { return _dragSSet; }

    void SetDragEntitySSet(TavoSelectSet *set) { _dragSSet = set; }

    /// The entities erased last; nothing of the system adds to it.
    KtArray<KtDbObjectId> &lastErasedEntityList() { return _lastErasedEntities; }

    /// Owned; made for the document and this data.
    TavoAppMsgUtil *appMsgUtil() const { return _appMsgUtil.get(); }

    /// Replaces the shape name by a copy of name (null clears it); false, name unchanged, when
    /// the copy cannot be made.
    bool setShapeName(const wchar_t *name);

    /// The shape name, or null.
    const wchar_t *shapeName() const { return _shapeName; }

    /// Replaces the stored command name by a copy of name (null clears it); false, unchanged,
    /// when the copy cannot be made.
    bool setStoredCommandName(const wchar_t *name);

    const wchar_t *storedCommandName() const { return _storedCommandName; }

    /// Replaces INSNAME of the current space's record by a copy of name; false when it cannot
    /// be copied.
    bool setInsName(const wchar_t *name);

    /// Pushes a command name; a push onto a full stack drops the oldest name.
    void pushActiveCommand(const wchar_t *name);
    /// Drops the newest name; nothing on an empty stack.
    void popActiveCommand();

    int activeCommandCount() const { return _activeCommandCount; }

    /// The name at index, 0 the oldest; empty outside the stack.
    std::wstring activeCommand(int index) const;

    // Values behind document system variables.
    double _area = 0.0;                   ///< AREA
    std::int32_t _dbmod = 0;              ///< DBMOD
    double _perimeter = 0.0;              ///< PERIMETER
    short _tspaceType = 1;                ///< TSPACETYPE
    double _tspaceFac = 1.0;              ///< TSPACEFAC, within its range 0.25 to 4 from the start
    double _circleRad = 0.0;              ///< CIRCLERAD
    short _polySides = 4;                 ///< POLYSIDES
    double _offsetDist = -1.0;            ///< OFFSETDIST
    std::wstring _hatchPatternName;       ///< HPNAME
    unsigned char _ignoreMenuWQuote = 0;  ///< IGNOREMENUWQUOTE
    unsigned char _ignoreOsnapTanPer = 0; ///< IGNOREOSNAPTANPER
    /// The linear unit and precision of the document's alternate units, which the
    /// real-in-units conversion uses.
    short _altPrecision = 4;
    short _altUnit = 2;

    /// Bit 0x01 while a typed LISP expression or a LISP-defined command is evaluated; bits 0x04,
    /// 0x08 and 0x10 belong to the input layer.
    std::uint32_t _scriptCmdLineState = 0;
    /// Set to 1 by the command prompt's wait.
    std::uint32_t _messageDisplay = 0;
    /// Tested with the state word before a file name is asked on the command line.
    unsigned char _promptFlag = 0;
    /// Set while a program, not a script, supplies the input.
    unsigned char _programInput = 0;
    /// Whether text answers read from a script are evaluated (TEXTEVAL 1 for the answer).
    unsigned char _evalTextUnderScript = 0;
    /// 0 while the user-break switch is off.
    unsigned char _userBreakState = 1;
    unsigned char _invertLayerFilter = 0;
    unsigned char _useCurrentFilter = 0;
    std::uint32_t _prevAutoSaveTime = 0;
    std::uint32_t _lastMsgPumpTime = 0;
    /// Set while the shell closes the document, so that a second close does nothing.
    unsigned char _closing = 0;
    /// Whether an editor reactor may veto the saving of the document's drawing.
    unsigned char _allowSaveVeto = 1;
    /// Set while a plug-in command runs.
    unsigned char _pluginCommand = 0;

    // Command names and repetition.
    std::wstring _lastCommand;
    std::wstring _currentCommand;
    wchar_t *_repeatText = nullptr; ///< C heap, owned; null when nothing repeats
    unsigned char _repeatSkipEcho = 0;
    bool _transparentCommand = false;

    // Drawing-file state.
    KtDwgFileHandle *_pendingDwgFile = nullptr;
    void *_dxfFileHandle = nullptr;
    std::int16_t _loadStatus = 0;
    std::int32_t _savedDbmod = 0;

    // DXF-out settings.
    std::int32_t _dxfOutVersion = 0;
    std::int32_t _dxfOutMaintenance = 0;
    std::int16_t _dxfOutPrecision = 16;
    /// Bit 0 binary, bit 1 selected objects only, bit 2 save the preview image.
    std::uint8_t _dxfOutFlags = 0;

    /// Where the last arc and line that calIntersectPt met crossed, the first and the second.
    KtGePoint2d _intersectPt[2];

private:
    TavoDocDataContext *_dataContext;
    TavoLastInput _lastXModel;
    TavoLastInput _lastXPaper;
    wchar_t *_shapeName = nullptr; ///< SHPNAME
    wchar_t *_storedCommandName = nullptr;
    std::wstring _activeCommands[kMaxActiveCommands]; ///< CMDNAMES, the newest last
    int _activeCommandCount = 0;
    std::uint16_t _cmdInProgFlags = 0;
    std::unique_ptr<TavoAppMsgUtil> _appMsgUtil;
    std::deque<std::int32_t> _dbModStack;
    ArbitraryDataMap _arbitraryData;
    RefeditWorkSets _refeditWorkSets;
    KtDbObjectId _curLongTransaction;
    unsigned char _vpMaximized = 0;
    TavoUcsSaveList _ucsSaveList;
    KtDbLayerColorTable *_layerColorTable = nullptr;
    TavoHatchUpdateManager *_hatchUpdManager = nullptr;
    void *_oleDataObject = nullptr;
    KtGePoint3d _olePoint;
    TavoSelectSet *_dragSSet = nullptr;
    KtArray<KtDbObjectId> _lastErasedEntities{0, 8};

    // The held main object of a complex entity made from lists.
public:
    /// The polyline, block reference or block definition whose pieces the next lists bring;
    /// owned, outside any database, null while nothing is held.
    std::unique_ptr<KtRxObject> _heldMainObject;

    // Where the function interface's walks over dictionaries stand in this document.
    /// The entry answered last (null before the first) and whether the walk passed the last.
    struct DictWalkPosition
    {
        KtDbObjectId entry;
        bool ended = false;
    };

    /// By dictionary.
    std::map<KtDbObjectId, DictWalkPosition> _dictWalkPositions;
};

/// Whether the document's fiber data exchange currently runs a plug-in command: by default the
/// active exchange context's flag 0x04; a test without documents installs its own answer.
using TavoPluginExchangeQuery = bool (*)(const TavoDocData *data);
/// Installs query (null: the default) and answers the former one.
PVAPPBASE_EXPORT TavoPluginExchangeQuery tavoSetPluginExchangeQuery(TavoPluginExchangeQuery query);
