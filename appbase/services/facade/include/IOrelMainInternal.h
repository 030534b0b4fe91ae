// The closing flag, support paths and active graphics of the internal interface layer.
#pragma once

#include "PvAppBaseExport.h"

class COrelPaths;
class TavoGraphics;
class TgString;

/// The main service. Its owner destroys it through its own class, so the destructor is not
/// virtual.
class PVAPPBASE_EXPORT IOrelMainInternal
{
public:
    virtual void setIsClosing(int closing) = 0;
    /// 0 until setIsClosing.
    virtual int isClosing() = 0;
    /// The support-path object held.
    virtual COrelPaths *getSystemPaths() = 0;
    /// Holds paths instead; the object held before is not destroyed.
    virtual void setSystemPaths(COrelPaths *paths) = 0;
    /// Does nothing: false.
    virtual bool doCustomErrorQAStuff(const TgString &text) = 0;
    /// The graphics of the active document, or null without one.
    virtual TavoGraphics *activeGraphics() = 0;

protected:
    ~IOrelMainInternal() = default;
};
