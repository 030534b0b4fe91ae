// The texts the runtime system throws as fatal errors: each text is written here once.
#pragma once

namespace PvRxFatalText {
/// A fatal error without a text of its own.
inline constexpr wchar_t kDefault[] = L"Error abort!";
/// The format of KtRxModuleGlobal::moduleFatalError(int).
inline constexpr wchar_t kCode[] = L"Rx module fatal error, code is %d";
inline constexpr wchar_t kNoProtocolExtension[] = L"Fail to get protocol extension object";
/// A class registered anew under a name whose cached descriptor is another one.
inline constexpr wchar_t kStaleClassCache[] = L"";
inline constexpr wchar_t kSystemStartedTwice[] = L"KtRxModuleGlobal has initialized already!!!";
inline constexpr wchar_t kRootClassExists[] = L"RX-Root class has already existed!!";
inline constexpr wchar_t kClassRegisteredTwice[] =
        L"Try to regist a rxclass which is already registed!!";
inline constexpr wchar_t kClassRegisterOrder[] = L"Regist rx class with wrong order!!!";
inline constexpr wchar_t kClassDeleteOrder[] = L"Delete rx class in wrong order!!!";
inline constexpr wchar_t kStringIndexOutOfRange[] = L"KtRxString::at - index out bound!!";
inline constexpr wchar_t kDictionaryInvalidId[] = L"KtRxDictionary::atPut - Invalid id";
/// Format with the module's file name.
inline constexpr wchar_t kModuleNotFound[] = L"Cannot find module: \"%ls\"";
/// Format with the module's file name.
inline constexpr wchar_t kNoEntryPoint[] = L"Cannot find KRX entry point from module: \"%ls\"!!!";
/// Format with the service name.
inline constexpr wchar_t kServiceRegisteredTwice[] = L"Register service : \"%ls\" repeatedly!";
inline constexpr wchar_t kNoHostServices[] = L"Cannot get host application service object!";
} // namespace PvRxFatalText
