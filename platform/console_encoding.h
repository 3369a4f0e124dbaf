#ifndef TENDON_PLATFORM_CONSOLE_ENCODING_H_
#define TENDON_PLATFORM_CONSOLE_ENCODING_H_

// How the console expects the program's own texts: the system code page of
// a Chinese Windows (GBK), or UTF-8 elsewhere.
enum class ConsoleEncoding { kUtf8, kGbk };

#ifdef _WIN32
inline constexpr ConsoleEncoding kConsoleEncoding = ConsoleEncoding::kGbk;
#else
inline constexpr ConsoleEncoding kConsoleEncoding = ConsoleEncoding::kUtf8;
#endif

#endif  // TENDON_PLATFORM_CONSOLE_ENCODING_H_
