#ifndef TENDON_MODEL_LANGUAGE_H_
#define TENDON_MODEL_LANGUAGE_H_

#include <string>

#include "model/message_places.h"

// The language a program's texts are shown in; both programs' texts and
// every layer between take it, never a bare flag.
struct Language {
  bool chinese = false;
  // `english` or `chinese` (both UTF-8), as the language asks.
  std::string say(const std::string& english, const std::string& chinese) const {
    return this->chinese ? chinese : english;
  }
  // A whole sentence in each language, with named places, so that each
  // language orders its words as it needs: say("{file} holds {count}",
  // "{file} 中有 {count}", {{"file", name}, {"count", n}}).
  std::string say(const std::string& english, const std::string& chinese,
                  MessagePlaces places) const {
    return fillPlaces(this->chinese ? chinese : english, places);
  }
};

// The line both programs show before they wait for Enter in a window made
// for them alone (UTF-8).
inline std::string closeWindowText(const Language& say) {
  return say.say("Press Enter to close the window\n", "按回车键关闭窗口\n");
}

#endif  // TENDON_MODEL_LANGUAGE_H_
