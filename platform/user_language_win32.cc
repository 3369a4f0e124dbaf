/*
 * Compares only the primary language, so every regional variant of Chinese counts.
 */
#include "platform/user_language.h"

#include <windows.h>

bool userPrefersChinese() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE || GetACP() == 936;
}
