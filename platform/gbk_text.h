#ifndef TENDON_PLATFORM_GBK_TEXT_H_
#define TENDON_PLATFORM_GBK_TEXT_H_

#include <string>

// Tendon names are GBK bytes. These give them for places that read other
// encodings; a byte sequence that is not GBK becomes '?'.

// As UTF-8, for files such as SVG that must be UTF-8 everywhere.
std::string gbkToUtf8(const std::string& gbk);

// As the console shows text: unchanged on Windows, whose console is GBK;
// UTF-8 elsewhere.
std::string gbkForConsole(const std::string& gbk);

// A text in the system's narrow code page (a folder typed or given on the
// command line) as UTF-8: converted from the ANSI code page on Windows,
// already UTF-8 elsewhere.
std::string narrowTextToUtf8(const std::string& text);

// A UTF-8 text (an output file's name) as the console shows it: in the
// ANSI code page on Windows (what is not there becomes '?'), unchanged
// elsewhere.
std::string utf8ForConsole(const std::string& utf8);

#endif  // TENDON_PLATFORM_GBK_TEXT_H_
