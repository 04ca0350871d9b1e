#include "frame/prompt_file.h"

#include <cstdio>
#include <cstring>

#include "host/ads.h"

namespace nb {

namespace {

// A prompt holds at most 198 characters; a read takes at most 199, so a
// longer line comes in pieces, each counting as a line.
char g_prompt[200];

// The install folder and the file name together.
constexpr std::size_t kLongestPath = 151;
const char* const kPromptFileName = "nb_prmpt.txt";

}  // namespace

const char* readPrompt(int number) {
  g_prompt[0] = '\0';
  resbuf* folder = nullptr;
  if (ads_getsym("nbkat", &folder) != RTNORM || !folder || folder->restype != RTSTR ||
      !folder->resval.rstring) {
    ads_relrb(folder);
    ads_printf("\nARX ERROR: Can't find LISP variable nbkat.");
    ads_printf("\nCan't display prompt. ");
    return g_prompt;
  }
  char path[kLongestPath + 1];
  std::size_t folderLength = std::strlen(folder->resval.rstring);
  bool fits = folderLength + std::strlen(kPromptFileName) <= kLongestPath;
  if (fits) {
    std::memcpy(path, folder->resval.rstring, folderLength);
    std::memcpy(path + folderLength, kPromptFileName, std::strlen(kPromptFileName) + 1);
  }
  ads_relrb(folder);

  // A folder too long for the path is refused as an unreadable file would be.
  std::FILE* file = fits ? std::fopen(path, "r") : nullptr;
  if (!file) {
    ads_printf("\nARX ERROR: Can't open prompt file.");
    return g_prompt;
  }
  // Past the last line the buffer keeps the last line read.
  for (int line = 0; line < number; ++line)
    if (!std::fgets(g_prompt, sizeof g_prompt, file)) break;
  std::fclose(file);

  std::size_t length = std::strlen(g_prompt);
  while (length > 0 && (g_prompt[length - 1] == '\n' || g_prompt[length - 1] == '\r'))
    g_prompt[--length] = '\0';
  return g_prompt;
}

}  // namespace nb
