#ifndef TENDON_APP_CONSOLE_DIALOGUE_H_
#define TENDON_APP_CONSOLE_DIALOGUE_H_

#include <ostream>
#include <streambuf>

// The whole dialogue: the banner, then folder after folder until "q" or the
// end of `input`. Each folder's source project file is converted into that
// folder, which stays the working directory afterwards. Returns the exit
// status, 0. What the engineer must also know (lines lost, why nothing was
// found or written) goes to `errors`.
int runConsoleDialogue(std::streambuf& input, std::ostream& output, std::ostream& errors);

#endif  // TENDON_APP_CONSOLE_DIALOGUE_H_
