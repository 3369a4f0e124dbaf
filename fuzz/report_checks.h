#ifndef TENDON_FUZZ_REPORT_CHECKS_H_
#define TENDON_FUZZ_REPORT_CHECKS_H_

#include <string>

// What the readback fuzzer asks of each text the inspector writes. Each
// returns "" when the text is sound, or what is wrong with it first.

// Well-formed UTF-8: no stray or overlong byte, no surrogate, nothing above
// U+10FFFF.
std::string utf8Problem(const std::string& text);

// Text for a terminal: UTF-8, no control character but line feed and tab
// (no escape sequence can hide or recolour what follows), and no line of
// more than a few screens' width.
std::string consoleProblem(const std::string& text);

// A CSV file as the inspector writes it: a UTF-8 byte-order mark, then
// records of RFC 4180 (fields separated by commas, quoted fields with
// doubled quotes, each record ended by CR LF), all with as many fields as
// the header; no text cell that a spreadsheet would run as a formula (one
// beginning with = + - @, a tab or a carriage return, unless it is the
// decimal of a finite number).
std::string csvProblem(const std::string& text);

// A JSON document (RFC 8259), UTF-8. Checked by a JSON parser where one is
// built in (report_checks_parsers.cc); elsewhere only as UTF-8.
std::string jsonProblem(const std::string& text);

// A well-formed XML document, as an SVG file must be. Checked by an XML
// parser where one is built in; elsewhere only as UTF-8.
std::string xmlProblem(const std::string& text);

#endif  // TENDON_FUZZ_REPORT_CHECKS_H_
