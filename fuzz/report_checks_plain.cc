// Where no JSON or XML parser is built (the Windows build), the documents
// are checked as UTF-8 only.
#include "fuzz/report_checks.h"

std::string jsonProblem(const std::string& text) { return utf8Problem(text); }

std::string xmlProblem(const std::string& text) { return utf8Problem(text); }
