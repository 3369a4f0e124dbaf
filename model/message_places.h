#ifndef TENDON_MODEL_MESSAGE_PLACES_H_
#define TENDON_MODEL_MESSAGE_PLACES_H_

#include <initializer_list>
#include <string>
#include <utility>

// Messages are whole sentences in each language with named places, so that
// each language orders its words as it needs and a translator sees whole
// sentences: "{file} holds {count}" / "{file} 中有 {count}". Both programs'
// texts use it, the reader's as well as the inspector's.

// The values of a message's named places: {"count", "3"} fills "{count}".
using MessagePlaces = std::initializer_list<std::pair<const char*, std::string>>;

// `text` with each "{name}" replaced by the value of the place of that name;
// a brace that opens no known place stays as it is, and a value is never
// read as a template.
std::string fillPlaces(const std::string& text, MessagePlaces places);

#endif  // TENDON_MODEL_MESSAGE_PLACES_H_
