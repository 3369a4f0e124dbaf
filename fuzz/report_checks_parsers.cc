// The JSON and XML checks by real parsers: nlohmann's JSON, which refuses
// invalid UTF-8 in strings, and libxml2.
#include <libxml/parser.h>
#include <nlohmann/json.hpp>

#include "fuzz/report_checks.h"

std::string jsonProblem(const std::string& text) {
  // accept reports bad input without throwing, so a sound document returns here; only a refused
  // one is parsed again, for the exception's message.
  if (nlohmann::json::accept(text)) return std::string();
  try {
    const nlohmann::json document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return e.what();
  }
  // Reached only if parse takes what accept refused; an empty text here would mean sound.
  return "refused";
}

std::string xmlProblem(const std::string& text) {
  xmlDoc* document =
      xmlReadMemory(text.data(), static_cast<int>(text.size()), "report.svg", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (document == nullptr) {
    const xmlError* error = xmlGetLastError();
    return error != nullptr && error->message != nullptr
               ? std::string("not well-formed: ") + error->message
               : "not well-formed";
  }
  xmlFreeDoc(document);
  return std::string();
}
