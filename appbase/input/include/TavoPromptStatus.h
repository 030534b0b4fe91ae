// The status of every input request and of the input point manager's notifications.
#pragma once

namespace Tavo {

/// What a request answers. 0 to 4999 is the index of the keyword typed.
enum PromptStatus : int {
    RTNORMAL = 5100,      ///< the request got its value
    RTNONE = 5000,        ///< null answer: Enter, or an ending space, with nothing typed
    RTFAILED = -5001,     ///< bad arguments, no document, or a failure of the dispatcher
    RTCANCELLED = -5002,  ///< the user cancelled
    RTREFUSED = -5003,    ///< the call is refused in the present state
    RTKWORD = -5005,      ///< a keyword, or text where the request accepts it
    RTSTRING = 5005,      ///< typed text that is not a value (turned into RTKWORD on return)
    RTREAL = 5001,        ///< a typed distance
    RTPOINT = 5002,       ///< a point of a raw read
    RTANGLE = 5004,       ///< a typed angle
    RTENAME = 5006,       ///< a picked entity was delivered
    RTPICKS = 5007,       ///< a selection set was delivered
    RTCOREINPUT10 = 5027, ///< the core input ended with its code 10
    RTSCALENUMBER = 5050, ///< the scale-factor request got a typed number
    RTKWORDLAST = 4999,   ///< the highest keyword index
};

} // namespace Tavo
