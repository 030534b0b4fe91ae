// The inputs of the selection prompt that ask for a window, polygon, fence or group name.
#pragma once

#include "PvAppBaseExport.h"

class TavoAcquireInput;
class TavoEntSelector;
struct TavoEntSelectParameter;

/// Asks the geometry of one selection keyword and writes it into the selector's parameter
/// (points in the view's projection-plane coordinates, box, kind, mode and view number) and
/// into the selector's input points (current UCS), or, for a group, into the selector's group
/// set. Made for one keyword by createSelectorInput, asked once, then deleted.
class PVAPPBASE_EXPORT TavoEntitySelectorInput
{
public:
    /// The requester and the parameter are the selector's (not owned).
    TavoEntitySelectorInput(TavoAcquireInput *requester, TavoEntSelectParameter *parameter)
        : m_requester(requester), m_parameter(parameter)
    {}

    virtual ~TavoEntitySelectorInput() = default;
    TavoEntitySelectorInput(const TavoEntitySelectorInput &) = delete;
    TavoEntitySelectorInput &operator=(const TavoEntitySelectorInput &) = delete;

    /// The input for selection type selType: 13 window, 15 crossing, 16 box, 18 fence,
    /// 19 window polygon, 20 crossing polygon, 21 group; 14, 17 and 22 ask nothing; any other
    /// type gives the default input. The caller deletes it.
    static TavoEntitySelectorInput *createSelectorInput(int selType, TavoAcquireInput *requester,
                                                        TavoEntSelectParameter *parameter);

    /// Asks the user and answers a prompt status: 5100, 5000 (Enter before any polygon
    /// vertex), -5002 (cancelled) or -5001 (no graphics or a failed conversion).
    virtual int askInput(TavoEntSelector *selector) = 0;

    TavoAcquireInput *requester() const { return m_requester; }

    TavoEntSelectParameter *parameter() const { return m_parameter; }

    /// Kind and mode into the parameter with the active view's number; style onto the
    /// requester when applyStyle; then flagsToAdd set (unless all are set already) and
    /// flagsToClear cleared on the requester, each change announced.
    void syncSelectorParam(int kind, int mode, int style, unsigned flagsToAdd,
                           unsigned flagsToClear, bool applyStyle);

protected:
    /// The window, crossing and box question with the window cursor.
    int askWindowInput(TavoEntSelector *selector);
    /// Asks two corners with requester: the parameter's points and box become them (view
    /// plane). status receives the result too.
    int _doWindow(TavoAcquireInput &requester, int &status);
    /// The window and crossing polygon question with the window cursor.
    int askFenceOrPolygon(TavoEntSelector *selector);
    /// Asks the vertices of a polygon (selType 19 or 20) or fence (18) with requester,
    /// drawing them translucent; the parameter's points and box take them (view plane).
    /// status becomes 5000 on Enter before any vertex.
    int _doPolygonOrFence(TavoAcquireInput &requester, int selType, int &status);
    /// The parameter's points back in UCS become the selector's input points.
    void storeInputPoints(TavoEntSelector *selector) const;

private:
    TavoAcquireInput *m_requester;
    TavoEntSelectParameter *m_parameter;
};

/// Window (type 13): kind 2, mode 0.
class PVAPPBASE_EXPORT TavoEntityWindowSelectorInput : public TavoEntitySelectorInput
{
public:
    using TavoEntitySelectorInput::TavoEntitySelectorInput;
    int askInput(TavoEntSelector *selector) override;
};

/// Crossing (type 15): kind 2, mode 1.
class PVAPPBASE_EXPORT TavoEntityCrossSelectorInput : public TavoEntitySelectorInput
{
public:
    using TavoEntitySelectorInput::TavoEntitySelectorInput;
    int askInput(TavoEntSelector *selector) override;
};

/// Box (type 16): kind 2, mode 3; the graphics decide window or crossing by the drag direction.
class PVAPPBASE_EXPORT TavoEntityBoxSelectorInput : public TavoEntitySelectorInput
{
public:
    using TavoEntitySelectorInput::TavoEntitySelectorInput;
    int askInput(TavoEntSelector *selector) override;
};

/// Fence (type 18): kind 4, mode 1.
class PVAPPBASE_EXPORT TavoEntityFenceSelectorInput : public TavoEntitySelectorInput
{
public:
    using TavoEntitySelectorInput::TavoEntitySelectorInput;
    int askInput(TavoEntSelector *selector) override;
};

/// Window polygon (type 19): kind 1, mode 0.
class PVAPPBASE_EXPORT TavoEntityWPolygonSelectorInput : public TavoEntitySelectorInput
{
public:
    using TavoEntitySelectorInput::TavoEntitySelectorInput;
    int askInput(TavoEntSelector *selector) override;
};

/// Crossing polygon (type 20): kind 1, mode 1.
class PVAPPBASE_EXPORT TavoEntityCPolygonSelectorInput : public TavoEntitySelectorInput
{
public:
    using TavoEntitySelectorInput::TavoEntitySelectorInput;
    int askInput(TavoEntSelector *selector) override;
};

/// Group (type 21): kind 5, mode 0; the members of the named group go into the group set.
class PVAPPBASE_EXPORT TavoEntityGroupSelectorInput : public TavoEntitySelectorInput
{
public:
    using TavoEntitySelectorInput::TavoEntitySelectorInput;
    int askInput(TavoEntSelector *selector) override;

    /// The size of the group-name buffer, terminator included.
    static constexpr int kNameBufferSize = 512;
};

/// Last, ALL and X (types 14, 17, 22): nothing to ask; the selector's status becomes 5100.
class PVAPPBASE_EXPORT TavoEntityDummySelectorInput : public TavoEntitySelectorInput
{
public:
    using TavoEntitySelectorInput::TavoEntitySelectorInput;
    int askInput(TavoEntSelector *selector) override;
};

/// Any other type: the selector's selection type becomes 7 (a keyword) and its status -5005.
class PVAPPBASE_EXPORT TavoEntityDefaultSelectorInput : public TavoEntitySelectorInput
{
public:
    using TavoEntitySelectorInput::TavoEntitySelectorInput;
    int askInput(TavoEntSelector *selector) override;
};
