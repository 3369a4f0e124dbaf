#include <exception>
#include <iostream>

#include "app/console_dialogue.h"
#include "platform/process.h"

int main() {
  prepareProcessForFileErrors();
  try {
    return runConsoleDialogue(*std::cin.rdbuf(), std::cout);
  } catch (const std::exception& failure) {
    // Only exhausted memory gets here; the conversion is not finished.
    std::cerr << failure.what() << '\n';
    return 1;
  }
}
