#ifndef TENDON_PLATFORM_ASCII_TEXT_H_
#define TENDON_PLATFORM_ASCII_TEXT_H_

// ASCII letters and digits of a byte text, whatever its encoding: a GBK or
// UTF-8 byte above 0x7F is never one of them and is left as it is.

inline char lowerByte(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char upperByte(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline bool isDigitByte(char c) { return c >= '0' && c <= '9'; }

#endif  // TENDON_PLATFORM_ASCII_TEXT_H_
