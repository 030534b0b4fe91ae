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

Tavo::ErrorStatus KtSysVarValidator<KtDbHardPointerId>::validateMember(Tavo::ErrorStatus)
{
    if (value.isNull())
        return Tavo::eOk;
    // Stubs and symbol tables are not in the library yet: refuse rather than pass an id
    // nothing has looked at.
    status = Tavo::eNotImplementedYet;
    return status;
}
