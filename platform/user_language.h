#ifndef TENDON_PLATFORM_USER_LANGUAGE_H_
#define TENDON_PLATFORM_USER_LANGUAGE_H_

// Whether the user's system speaks Chinese: on Windows the user's interface
// language or the ANSI code page 936; on POSIX the first of LC_ALL,
// LC_MESSAGES and LANG that is set begins with "zh".
bool userPrefersChinese();

#endif  // TENDON_PLATFORM_USER_LANGUAGE_H_
