#ifndef TENDON_MODEL_MESSAGE_PLACES_H_
#define TENDON_MODEL_MESSAGE_PLACES_H_

#include <initializer_list>
#include <string>
#include <utility>

// Messages are whole sentences per language with named places, so each
// language orders its words as it needs: "{file} holds {count}" /
// "{file} 中有 {count}". Both programs' texts use it.

// The values of a message's named places: {"count", "3"} fills "{count}".
using MessagePlaces = std::initializer_list<std::pair<const char*, std::string>>;

// `text` with each "{name}" replaced by that place's value; a brace that
// opens no known place stays, and a value is never read as a template.
std::string fillPlaces(const std::string& text, MessagePlaces places);

#endif  // TENDON_MODEL_MESSAGE_PLACES_H_
