#include <exception>
#include <iostream>
#include <memory>

#include "app/console_dialogue.h"
#include "platform/console_io.h"
#include "platform/process.h"

int main() {
  prepareProcessForFileErrors();
  try {
    // A console window is read as characters; redirected input as bytes.
    const std::unique_ptr<std::streambuf> console = consoleInputBuffer();
    return runConsoleDialogue(console != nullptr ? *console : *std::cin.rdbuf(), std::cout,
                              std::cerr);
  } catch (const std::exception& failure) {
    // Only exhausted memory gets here; the conversion is not finished.
    std::cerr << failure.what() << '\n';
    return 1;
  }
}
