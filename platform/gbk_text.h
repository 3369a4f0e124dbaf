#ifndef TENDON_PLATFORM_GBK_TEXT_H_
#define TENDON_PLATFORM_GBK_TEXT_H_

#include <cstddef>
#include <string>

// Tendon names are GBK bytes. These give them for places that read other
// encodings.

// As UTF-8, for files such as SVG, HTML and JSON that are UTF-8 everywhere.
// A byte sequence that is not a GBK character becomes U+FFFD; `allGbk`, when
// given, says whether every byte was part of a GBK character.
std::string gbkToUtf8(const std::string& gbk, bool* allGbk = nullptr);

// Where the start of `gbk` that is at most `mostBytes` long ends without
// cutting a character as gbkToUtf8 reads them: a lead byte whose pair is
// no character stands alone, so the byte after it may begin the next.
std::size_t gbkCharacterCut(const std::string& gbk, std::size_t mostBytes);

// A text in the system's narrow code page (a folder typed or given on the
// command line) as UTF-8: converted from the ANSI code page on Windows,
// taken as UTF-8 elsewhere (what is not, as U+FFFD).
std::string narrowTextToUtf8(const std::string& text);

// `text` with each byte that does not belong to a well-formed UTF-8
// character replaced by U+FFFD: whatever the inspector writes is valid
// UTF-8, even for names of another encoding.
std::string validUtf8(const std::string& text);

// A UTF-8 text (an output file's name, a message) as the console shows it:
// in the ANSI code page on Windows (what is not there becomes '?'),
// unchanged elsewhere.
std::string utf8ForConsole(const std::string& utf8);

// A character the code page lacks, for a Chinese text: “ß”（U+00DF）, as
// itself and as its number, since a console of that code page shows it as
// '?'; "" for "".
std::string characterNamed(const std::string& utf8);

#endif  // TENDON_PLATFORM_GBK_TEXT_H_
