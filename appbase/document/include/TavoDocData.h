// The data the application keeps for each open document beside its drawing.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

#include <string>

/// The last input of one space of a document. Points are world points.
struct TavoLastInput
{
    unsigned char isLastCmdPt = 0; ///< ISLASTCMDPT
    KtGePoint3d lastCmdPt;         ///< LASTCMDPT
    KtGePoint3d lastPoint;         ///< LASTPOINT
    double lastAngle = 0.0;        ///< LASTANGLE
    wchar_t *insName = nullptr;    ///< INSNAME; C heap, owned by the document data
};

/// The per-document values of the system variables that live with the document rather than in
/// its drawing, and the state of the commands that run in it. Texts on the C heap are owned
/// here and freed with the data.
class PVAPPBASE_EXPORT TavoDocData
{
public:
    /// The most command names the active-command stack holds.
    static constexpr int kMaxActiveCommands = 5;

    TavoDocData() = default;
    ~TavoDocData();
    TavoDocData(const TavoDocData &) = delete;
    TavoDocData &operator=(const TavoDocData &) = delete;

    /// Replaces the shape name by a copy of name (null clears it); false, name unchanged, when
    /// the copy cannot be made.
    bool setShapeName(const wchar_t *name);

    /// The shape name, or null.
    const wchar_t *shapeName() const { return _shapeName; }

    /// Replaces the stored command name by a copy of name (null clears it); false, unchanged,
    /// when the copy cannot be made.
    bool setStoredCommandName(const wchar_t *name);

    const wchar_t *storedCommandName() const { return _storedCommandName; }

    /// Replaces INSNAME of the last-input record by a copy of name; false when it cannot be
    /// copied.
    bool setInsName(const wchar_t *name);

    /// Pushes a command name; a push onto a full stack drops the oldest name.
    void pushActiveCommand(const wchar_t *name);
    /// Drops the newest name; nothing on an empty stack.
    void popActiveCommand();

    int activeCommandCount() const { return _activeCommandCount; }

    /// The name at index, 0 the oldest; empty outside the stack.
    std::wstring activeCommand(int index) const;

    double _area = 0.0;       ///< AREA
    double _perimeter = 0.0;  ///< PERIMETER
    double _circleRad = 0.0;  ///< CIRCLERAD
    double _offsetDist = 0.0; ///< OFFSETDIST
    short _dbmod = 0;         ///< DBMOD
    short _polySides = 0;     ///< POLYSIDES
    double _tspaceFac = 0.0;  ///< TSPACEFAC
    short _tspaceType = 1;    ///< TSPACETYPE
    std::wstring _hatchPatternName;
    bool _transparentCommand = false;
    /// The linear unit and precision of the alternate units, which the real-in-units
    /// conversion uses.
    short _altUnit = 0;
    short _altPrecision = 0;
    unsigned char _ignoreMenuWQuote = 0;  ///< IGNOREMENUWQUOTE
    unsigned char _ignoreOsnapTanPer = 0; ///< IGNOREOSNAPTANPER
    TavoLastInput _currentLastX;          ///< the last input of the current space

private:
    wchar_t *_shapeName = nullptr;
    wchar_t *_storedCommandName = nullptr;
    std::wstring _activeCommands[kMaxActiveCommands];
    int _activeCommandCount = 0;
};
