/*
 * Reads the locale variables in order of precedence; an empty one is skipped like an unset one.
 */
#include "platform/user_language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

bool userPrefersChinese() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return std::strncmp(value, "zh", 2) == 0;
  }
  return false;
}
