// The input sources a document's input pump asks before each read: the fiber data exchange, the
// script, queued LISP expressions and menu macros.
#pragma once

#include "PvAppBaseExport.h"

class ITavoCoreUIOContext;
class ITavoCoreUserIO;
class TavoDocContext;
class TavoFDEUserInteraction;

/// What one pass of the input pump hands each input source.
struct PVAPPBASE_EXPORT TavoMiscInteractionContext
{
    /// Bits of flags.
    enum Flag : unsigned char {
        kDone = 0x01,   ///< the acquisition ends with result
        kQueued = 0x02, ///< input records were queued
    };

    TavoMiscInteractionContext(ITavoCoreUIOContext *inputContext, ITavoCoreUserIO *coreUserIO,
                               TavoFDEUserInteraction *userInteraction, TavoDocContext *docContext)
        : coreUserIO(coreUserIO),
          inputContext(inputContext),
          userInteraction(userInteraction),
          docContext(docContext)
    {}

    /// Clears the flags for the next pass.
    void reset() { flags = 0; }

    bool isDone() const { return (flags & kDone) != 0; }

    bool hasQueued() const { return (flags & kQueued) != 0; }

    /// Ends the acquisition with value.
    void finish(int value)
    {
        result = value;
        flags = static_cast<unsigned char>(flags | kDone);
    }

    void markQueued() { flags = static_cast<unsigned char>(flags | kQueued); }

    unsigned char flags = 0;
    int result = -1;
    ITavoCoreUserIO *coreUserIO;       ///< may be null
    ITavoCoreUIOContext *inputContext; ///< null outside an acquisition
    TavoFDEUserInteraction *userInteraction;
    TavoDocContext *docContext;
};

/// One input source of the pump. Every operation does nothing here.
class PVAPPBASE_EXPORT TavoMiscInteractionBase
{
public:
    TavoMiscInteractionBase() = default;
    virtual ~TavoMiscInteractionBase();
    TavoMiscInteractionBase(const TavoMiscInteractionBase &) = delete;
    TavoMiscInteractionBase &operator=(const TavoMiscInteractionBase &) = delete;

    /// The running command is cancelled.
    virtual void doCancel(TavoMiscInteractionContext &context);
    /// The document closes.
    virtual void doCloseDoc(TavoMiscInteractionContext &context);
    /// The source's turn before a read: it may queue input (kQueued) or end the acquisition
    /// (kDone with the result).
    virtual void doCoreInput(TavoMiscInteractionContext &context);
    /// After the user interaction's requireNextOperation: true, possibly with result replaced,
    /// stops the walk over the sources. False here.
    virtual bool postRequireNextOperation(TavoMiscInteractionContext &context, int &result);
};
