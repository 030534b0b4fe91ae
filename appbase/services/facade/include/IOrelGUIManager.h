// Colour picking, on/off prompts and object-snap modes of the internal interface layer.
#pragma once

#include "PvAppBaseExport.h"

class ITavoBuildInCommandContext;
class KtCmColor;
class KtDbDatabase;
class OrelString;

/// Results are RTNORM or RTERROR unless said otherwise.
class PVAPPBASE_EXPORT IOrelGUIManager
{
public:
    virtual ~IOrelGUIManager();

    /// Asks for a colour with prompt (none when null); the request's result. color is the
    /// colour offered and the answer.
    virtual int getColorFromUser(ITavoBuildInCommandContext *context, KtDbDatabase *database,
                                 KtCmColor &color, OrelString *prompt) = 0;
    /// Records a colour-book colour in the database's colour dictionary, made when missing;
    /// RTNORM without doing anything for any other colour, RTERROR when the dictionary cannot be
    /// made or opened for write.
    virtual int addColorBookEntry(KtDbDatabase *database, KtCmColor &color, bool flag) = 0;
    /// Asks whether the on/off variable name is to be on, off or toggled, and sets it.
    virtual int setOnOff(const OrelString &name) = 0;
    /// The same for the bits of mask of an integer variable; the prompt shows displayName, or
    /// the variable's name when it is empty.
    virtual int setOnOff(const OrelString &name, const OrelString &displayName, int mask) = 0;
    /// Switches the object-snap modes of modes in OSMODE (0 turns every mode off). RTNORM.
    virtual int setOsmode(int modes) = 0;
};
