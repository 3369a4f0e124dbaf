#ifndef TENDON_PLATFORM_GBK_TEXT_H_
#define TENDON_PLATFORM_GBK_TEXT_H_

#include <cstddef>
#include <string>

// Tendon names are GBK bytes; these give them to places of other encodings.

// As UTF-8 (SVG, HTML, JSON). A sequence that is no GBK character becomes
// U+FFFD; `allGbk`, when given, says whether every byte was part of one.
std::string gbkToUtf8(const std::string& gbk, bool* allGbk = nullptr);

// The longest start of `gbk`, at most `mostBytes`, that cuts no character as
// gbkToUtf8 reads them: a lead byte whose pair is no character stands alone.
std::size_t gbkCharacterCut(const std::string& gbk, std::size_t mostBytes);

// A narrow code page text (a folder typed or given) as UTF-8: from the ANSI
// code page on Windows; elsewhere taken as UTF-8, what is not as U+FFFD.
std::string narrowTextToUtf8(const std::string& text);

// `text` with each byte outside a well-formed UTF-8 character as U+FFFD, so
// what the inspector writes is valid UTF-8 even for names of other encodings.
std::string validUtf8(const std::string& text);

// UTF-8 text as the console shows it: in the ANSI code page on Windows (what
// it lacks as '?'), unchanged elsewhere.
std::string utf8ForConsole(const std::string& utf8);

// A character the code page lacks, for a Chinese text: “ß”（U+00DF）, itself
// and its number, since such a console shows '?'; "" for "".
std::string characterNamed(const std::string& utf8);

#endif  // TENDON_PLATFORM_GBK_TEXT_H_
