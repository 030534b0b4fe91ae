// The membership checks of object-id variables.

#include "KtSysVarValidator.h"

Tavo::ErrorStatus KtSysVarValidator<KtDbHardPointerId>::ValidateDimBlock()
{
    return validateMember(Tavo::eInvalidBlockName);
}

Tavo::ErrorStatus KtSysVarValidator<KtDbHardPointerId>::ValidateTextStyle(bool)
{
    return validateMember(Tavo::eInvalidTextStyle);
}

Tavo::ErrorStatus KtSysVarValidator<KtDbHardPointerId>::ValidateLinetype(bool)
{
    return validateMember(Tavo::eUndefinedLineType);
}

Tavo::ErrorStatus
KtSysVarValidator<KtDbHardPointerId>::validateMember(Tavo::ErrorStatus invalidIdStatus)
{
    if (value.isNull())
        return Tavo::eOk;
    if (!value.isValid()) {
        status = invalidIdStatus;
        return status;
    }
    // Without a database there is no table to look in.
    if (!database && !value.database())
        return Tavo::eOk;
    // The table lookup needs the symbol tables, which the library does not have yet: refuse
    // rather than pass an id that nothing has looked at.
    status = Tavo::eNotImplementedYet;
    return status;
}
