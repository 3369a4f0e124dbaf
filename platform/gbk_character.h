#ifndef TENDON_PLATFORM_GBK_CHARACTER_H_
#define TENDON_PLATFORM_GBK_CHARACTER_H_

#include <string>

// Converts two-byte GBK characters to UTF-8 one at a time, the platform's
// converter held open while the value lives.
class GbkCharacterConverter {
 public:
  GbkCharacterConverter();
  ~GbkCharacterConverter();
  GbkCharacterConverter(const GbkCharacterConverter&) = delete;
  GbkCharacterConverter& operator=(const GbkCharacterConverter&) = delete;

  // Appends the character `lead trail` to `utf8`; false when it is none.
  bool append(char lead, char trail, std::string& utf8);

 private:
  void* converter_;
};

#endif  // TENDON_PLATFORM_GBK_CHARACTER_H_
