#ifndef TENDON_MODEL_LANGUAGE_H_
#define TENDON_MODEL_LANGUAGE_H_

#include <string>

#include "model/message_places.h"

// The languages the programs' texts are written in. Adding one here makes
// every `say` below, and so every text room, fail to compile until the room
// gives its sentence in the new language.
enum class LanguageId { kEnglish, kChinese };

// The language a program's texts are shown in; both programs' texts and
// every layer between take it, never a bare flag.
struct Language {
  LanguageId id = LanguageId::kEnglish;

  // The value given for this language: a sentence (UTF-8), or anything else
  // that differs between languages (a list of labels, a function).
  template <class T>
  T say(const T& english, const T& chinese) const {
    switch (id) {
      case LanguageId::kChinese:
        return chinese;
      case LanguageId::kEnglish:
        break;
    }
    return english;
  }
  std::string say(const char* english, const char* chinese) const {
    return id == LanguageId::kChinese ? chinese : english;
  }
  std::string say(const std::string& english, const std::string& chinese) const {
    return say<std::string>(english, chinese);
  }
  // A whole sentence in each language, with named places, so that each
  // language orders its words as it needs: say("{file} holds {count}",
  // "{file} 中有 {count}", {{"file", name}, {"count", n}}).
  std::string say(const std::string& english, const std::string& chinese,
                  MessagePlaces places) const {
    return fillPlaces(say(english, chinese), places);
  }
};

inline constexpr Language kEnglish{LanguageId::kEnglish};
inline constexpr Language kChinese{LanguageId::kChinese};

// The line both programs show before they wait for Enter in a window made
// for them alone (UTF-8).
inline std::string closeWindowText(const Language& say) {
  return say.say("Press Enter to close the window\n", "按回车键关闭窗口\n");
}

#endif  // TENDON_MODEL_LANGUAGE_H_
