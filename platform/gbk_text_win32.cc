#include "platform/gbk_character.h"
#include "platform/gbk_text.h"

#include <windows.h>

namespace {

constexpr UINT kGbkCodePage = 936;

std::string toUtf8(UINT codePage, const std::string& text) {
  if (text.empty()) return text;
  const int size = static_cast<int>(text.size());
  const int wideCount = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  if (wideCount <= 0) return std::string(text.size(), '?');
  std::wstring wide(static_cast<std::size_t>(wideCount), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, &wide[0], wideCount);
  const int count = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideCount, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideCount, &out[0], count, nullptr, nullptr);
  return out;
}

}  // namespace

GbkCharacterConverter::GbkCharacterConverter() : converter_(nullptr) {}

GbkCharacterConverter::~GbkCharacterConverter() {}

bool GbkCharacterConverter::append(char lead, char trail, std::string& utf8) {
  const char in[2] = {lead, trail};
  wchar_t wide[2];
  const int count = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, in, 2, wide, 2);
  if (count <= 0) return false;
  char out[8];
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, count, out, sizeof out, nullptr, nullptr);
  if (size <= 0) return false;
  utf8.append(out, static_cast<std::size_t>(size));
  return true;
}

std::string narrowTextToUtf8(const std::string& text) { return toUtf8(CP_ACP, text); }

std::string gbkForConsole(const std::string& gbk) { return gbk; }

std::string utf8ForConsole(const std::string& utf8) {
  if (utf8.empty()) return utf8;
  const int size = static_cast<int>(utf8.size());
  const int wideCount = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (wideCount <= 0) return std::string(utf8.size(), '?');
  std::wstring wide(static_cast<std::size_t>(wideCount), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &wide[0], wideCount);
  const int count = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideCount, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wideCount, &out[0], count, nullptr, nullptr);
  return out;
}
