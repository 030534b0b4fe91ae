#pragma once

// Helpers the font services and the font resolution share.

#include "KtString.h"

class KtDbDatabase;
class KtDbHostApplicationServices;
class KtFont;

/// text without leading white space; empty for null.
KtString ktFontTrimLeft(const wchar_t *text);
/// Whether text ends in suffix, ignoring case.
bool ktFontEndsWithNoCase(const KtString &text, const wchar_t *suffix);
bool ktFontIsBigFont(const KtFont *font);
bool ktFontIsShx(KtFont *font);
/// host's findFile of name into a zeroed buffer of bufferLength characters; the buffer's text.
/// found (when given) tells whether findFile answered eOk. Empty without host or name.
KtString ktFontFind(KtDbHostApplicationServices *host, const KtString &name, KtDbDatabase *db,
                    int hint, bool *found, int bufferLength);
/// The host's substitute for name (of that kind), or name itself when it offers none.
KtString ktFontSubstitute(KtDbHostApplicationServices *host, const KtString &name, int kind);
/// Enters font under key, handing the table the caller's reference.
void ktFontEnterOwned(const KtString &key, KtFont *font, const KtString &path);
/// Enters font under key, with a reference of its own unless the entry holds it already.
void ktFontEnterShared(const KtString &key, KtFont *font, const KtString &path);
