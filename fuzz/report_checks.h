#ifndef TENDON_FUZZ_REPORT_CHECKS_H_
#define TENDON_FUZZ_REPORT_CHECKS_H_

#include <string>

// What the readback fuzzer asks of each text the inspector writes. Each
// returns "" when the text is sound, else the first thing wrong with it.

// Well-formed UTF-8: no stray or overlong byte, no surrogate, nothing past
// U+10FFFF.
std::string utf8Problem(const std::string& text);

// Text for a terminal: UTF-8, no control character but line feed and tab
// (no escape sequence may hide or recolour what follows), no line wider
// than a few screens.
std::string consoleProblem(const std::string& text);

// A CSV file as the inspector writes it: a UTF-8 byte-order mark, then RFC
// 4180 records ended by CR LF, each with as many fields as the header; no
// cell a spreadsheet would run as a formula (one beginning with = + - @, a
// tab or a carriage return, unless a finite number's decimal or a text
// constant ="…").
std::string csvProblem(const std::string& text);

// A JSON document (RFC 8259), UTF-8: checked by a JSON parser where one is
// built in (report_checks_parsers.cc), elsewhere only as UTF-8.
std::string jsonProblem(const std::string& text);

// A well-formed XML document, as an SVG file must be: checked by an XML
// parser where one is built in, elsewhere only as UTF-8.
std::string xmlProblem(const std::string& text);

#endif  // TENDON_FUZZ_REPORT_CHECKS_H_
