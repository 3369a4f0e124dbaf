/*
 * Fills a template in one left-to-right pass, searching only the template and appending to a
 * separate result.
 */
#include "model/message_places.h"

#include <algorithm>

std::string fillPlaces(const std::string& text, MessagePlaces places) {
  std::string filled;
  filled.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string::npos) break;
    // The name ends at the first '}': "{a{file}" gives "a{file", which matches no place and is
    // copied whole.
    const std::string name = text.substr(open + 1, close - open - 1);
    const auto place =
        std::find_if(places.begin(), places.end(), [&](const auto& p) { return name == p.first; });
    filled.append(text, at, open - at);
    if (place == places.end()) {
      filled.append(text, open, close + 1 - open);
    } else {
      filled += place->second;
    }
    at = close + 1;
  }
  // Adds nothing when a place ended the text.
  filled.append(text, at, std::string::npos);
  return filled;
}
