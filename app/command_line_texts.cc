/*
 * Words the command line's three answers: the help, the version and the refusal of an argument.
 * Each passes Language::say an English text followed by its Chinese counterpart, with named places
 * filled from a list of pairs, and returns the string without printing it. The refusal works from
 * the CommandLine that parseCommandLine fills.
 */
#include "app/command_line_texts.h"

#include "platform/console_io.h"
#include "platform/gbk_text.h"

// The exit statuses are written out by hand in both languages and must keep agreeing with the
// constants in command_line.h.
std::string helpText(const Language& say) {
  return say.say(
      "usage: tendon-convert [--] [FOLDER...]\n"
      "  Without arguments: asks for KORVANTE project folders one after another and converts\n"
      "  the tendons of the .dbs file in each; q ends.\n"
      "  With folders: converts each folder (or the folder of a .dbs file given), then ends;\n"
      "  a folder dropped onto the program does the same.\n"
      "Exit status: 0 every folder converted, nothing lost; 3 converted, but some lines did\n"
      "  not reach the outputs as written; 1 some folder not converted (not found, unreadable,\n"
      "  no tendon, an output failed).\n"
      "Exit status 2: an argument not understood (an unknown option, or --help or --version\n"
      "  beside folders).\n"
      "  --help     this text\n"
      "  --version  the program's version\n"
      "  --         every argument after it is a folder (for a folder that begins with -)\n",
      "用法：tendon-convert [--] [文件夹...]\n"
      "  不带参数：逐个输入 KORVANTE 项目文件夹，把其中 .dbs 文件的钢束转换进去，输入 q "
      "退出。\n"
      "  带文件夹：依次转换每个文件夹（也可以给出其中的 .dbs 文件），然后退出；\n"
      "            把文件夹拖到程序图标上也是这样。\n"
      "退出状态：0 全部转换，没有丢失；3 已转换，但有行没有按原样转换；\n"
      "          1 有文件夹没有转换（未找到、无法读取、没有钢束、输出文件写入失败）。\n"
      "退出状态 2：无法理解的参数（未知的选项，或与文件夹一起给出的 --help、--version）。\n"
      "  --help     显示本说明\n"
      "  --version  显示版本\n"
      "  --         其后的参数都是文件夹（用于以 - 开头的文件夹）\n");
}

std::string versionText(const Language& say) {
  return say.say("tendon-convert version {version}\n", "tendon-convert 版本 {version}\n",
                 {{"version", TENDON_VERSION}});
}

std::string notUnderstoodText(const CommandLine& line, const Language& say) {
  // The argument is in the narrow code page while the answer is UTF-8; control bytes are made
  // visible so that the answer stays one line.
  const MessagePlaces argument = {
      {"argument", visibleControlBytesInLine(narrowTextToUtf8(line.unknownOption))}};
  // `D:\a --help` ends here: parsing stops at the question, before a folder is converted.
  if (line.questionNotAlone) {
    return say.say("{argument} is asked alone: no folder was converted\n",
                   "{argument} 要单独给出：没有转换任何文件夹\n", argument);
  }
  return say.say("unknown option: {argument} (a folder that begins with - goes after --)\n",
                 "未知的选项：{argument}（以 - 开头的文件夹，请写在 -- 之后）\n", argument);
}
